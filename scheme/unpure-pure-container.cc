/*
 * Settles at construction whether a container has a pure part, and makes up for a missing one with
 * a callback that drops the column range.
 */
#include "unpure-pure-container.hh"

char const *const Unpure_pure_container::type_p_name_
  = "vo:unpure-pure-container?";

SCM
Unpure_pure_container::make_smob (SCM unpure, SCM pure)
{
  if (SCM_UNBNDP (pure) && !scm_is_true (scm_procedure_p (unpure)))
    pure = unpure;
  return make_cell (unpure, pure);
}

SCM
Unpure_pure_container::pure_part () const
{
  return has_pure_part () ? scm2 () : Unpure_pure_call::make_smob (scm1 ());
}

int
Unpure_pure_container::print_smob (SCM port, scm_print_state *) const
{
  scm_puts ("#<unpure-pure-container ", port);
  scm_display (scm1 (), port);
  if (has_pure_part ())
    {
      scm_puts (" ", port);
      scm_display (scm2 (), port);
    }
  scm_puts (" >", port);
  return 1;
}

SCM
Unpure_pure_call::call (SCM arg1, SCM, SCM rest)
{
  // REST starts with the end argument, so it must not be empty: (grob 0 10 x) arrives with REST
  // (10 x) and calls (proc grob x).
  if (!scm_is_pair (rest))
    scm_wrong_num_args (scm1 ());
  return scm_apply_1 (scm1 (), arg1, scm_cdr (rest));
}
