/*
 * Turns a Scheme throw into plain data and, when it must travel further, into a C++ exception.
 * That exception starts only after scm_internal_catch has returned, so it does not unwind the
 * interpreter frames of the call.
 */
#include "passing-throw.hh"

#include "request-limits.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <string>

Passing_throw::Passing_throw (SCM key, SCM args)
  : cell_ (scm_gc_protect_object (scm_cons (key, args)))
{
}

// Copies share one pair. Guile counts protections, so each copy takes its own and its destructor
// releases just that one.
Passing_throw::Passing_throw (Passing_throw const &other)
  : cell_ (scm_gc_protect_object (other.cell_))
{
}

Passing_throw::~Passing_throw ()
{
  scm_gc_unprotect_object (cell_);
}

namespace
{
struct Call
{
  SCM proc;
  SCM args;
  bool threw = false;
  SCM key = SCM_BOOL_F;
  SCM thrown = SCM_EOL;
};

SCM
call_body (void *data)
{
  Call *c = static_cast<Call *> (data);
  return scm_apply_0 (c->proc, c->args);
}

// Runs once the throw has unwound the body. Its value becomes that of scm_internal_catch, so the
// caller's result is unspecified after a throw.
SCM
call_handler (void *data, SCM key, SCM args)
{
  Call *c = static_cast<Call *> (data);
  c->threw = true;
  c->key = key;
  c->thrown = args;
  return SCM_UNSPECIFIED;
}
} // namespace

bool
vo_apply_catching (SCM proc, SCM args, SCM *result, SCM *key, SCM *thrown)
{
  Call call {proc, args};
  *result
    = scm_internal_catch (SCM_BOOL_T, call_body, &call, call_handler, &call);
  *key = call.key;
  *thrown = call.thrown;
  return !call.threw;
}

SCM
vo_protected_call_unwinding (SCM proc, SCM args, char const *location,
                             SCM fallback)
{
  SCM result, key, thrown;
  if (vo_apply_catching (proc, args, &result, &key, &thrown))
    return result;
  if (scm_is_eq (key, vo_symbol2scm ("vo-fatal"))
      || request_limits_pass (key, thrown))
    throw Passing_throw (key, thrown);
  non_fatal_error (vo_error_message (key, thrown), location);
  return fallback;
}
