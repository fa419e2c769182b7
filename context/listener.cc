/*
 * Calls a listener's callback with its fixed target and the event, and reports trampoline
 * arguments of the wrong type.
 */
#include "listener.hh"

char const *const Listener::type_p_name_ = "vo:listener?";

SCM
Listener::equal_p (SCM a, SCM b)
{
  Listener const *x = unsmob<Listener> (a);
  Listener const *y = unsmob<Listener> (b);
  return scm_from_bool (x && y && *x == *y);
}

SCM
Listener::listen (SCM event)
{
  scm_call_2 (callback_, target_, event);
  return SCM_UNSPECIFIED;
}

void
wrong_trampoline_arg (bool (*pred) (SCM), SCM value, int pos)
{
  SCM type;
  {
    // The inner block destroys the string before the throw, so no destructor is pending if the
    // error skips C++ unwinding.
    std::string name = predicate_to_typename (pred);
    type = vo_string2scm (pred (value) ? wrong_kind_of (name) : name);
  }
  vo_throw_wrong_type ("trampoline", pos, value, type, false);
}

void
wrong_trampoline_target (bool (*pred) (SCM), SCM target)
{
  wrong_trampoline_arg (pred, target, 1);
}
