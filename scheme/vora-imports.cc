/*
 * Defines the native handles of the Scheme modules and of the variables taken from them. Each
 * variable's constructor only queues the handle on its module; it refers to a real Scheme variable
 * once that module has been booted or imported.
 */
#include "vora-imports.hh"

namespace Guile_user
{
// With constinit, a definition that needed run-time initialisation would not compile; such
// initialisation could wipe a pending list that other files had already filled.
constinit Scm_module module ("guile-user");
Scm_variable apply (module, "apply");
Scm_variable plus (module, "+");
Scm_variable make_module (module, "make-module");
Scm_variable module_export_x (module, "module-export!");
Scm_variable module_public_interface (module, "module-public-interface");
Scm_variable module_use_x (module, "module-use!");
Scm_variable symbol_p (module, "symbol?");
Scm_variable the_root_module (module, "the-root-module");
} // namespace Guile_user

namespace Vora
{
constinit Scm_module module ("vora");
Scm_variable f_location (module, "%location");
Scm_variable hash_table_to_alist (module, "hash-table->alist");
Scm_variable make_safe_vorantel_module (module, "make-safe-vorantel-module");
Scm_variable module_export_all_x (module, "module-export-all!");
Scm_variable type_name (module, "type-name");
} // namespace Vora

namespace Srfi_1
{
constinit Scm_module module ("srfi srfi-1");
Scm_variable append_reverse (module, "append-reverse");
} // namespace Srfi_1

namespace Syntax
{
constinit Scm_module module ("scm vo-syntax-constructors");
} // namespace Syntax

namespace Display
{
constinit Scm_module module ("scm display-vora");
} // namespace Display
