/*
 * Exposes dispatchers to Scheme: creating and linking them, adding procedures as listeners, asking
 * which classes are listened to, and sending events. Arguments are checked for type here, and the
 * work is left to the methods of Dispatcher. Sending is synchronous: vo:broadcast returns after
 * the listeners have run.
 */
#include "vora-guile-macros.hh"
#include "dispatcher.hh"
#include "stream-event.hh"

VO_DEFINE (vo_make_dispatcher, "vo:make-dispatcher", 0, 0, 0, (),
           "Return a newly created dispatcher.")
{
  // unprotect_self gives up the protection held since construction, so from here the dispatcher
  // lives only while something the collector marks refers to it.
  return (new Dispatcher)->unprotect_self ();
}

VO_DEFINE (vo_connect_dispatchers, "vo:connect-dispatchers", 2, 0, 0,
           (SCM to, SCM from),
           "Make the dispatcher @var{to} listen to events from @var{from}.")
{
  Dispatcher *t = vo_smob_arg<Dispatcher> (to, 1, __func__);
  Dispatcher *f = vo_smob_arg<Dispatcher> (from, 2, __func__);
  // The listening side makes the link: TO records FROM, and enters a forwarder there for each
  // class it has listeners for.
  t->register_as_listener (f);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_disconnect_dispatchers, "vo:disconnect-dispatchers", 2, 0, 0,
           (SCM to, SCM from),
           "Stop the dispatcher @var{to} listening to events from @var{from}.")
{
  Dispatcher *t = vo_smob_arg<Dispatcher> (to, 1, __func__);
  Dispatcher *f = vo_smob_arg<Dispatcher> (from, 2, __func__);
  t->unregister_as_listener (f);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_add_listener, "vo:add-listener", 2, 0, 1,
           (SCM callback, SCM disp, SCM cl),
           "Add the single-argument procedure @var{callback} as listener to"
           " the dispatcher @var{disp}.  Whenever @var{disp} hears an event"
           " of class @var{cl}, it calls @var{callback} with it.")
{
  VO_ASSERT_TYPE (vo_is_procedure, callback, 1);
  Dispatcher *d = vo_smob_arg<Dispatcher> (disp, 2, __func__);
  // The classes start at the third argument, so a wrong second class is reported at position 4.
  int pos = 3;
  for (SCM c = cl; scm_is_pair (c); c = SCM_CDR (c), pos++)
    {
      SCM const sym = SCM_CAR (c);
      if (!scm_is_symbol (sym))
        vo_wrong_type_pred (vo_is_symbol, sym, pos, __func__);
      d->add_listener (callback, sym);
    }
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_listened_event_types, "vo:listened-event-types", 1, 0, 0,
           (SCM disp),
           "Return a list of all event types that @var{disp} listens to.")
{
  return vo_smob_arg<Dispatcher> (disp, 1, __func__)->listened_types ();
}

VO_DEFINE (vo_listened_event_class_p, "vo:listened-event-class?", 2, 0, 0,
           (SCM disp, SCM cl),
           "Does @var{disp} listen to any event type in the list @var{cl}?")
{
  Dispatcher *d = vo_smob_arg<Dispatcher> (disp, 1, __func__);
  // An empty list is a type error here, not a false answer.
  VO_ASSERT_TYPE (vo_is_pair, cl, 2);
  return scm_from_bool (d->is_listened_class (cl));
}

VO_DEFINE (vo_broadcast, "vo:broadcast", 2, 0, 0, (SCM disp, SCM ev),
           "Send the stream event @var{ev} to the dispatcher @var{disp}.")
{
  Dispatcher *d = vo_smob_arg<Dispatcher> (disp, 1, __func__);
  Stream_event *e = vo_smob_arg<Stream_event> (ev, 2, __func__);
  d->broadcast (e);
  return SCM_UNSPECIFIED;
}
