/*
 * Tests how music becomes stream events, the Scheme primitives for events, the warnings for
 * conflicting events and the pairing of articulations with notes. The first two tests are tables
 * of Scheme expressions. The other two build their events in Scheme, then call the C++ functions
 * on raw pointers, so the SCM values that own the events must stay reachable until the last use.
 */
#include "music-expr-test.hh"

#include "scheme-test.hh"
#include "stream-event.hh"
#include "warn.hh"

#include <vector>

namespace
{
using Event_test = Music_expr;

TEST_F (Event_test, music_to_event)
{
  // The class list comes from the music's name, NoteEvent giving note-event and its ancestors, and
  // music-cause is the very music object converted. Articulations are converted as well, and the
  // stray 5 among them is dropped. Music made without types still gets the class of its name but
  // logs a programming error; a name that is no symbol, such as 5, leaves the class empty.
  Scheme_case const cases[] = {
    {"(let* ((n (note (pitch 0 0) (dur 2))) (e (test-to-event n)))"
     " (list (vo:event-property e 'class) (eq? n (vo:event-property e 'music-cause))"
     "       (vo:moment? (vo:event-property e 'length))"
     "       (vo:event-property e 'pitch)))",
     "((note-event melodic-event rhythmic-event music-event StreamEvent) #t #t"
     " #<Pitch c' >)"},
    // No length at length 0; the immutable properties stay behind.
    {"(let ((e (test-to-event (make-music 'FingeringEvent 'digit 3))))"
     " (list (vo:event-property e 'length 'none) (vo:event-property e 'types)"
     "       (vo:event-property e 'digit)))",
     "(none () 3)"},
    {"(let* ((a1 (make-music 'FingeringEvent 'digit 1))"
     "        (a2 (make-music 'StringNumberEvent 'string-number 2))"
     "        (e (test-to-event (note (pitch 0 0) (dur 2)"
     "                                'articulations (list a1 5 a2)))))"
     " (map (lambda (a) (car (vo:event-property a 'class)))"
     "      (vo:event-property e 'articulations)))",
     "(fingering-event string-number-event)"},
    {"(vo:event-property (test-to-event (vo:make-music '((name . NoteEvent))))"
     " 'class)",
     "(note-event melodic-event rhythmic-event music-event StreamEvent)",
     "programming error: Not a music type\ncontinuing, cross fingers\n"},
    {"(vo:event-property (test-to-event (vo:make-music '((name . 5)))) 'class)",
     "()", "programming error: Not a music type\ncontinuing, cross fingers\n"},
    {"(vo:event-property (test-to-event (make-music 'PostEvents)) 'class)",
     "(post-events)",
     "programming error: Not a music type\ncontinuing, cross fingers\n"},
  };
  check_gc_cases (cases);
}

TEST_F (Event_test, event_primitives)
{
  // A deep copy is a separate object, so setting a on the original leaves the copy without it. In
  // a list the events are copied and the 5 is carried over, and the result is equal? to the
  // original though its first event is not eq?. Dump and undump keep the two property lists apart:
  // class and a come back as immutable, the later b as mutable.
  Scheme_case const cases[] = {
    {"(let* ((d (dur 2)) (e (vo:make-stream-event '(note-event music-event)"
     "                                        `((duration . ,d)))))"
     " (list (vo:event-property e 'class) (eq? d (vo:event-property e 'duration))))",
     "((note-event music-event) #t)"},
    {"(vo:make-stream-event 'note-event)",
     "error wrong-type-arg vo:make-stream-event: Wrong type argument in"
     " position 1 (expecting pair): note-event"},
    {"(vo:event-property (make-music 'Music) 'x)",
     "error wrong-type-arg vo:event-property: Wrong type argument in"
     " position 1 (expecting Wrong kind of Prob): #<Prob: Music class:"
     " Music()((name . Music) (types)) >"},
    {"(list (vo:stream-event? (make-music 'Music))"
     "      (vo:stream-event? (vo:make-stream-event '(x))))",
     "(#f #t)"},
    {"(let* ((e (vo:make-stream-event '(x))) (c (vo:event-deep-copy e)))"
     " (vo:event-set-property! e 'a 1)"
     " (list (vo:event-property e 'a) (vo:event-property c 'a)))",
     "(1 ())"},
    {"(let* ((e (vo:make-stream-event '(x))) (l (list e e 5))"
     "        (c (vo:event-deep-copy l)))"
     " (list (equal? c l) (eq? (car c) e) (caddr c)))",
     "(#t #f 5)"},
    {"(let* ((e (vo:make-stream-event '(x) '((a . 1)))))"
     " (vo:event-set-property! e 'b 2)"
     " (let ((u (vo:stream-event::undump (vo:stream-event::dump e))))"
     "   (list (vo:prob-immutable-properties u) (vo:prob-mutable-properties u))))",
     "(((class x) (a . 1)) ((b . 2)))"},
    {"(vo:stream-event::dump (make-music 'Music))",
     "error wrong-type-arg vo:dump: Wrong type argument in position 1"
     " (expecting Wrong kind of Prob): #<Prob: Music class:"
     " Music()((name . Music) (types)) >"},
    {"(vo:stream-event::undump '(1 . 2))",
     "error wrong-type-arg vo:undump: Wrong type argument in position 1"
     " (expecting pair of lists): (1 . 2)"},
  };
  check_gc_cases (cases);
}

TEST_F (Event_test, reassignment_warnings)
{
  // The events held and same have equal contents but are distinct objects, so the silent case
  // below depends on comparing contents, not addresses.
  SCM held = eval_string ("(vo:make-stream-event '(note-event x) '((a . 1)))");
  SCM same = eval_string ("(vo:make-stream-event '(note-event x) '((a . 1)))");
  SCM other = eval_string ("(vo:make-stream-event '(rest-event) '((a . 2)))");
  // Its class list holds only (), which gives no class name to report.
  SCM classless = eval_string ("(vo:make-stream-event '(()))");
  {
    Log_capture capture;
    // Neither a null event nor an equal one counts as a conflict, so nothing may be logged.
    warn_reassign_event_ptr (*unsmob<Stream_event> (held), nullptr);
    warn_reassign_event_ptr (*unsmob<Stream_event> (held),
                             unsmob<Stream_event> (same));
    EXPECT_EQ (capture.text (), "");
  }
  {
    Log_capture capture;
    // Each warning names the first class in its event's list: note-event for the one kept,
    // rest-event for the one dropped.
    warn_reassign_event_ptr (*unsmob<Stream_event> (held),
                             unsmob<Stream_event> (other));
    EXPECT_EQ (capture.text (), "warning: conflict with event: `note-event'\n"
                                "warning: discarding event: `rest-event'\n");
  }
  {
    Log_capture capture;
    // With no usable class name the warning falls back to Stream_event.
    warn_reassign_event_ptr (*unsmob<Stream_event> (held),
                             unsmob<Stream_event> (classless));
    EXPECT_EQ (capture.text (), "warning: conflict with event: `note-event'\n"
                                "warning: discarding event: `Stream_event'\n");
  }
  // Keeps the events from being collected while the calls above use pointers to them.
  scm_remember_upto_here_2 (held, same);
  scm_remember_upto_here_2 (other, classless);
}

TEST_F (Event_test, articulation_pairing)
{
  // The list holds three plain notes, a note with its own articulations (5 f), the fingerings with
  // digits 1 and 2, and f itself with digit 9. The digits differ because equal? compares the
  // contents of events, so equal fingerings could not be told apart in the checks below.
  SCM keep = eval_string (
    "(let* ((f (vo:make-stream-event '(fingering-event) '((digit . 9))))"
    "       (n (lambda () (vo:make-stream-event '(note-event)))))"
    "  (list (n) (n) (n) (vo:make-stream-event '(note-event)"
    "                     `((articulations . (5 ,f))))"
    "        (vo:make-stream-event '(fingering-event) '((digit . 1)))"
    "        (vo:make-stream-event '(fingering-event) '((digit . 2)))"
    "        f))");
  std::vector<Stream_event *> ev;
  // The vector's storage is not searched by the collector, so it does not keep the events alive;
  // keep does.
  for (SCM s = keep; scm_is_pair (s); s = SCM_CDR (s))
    ev.push_back (unsmob<Stream_event> (SCM_CAR (s)));
  SCM const a1 = ev[4]->self_cell ();
  SCM const a2 = ev[5]->self_cell ();
  SCM const own = ev[6]->self_cell ();

  // Three notes share two fingerings: each takes the next one, and when they run out the last is
  // repeated, giving a1, a2, a2.
  SCM r = articulation_list ({ev[0], ev[1], ev[2]}, {ev[4], ev[5]},
                             "fingering-event");
  EXPECT_TRUE (scm_is_true (scm_equal_p (r, scm_list_3 (a1, a2, a2))));
  // The middle note uses its own fingering, found after passing over the 5, and takes none from
  // the list, so a2 is still left for the third note.
  r = articulation_list ({ev[0], ev[3], ev[1]}, {ev[4], ev[5]},
                         "fingering-event");
  EXPECT_TRUE (scm_is_true (scm_equal_p (r, scm_list_3 (a1, own, a2))));
  // With nothing to hand out, each note still gets an entry, so the result stays as long as the
  // list of notes.
  r = articulation_list ({ev[0], ev[1], ev[2]}, {}, "fingering-event");
  EXPECT_EQ (vo_scm_write_string (r), "(() () ())");
  scm_remember_upto_here_1 (keep);
}
} // namespace
