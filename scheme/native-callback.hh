#ifndef NATIVE_CALLBACK_HH
#define NATIVE_CALLBACK_HH

#include <libguile.h>

// The library's own callbacks by procedure, so that a caller holding one
// can run its native body without entering the interpreter.
struct Native_callback
{
  scm_t_subr body;
  unsigned char required;
  unsigned char optional;
};

// Records PROC, defined with BODY and REQ required and OPT optional
// arguments.  At start-up only: the table never changes afterwards.
void vo_note_native_callback (SCM proc, scm_t_subr body, int req, int opt);

// The entry of PROC, or null when PROC is not one of the library's
// callbacks.
Native_callback const *vo_find_native_callback (SCM proc);

// PROC applied to ARGC (1 to 3) arguments in ARGV as the interpreter
// would apply it, when PROC is a callback of the library taking that many
// arguments; SCM_UNDEFINED in *DONE's stead otherwise (*DONE false).
inline SCM
vo_call_native_callback (SCM proc, int argc, SCM const *argv, bool *done)
{
  Native_callback const *n = vo_find_native_callback (proc);
  if (!n || argc < n->required || argc > n->required + n->optional)
    {
      *done = false;
      return SCM_UNDEFINED;
    }
  *done = true;
  // Optional arguments that are not given read as SCM_UNDEFINED.
  auto arg = [&] (int i) { return i < argc ? argv[i] : SCM_UNDEFINED; };
  switch (n->required + n->optional)
    {
    case 1:
      return reinterpret_cast<SCM (*) (SCM)> (n->body) (argv[0]);
    case 2:
      return reinterpret_cast<SCM (*) (SCM, SCM)> (n->body) (argv[0], arg (1));
    default:
      return reinterpret_cast<SCM (*) (SCM, SCM, SCM)> (n->body) (
        argv[0], arg (1), arg (2));
    }
}

#endif // NATIVE_CALLBACK_HH
