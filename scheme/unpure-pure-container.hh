#ifndef UNPURE_PURE_CONTAINER_HH
#define UNPURE_PURE_CONTAINER_HH

#include "smobs.hh"

// The two ways of computing a graphical-object property: the unpure value
// or callback, used once lines are broken, and the pure one, which also
// takes a range of columns (start and end).
class Unpure_pure_container : public Cell_smob<Unpure_pure_container, 2>
{
public:
  static char const *const type_p_name_;

  // Without PURE, a procedure UNPURE has no pure part, and any other
  // value serves as both.
  static SCM make_smob (SCM unpure, SCM pure = SCM_UNDEFINED);

  SCM unpure_part () const { return scm1 (); }
  // The pure field, or a new callback that calls the unpure procedure
  // without the start and end arguments.
  SCM pure_part () const;
  bool has_pure_part () const { return !SCM_UNBNDP (scm2 ()); }

  int print_smob (SCM port, scm_print_state *) const;
};

// Applicable: (grob start end more...) calls the held procedure with
// (grob more...).
class Unpure_pure_call : public Cell_smob<Unpure_pure_call, 1>
{
public:
  static SCM make_smob (SCM proc) { return make_cell (proc); }
  SCM call (SCM arg1, SCM arg2, SCM rest);
  static constexpr auto smob_apply_ = &Unpure_pure_call::call;
  static constexpr int smob_apply_rest_ = 1;
};

#endif // UNPURE_PURE_CONTAINER_HH
