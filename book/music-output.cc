/*
 * Registers a score's results as smobs, prints them as their class name in brackets and leaves the
 * marking of held values to derived_mark.
 */
#include "music-output.hh"

char const *const Music_output::type_p_name_ = "vo:music-output?";

Music_output::Music_output ()
{
  smobify_self ();
}

Music_output::~Music_output () = default;

SCM
Music_output::mark_smob () const
{
  derived_mark ();
  return SCM_EOL;
}

int
Music_output::print_smob (SCM port, scm_print_state *) const
{
  scm_puts ("#<", port);
  scm_puts (class_name (), port);
  scm_puts (">", port);
  return 1;
}
