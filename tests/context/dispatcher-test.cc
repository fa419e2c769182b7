/*
 * Checks the path of events through chained dispatchers, and what is logged when a subscription
 * cannot be added or removed. Native listeners put their tags on one shared static list; the send
 * helper empties it, broadcasts a new event at a given dispatcher and returns the tags in the
 * order of the calls. Other tests send music to a context, or call from Scheme a listener whose
 * target has the wrong type. Dispatchers made with new stay protected, so the tests that make them
 * release them at the end.
 */
#include "context-test.hh"

#include "context.hh"
#include "dispatcher.hh"
#include "input.hh"
#include "music.hh"
#include "scheme-test.hh"
#include "stream-event.hh"
#include "warn.hh"

namespace
{
// Native subscriptions, removal and the priorities that connections take.
class Dispatcher_test : public Context_test
{
public:
  void SetUp () override
  {
    Context_test::SetUp ();
    // The list is static and outlives the fixture object, so tags from an earlier test would
    // otherwise show up in the next.
    heard = SCM_EOL;
  }

  // A listener that notes TAG, and whose callback is native.
  static SCM note (SCM tag, SCM)
  {
    // Consing puts the newest tag in front; readers that care about call order must reverse the
    // list, as send does.
    heard = scm_cons (tag, heard);
    return SCM_UNSPECIFIED;
  }
  static Listener listener (char const *tag)
  {
    // Each call builds a new listener, yet removal with a second listener of the same tag works
    // below: listeners match by callback and target, not by identity.
    return Listener (Callback1_wrapper::make_smob<note> (),
                     scm_from_utf8_symbol (tag));
  }
  // CLASSES is Scheme source that is evaluated, so the quote belongs in it: "'(x)" gives the class
  // list (x).
  static std::string send (Dispatcher *d, char const *classes)
  {
    heard = SCM_EOL;
    Stream_event *ev = new Stream_event (scm_c_eval_string (classes),
                                         static_cast<Input const *> (nullptr));
    // Giving up the protection from construction leaves this local as the event's hold on life,
    // and the remember call below keeps it in use until the broadcast has returned.
    SCM const keep = ev->unprotect_self ();
    d->broadcast (ev);
    scm_remember_upto_here_1 (keep);
    return written (scm_reverse (heard));
  }
  static SCM sym (char const *s) { return scm_from_utf8_symbol (s); }

