#ifndef CONTEXT_DEF_SEAM_HH
#define CONTEXT_DEF_SEAM_HH

#include "input.hh"

#include <libguile.h>

class Output_def;

// What the grammar's \context blocks need of context definitions.  The
// contexts subsystem installs its functions; until then every member is
// null and a \context block is reported as unavailable.
struct Context_def_seam
{
  // A new empty definition, as its Scheme value.
  SCM (*make_scm) () = nullptr;
  bool (*is_context_def) (SCM value) = nullptr;
  // Applies one modification (a list headed by its tag).
  void (*add_context_mod) (SCM def, SCM mod) = nullptr;
  void (*set_origin) (SCM def, Input const &origin) = nullptr;
  // Stores the definition in an output definition under its name.
  void (*assign_context_def) (Output_def *output_def, SCM def) = nullptr;
  // A copy of the definition, released to the collector.
  SCM (*clone) (SCM def) = nullptr;
  // Whether a context can be made with TYPE, a symbol, as its group type.
  bool (*is_group_type) (SCM type) = nullptr;

  bool installed () const { return make_scm; }
};

extern Context_def_seam context_def_seam;

#endif // CONTEXT_DEF_SEAM_HH
