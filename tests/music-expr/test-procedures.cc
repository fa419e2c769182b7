// Scheme procedures through which the tables reach native operations.
#include "context.hh"
#include "dispatcher.hh"
#include "input.hh"
#include "music-expr-test.hh"
#include "music.hh"
#include "stream-event.hh"

namespace
{
// The parent is optional: when omitted it arrives unbound and the context stays unattached. The
// new context is linked to its parent while still protected, and only then handed to Scheme.
SCM
make_context (SCM parent)
{
  Context *c = new Context;
  if (Context *p = SCM_UNBNDP (parent) ? nullptr : unsmob<Context> (parent))
    p->add_context (c);
  return c->unprotect_self ();
}

// Registers a Scheme procedure on the context's own event source. The context argument must be a
// Context, and a priority that is not an integer raises a Scheme error in scm_to_int.
SCM
listen (SCM context, SCM proc, SCM event_class, SCM priority)
{
  unsmob<Context> (context)->event_source ()->internal_add_listener (
    proc, event_class, scm_to_int (priority));
  return SCM_UNSPECIFIED;
}

SCM
send (SCM music, SCM context)
{
  unsmob<Music> (music)->send_to_context (unsmob<Context> (context));
  return SCM_UNSPECIFIED;
}

SCM
broadcast (SCM event, SCM context)
{
  unsmob<Context> (context)->event_source ()->broadcast (
    unsmob<Stream_event> (event));
  return SCM_UNSPECIFIED;
}

// Drops the protection held by the new event, so from here on only the Scheme caller keeps it
// alive.
SCM
to_event (SCM music)
{
  return unsmob<Music> (music)->to_event ()->unprotect_self ();
}

SCM
context_property (SCM context, SCM sym)
{
  return unsmob<Context> (context)->internal_get_property (sym);
}

SCM
set_context_property (SCM context, SCM sym, SCM value)
{
  unsmob<Context> (context)->internal_set_property (sym, value);
  return SCM_UNSPECIFIED;
}
} // namespace

void
define_test_procedures ()
{
  // The three numbers are required, optional and rest arguments, and must agree with the C++
  // parameter list because the cast hides a mismatch from the compiler.
  scm_c_define_gsubr ("test-context", 0, 1, 0, reinterpret_cast<scm_t_subr> (make_context));
  scm_c_define_gsubr ("test-listen!", 4, 0, 0, reinterpret_cast<scm_t_subr> (listen));
  scm_c_define_gsubr ("test-send!", 2, 0, 0, reinterpret_cast<scm_t_subr> (send));
  scm_c_define_gsubr ("test-broadcast!", 2, 0, 0, reinterpret_cast<scm_t_subr> (broadcast));
  scm_c_define_gsubr ("test-to-event", 1, 0, 0, reinterpret_cast<scm_t_subr> (to_event));
  scm_c_define_gsubr ("test-property", 2, 0, 0,
                      reinterpret_cast<scm_t_subr> (context_property));
  scm_c_define_gsubr ("test-set-property!", 3, 0, 0,
                      reinterpret_cast<scm_t_subr> (set_context_property));
  // One shared default location, for tables that need an origin of the right type but not its
  // contents.
  scm_c_define ("test-location", Input ().smobbed_copy ());
}
