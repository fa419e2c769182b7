#ifndef VORA_IMPORTS_HH
#define VORA_IMPORTS_HH

#include "vora-modules.hh"

// Handles of the Scheme modules and variables that native code calls.  A
// handle of another file is declared the same way, in its module's
// namespace:
//   namespace Vora { extern Scm_variable make_music; }   // header
//   namespace Vora { Scm_variable make_music (module, "make-music"); }
// and every (vora) name gets its definition in scm/vora.scm.

namespace Guile_user
{
extern Scm_module module;
extern Scm_variable apply;
extern Scm_variable plus;
extern Scm_variable make_module;
extern Scm_variable module_export_x;
extern Scm_variable module_public_interface;
extern Scm_variable module_use_x;
extern Scm_variable symbol_p;
extern Scm_variable the_root_module;
} // namespace Guile_user

namespace Vora
{
extern Scm_module module;
extern Scm_variable f_location;
extern Scm_variable hash_table_to_alist;
extern Scm_variable make_safe_vorantel_module;
extern Scm_variable module_export_all_x;
extern Scm_variable type_name;
} // namespace Vora

namespace Srfi_1
{
extern Scm_module module;
extern Scm_variable append_reverse;
} // namespace Srfi_1

namespace Syntax
{
extern Scm_module module;
} // namespace Syntax

namespace Display
{
extern Scm_module module;
} // namespace Display

#endif // VORA_IMPORTS_HH