  static SCM heard;
};

SCM Dispatcher_test::heard = SCM_EOL;

TEST_F (Dispatcher_test, removal_climbs_the_chain)
{
  Dispatcher *top = new Dispatcher, *mid = new Dispatcher, *low = new Dispatcher;
  // Events go down from top through mid to low, while subscriptions climb the other way: the two
  // listeners on low make top listen to x.
  mid->register_as_listener (top);
  low->register_as_listener (mid);
  low->add_listener (listener ("a"), sym ("x"));
  low->add_listener (listener ("b"), sym ("x"));
  EXPECT_EQ (written (top->listened_types ()), "(x)");
  EXPECT_EQ (send (top, "'(x)"), "(a b)");

  Log_capture log;
  low->remove_listener (listener ("a"), sym ("x"));
  // One listener for x is left on low, so the chain above it must still stand.
  EXPECT_EQ (send (top, "'(x)"), "(b)");
  low->remove_listener (listener ("b"), sym ("x"));
  // With the last listener for x gone, no dispatcher of the chain may keep x among its listened
  // types.
  EXPECT_EQ (written (top->listened_types ()), "()");
  EXPECT_EQ (written (mid->listened_types ()), "()");
  EXPECT_EQ (written (low->listened_types ()), "()");
  EXPECT_EQ (log.text (), "");
  // Emptied, the class still has its entry: not the programming error.
  low->remove_listener (listener ("b"), sym ("x"));
  // Nobody ever listened to y on low, so there is no entry at all and the harsher message comes,
  // after the plain warning for x.
  low->remove_listener (listener ("b"), sym ("y"));
  EXPECT_EQ (log.text (),
             "warning: Attempting to remove nonexisting listener.\n"
             "programming error: remove_listener called with incorrect class.\n"
             "continuing, cross fingers\n");
  for (Dispatcher *d : {top, mid, low})
    d->unprotect_self ();
}

TEST_F (Dispatcher_test, connections_take_one_priority_each)
{
  Dispatcher *up = new Dispatcher, *a = new Dispatcher, *b = new Dispatcher;
  Log_capture log;
  a->register_as_listener (up);
  a->register_as_listener (up);
  b->register_as_listener (up);
  a->add_listener (listener ("a"), sym ("x"));
  b->add_listener (listener ("b"), sym ("x"));
  up->add_listener (listener ("up"), sym ("x"));
  EXPECT_EQ (log.text (),
             "warning: Already listening to dispatcher, ignoring request\n");
  // a holds priority 1 upstream, the refused request used 2, b has 3.
  SCM const printed = scm_object_to_string (up->self_cell (), SCM_UNDEFINED);
  std::string const text = vo_scm2string (printed);
  EXPECT_NE (text.find ("((x (1 . #<Listener>) (3 . #<Listener>) (4 . #<Listener>)))"),
             std::string::npos)
    << text;
  // Calls follow the priorities 1, 3 and 4; the gap left by the refused request does no harm.
  EXPECT_EQ (send (up, "'(x)"), "(a b up)");
  for (Dispatcher *d : {up, a, b})
    d->unprotect_self ();
}

// The callback below gets just its two Scheme arguments, so the dispatcher to change reaches it
// through this global, which must be set before the broadcast.
Dispatcher *target;

SCM
remove_late (SCM, SCM)
{
  target->remove_listener (Dispatcher_test::listener ("late"),
                           scm_from_utf8_symbol ("x"));
  return Dispatcher_test::note (scm_from_utf8_symbol ("removed"), SCM_EOL);
}

TEST_F (Dispatcher_test, a_listener_removed_in_flight_still_hears_the_event)
{
  Dispatcher *d = new Dispatcher;
  target = d;
  d->add_listener (Listener (Callback1_wrapper::make_smob<remove_late> (), SCM_EOL),
                   sym ("x"));
  d->add_listener (listener ("late"), sym ("x"));
  // The first callback takes "late" off the dispatcher during the broadcast, but the call to it in
  // that same broadcast still happens.
  EXPECT_EQ (send (d, "'(x)"), "(removed late)");
  Log_capture log;
  // The callback tries the removal again on this second event; nothing is left to remove, hence
  // the warning.
  EXPECT_EQ (send (d, "'(x)"), "(removed)");
  EXPECT_EQ (log.text (), "warning: Attempting to remove nonexisting listener.\n");
  d->unprotect_self ();
}

// Music sent where nobody listens to its classes: no event is made, but
// making one would have reported the bad name and asked the length, and
// so it still does; once a listener is there, the event arrives.
TEST_F (Dispatcher_test, unheard_music_reports_as_its_event_would)
{
  Context *c = unsmob<Context> (eval_string ("(fresh-tree)"));
  eval_string ("(define asked 0)");
  // The length callback counts its calls in `asked', which shows from outside whether the length
  // was wanted.
  eval_string ("(define odd (vo:make-music (list '(name . OddMusic)"
               " '(types music event) (cons 'length-callback (lambda (m)"
               " (set! asked (1+ asked)) (vo:make-moment 1))))))");
  Music *m = unsmob<Music> (eval_string ("odd"));
  Log_capture log;
  m->send_to_context (c);
  EXPECT_EQ (log.text (),
             "programming error: Not a music type\n"
             "continuing, cross fingers\n");
  EXPECT_EQ (written (eval_string ("asked")), "1");

  heard = SCM_EOL;
  // The name OddMusic becomes the event class odd-music, which is what a listener has to subscribe
  // to.
  c->event_source ()->add_listener (listener ("heard"), sym ("odd-music"));
  m->send_to_context (c);
  EXPECT_EQ (written (heard), "(heard)");
  // One more than before: each send asks for the length once, whether or not somebody listens.
  EXPECT_EQ (written (eval_string ("asked")), "2");
}

TEST_F (Dispatcher_test, a_forwarder_needs_a_dispatcher)
{
  // The trampoline expects a Dispatcher as its target and gets the number 1. Making, copying and
  // comparing such a listener works; the type is checked when it is called.
  Listener const bad (
    Callback1_wrapper::make_smob<listener_trampoline<Dispatcher, &Dispatcher::dispatch>> (),
    scm_from_int (1));
  scm_c_define ("bad-forwarder", bad.smobbed_copy ());
  EXPECT_EQ (eval_text ("(list (vo:listener? bad-forwarder) (procedure? bad-forwarder)"
                        " (equal? bad-forwarder bad-forwarder))"),
             "(#t #t #t)");
  EXPECT_EQ (eval_text ("(bad-forwarder (vo:make-stream-event '(x)))"),
             "error wrong-type-arg trampoline: Wrong type argument in position 1"
             " (expecting Dispatcher): 1");
}
} // namespace
