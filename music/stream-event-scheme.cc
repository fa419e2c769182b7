/*
 * Gives Scheme code a type test, a constructor, property access and a deep copy for stream events.
 * Property reads check for an event and then use the lookup that Prob objects share.
 */
#include "stream-event.hh"

#include "smobs.hh"

VO_DEFINE (vo_stream_event_p, "vo:stream-event?", 1, 0, 0, (SCM obj),
           "Is @code{@var{obj}} a @code{Stream_event} object?")
{
  return scm_from_bool (unsmob<Stream_event> (obj));
}

VO_DEFINE (vo_make_stream_event, "vo:make-stream-event", 1, 1, 0,
           (SCM cl, SCM proplist),
           "Create a stream event of class @var{cl} with the given mutable"
           " property list.")
{
  if (!scm_is_pair (cl))
    vo_wrong_type_arg (__func__, 1, cl, "pair");
  if (SCM_UNBNDP (proplist))
    proplist = SCM_EOL;
  else if (!scm_is_pair (proplist))
    vo_wrong_type_arg (__func__, 2, proplist, "pair");
  // CL goes in front of PROPLIST in the immutable alist. PROPLIST is not copied, so its cells stay
  // shared with the caller.
  return (new Stream_event (cl, proplist))->unprotect_self ();
}

VO_DEFINE (vo_event_property, "vo:event-property", 2, 1, 0,
           (SCM sev, SCM sym, SCM val),
           "Get the property @var{sym} of stream event @var{sev}.  If"
           " @var{sym} is undefined, return @var{val} or @code{'()} if"
           " @var{val} is not specified.")
{
  vo_smob_arg<Stream_event> (sev, 1, __func__);
  // VAL is passed on even when unbound, since the default is chosen there.
  return vo_prob_property (sev, sym, val);
}

VO_DEFINE (vo_event_set_property_x, "vo:event-set-property!", 3, 0, 0,
           (SCM ev, SCM sym, SCM val),
           "Set property @var{sym} in event @var{ev} to @var{val}.")
{
  Stream_event *e = vo_smob_arg<Stream_event> (ev, 1, __func__);
  if (!scm_is_symbol (sym))
    vo_wrong_type_arg (__func__, 2, sym, "symbol");
  e->internal_set_property (sym, val);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_event_deep_copy, "vo:event-deep-copy", 1, 0, 0, (SCM m),
           "Copy @var{m} and all sub expressions of@tie{}@var{m}.")
{
  // There is no type check: a value that is neither a pair nor an event comes back as it is.
  return vo_event_deep_copy_value (m);
}
