/*
 * Tests how long music lasts and when it starts, for single items, sequences, wrappers, grace
 * music and repeats. The rows use the helpers that load_music_data defines: timed builds music of
 * a given length and start, and len and parts turn a moment into a pair (main . grace). A main
 * part and a grace part are therefore checked separately. The last test covers length callbacks
 * that fail.
 */
#include "music-expr-test.hh"

namespace
{
using Length_test = Music_expr;

TEST_F (Length_test, music_lengths)
{
  // An explicit length wins over a callback, so the first such row gives 3/4 and not 1. A quarter
  // and a dotted eighth in sequence give 1/4 + 3/16 = 7/16. A chord's own duration, here a dotted
  // quarter of 3/8, wins over the whole note inside it.
  Scheme_case const cases[] = {
    {"(len (vo:make-music '()))", "(0 . 0)"},
    {"(len (vo:make-music `((length . ,(mom 3/4))"
     " (length-callback . ,(lambda (m) (mom 1))))))",
     "(3/4 . 0)"},
    // The callback is taken at construction only.
    {"(let ((m (note (pitch 0 0) (dur 2))))"
     " (vo:music-set-property! m 'length-callback (lambda (m) (mom 5)))"
     " (len m))",
     "(1/4 . 0)"},
    {"(len (make-music 'SequentialMusic 'elements"
     " (list (note (pitch 0 0) (dur 2)) (note (pitch 0 1) (dur 3 1)))))",
     "(7/16 . 0)"},
    {"(len (make-music 'EventChord 'duration (dur 2 1)"
     " 'elements (list (note (pitch 0 0) (dur 0)))))",
     "(3/8 . 0)"},
    {"(len (make-music 'TimeScaledMusic))", "(0 . 0)"},
  };
  check_gc_cases (cases);
}

TEST_F (Length_test, sequence_walks)
{
  // In a sequence, grace time counts only when the next element has no main time; before main time
  // and at the end it is dropped. So 1/4, grace 1/8, grace 1/16, 1/4 gives (1/2 . 1/8).
  // Simultaneous music takes the greatest length, comparing main parts before grace parts. The
  // first start skips an element with neither length nor start, and takes -1/16 before it can
  // reach -1.
  Scheme_case const cases[] = {
    {"(len (make-music 'SequentialMusic 'elements"
     " (list (timed 0 1/8) (timed 1/4 0))))",
     "(1/4 . 0)"},
    {"(len (make-music 'SequentialMusic 'elements"
     " (list (timed 1/4) (timed 0 1/8) (timed 0 1/16) (timed 1/4))))",
     "(1/2 . 1/8)"},
    {"(len (make-music 'SequentialMusic 'elements"
     " (list (timed 0 1/8) (timed 0 1/16))))",
     "(0 . 1/8)"},
    {"(len (make-music 'SequentialMusic 'elements (list (timed 0 1/8))))",
     "(0 . 0)"},
    {"(len (make-music 'SimultaneousMusic 'elements"
     " (list (timed 1/4) (timed 1/4 1/8))))",
     "(1/4 . 1/8)"},
    {"(len (make-music 'SimultaneousMusic 'elements"
     " (list (timed 1/2) (timed 1/4 1/8))))",
     "(1/2 . 0)"},
    {"(len (make-music 'SimultaneousMusic 'elements (list (timed 1/2) 3 'x)))",
     "(1/2 . 0)",
     "programming error: Music sequence should have music elements\n"
     "continuing, cross fingers\n"
     "programming error: Music sequence should have music elements\n"
     "continuing, cross fingers\n"},
    {"(parts (vo:music-sequence::minimum-start-callback"
     " (make-music 'SimultaneousMusic 'elements"
     " (list (timed 1/4) (timed 1/4 0 (mom 0 -1/8))))))",
     "(0 . -1/8)"},
    {"(parts (vo:music-sequence::first-start-callback"
     " (make-music 'SequentialMusic 'elements"
     " (list (timed 0) (timed 0 0 (mom 0 -1/16)) (timed 1 0 (mom 0 -1))))))",
     "(0 . -1/16)"},
    {"(vo:music-sequence::maximum-length-callback 1)",
     "error wrong-type-arg vo:maximum-length-callback: Wrong type argument in"
     " position 1 (expecting Prob): 1"},
  };
  check_gc_cases (cases);
}

TEST_F (Length_test, wrappers_grace_and_repeats)
{
  // Grace music has length 0 and starts early by its main and grace time together: 1/4 + 1/16
  // gives -5/16. A volta repeat counts the body and each alternative once, 1 + 1/2 + 1/4 = 7/4.
  // Unfolded, the first alternative fills the extra plays: three plays give 3 + 1/2 + 1/2 + 1/4 =
  // 17/4, and 10000 without a body give 9999/2 + 1/4 = 19999/4. The refused count 10001 gives one
  // body and the first alternative, 3/2.
  Scheme_case const cases[] = {
    {"(list (len (make-music 'TimeScaledMusic))"
     " (parts (vo:music-wrapper::start-callback (make-music 'TimeScaledMusic))))",
     "((0 . 0) (0 . 0))"},
    {"(let ((g (make-music 'GraceMusic 'element (timed 1/4))))"
     " (list (len g) (parts (vo:grace-music::start-callback g))))",
     "((0 . 0) (0 . -1/4))"},
    {"(parts (vo:grace-music::start-callback"
     " (make-music 'GraceMusic 'element (timed 1/4 1/16))))",
     "(0 . -5/16)"},
    {"(len (make-music 'VoltaRepeatedMusic 'repeat-count 3 'element (timed 1)"
     " 'elements (list (timed 1/2) (timed 1/4))))",
     "(7/4 . 0)"},
    {"(len (make-music 'UnfoldedRepeatedMusic 'repeat-count 3 'element (timed 1)"
     " 'elements (list (timed 1/2) (timed 1/4))))",
     "(17/4 . 0)"},
    {"(len (make-music 'UnfoldedRepeatedMusic 'repeat-count 4 'element (timed 1)"
     " 'elements (list (timed 1/2) (timed 1/4))))",
     "(23/4 . 0)"},
    {"(len (make-music 'UnfoldedRepeatedMusic 'repeat-count 3"
     " 'element (timed 1 1/8)))",
     "(3 . 0)"},
    {"(len (make-music 'UnfoldedRepeatedMusic 'repeat-count 0 'element (timed 1)"
     " 'elements (list (timed 1/2))))",
     "(0 . 0)"},
    // The largest count played costs one step per alternative; a larger
    // one is refused and the music lasts as long as it plays, once.
    {"(len (make-music 'UnfoldedRepeatedMusic 'repeat-count 10000"
     " 'elements (list (timed 1/2) (timed 1/4))))",
     "(19999/4 . 0)"},
    {"(len (make-music 'UnfoldedRepeatedMusic 'repeat-count 2000000000"
     " 'elements (list (timed 1/2) (timed 1/4))))",
     "(1/2 . 0)"},
    {"(len (make-music 'UnfoldedRepeatedMusic 'repeat-count 10001"
     " 'element (timed 1) 'elements (list (timed 1/2) (timed 1/4))))",
     "(3/2 . 0)"},
    {"(len (make-music 'UnfoldedRepeatedMusic 'repeat-count 2.0"
     " 'element (timed 1)))",
     "(0 . 0)",
     "programming error: repeat-count must be an integer, not 2.0\n"
     "continuing, cross fingers\n"},
    {"(parts (vo:repeated-music::first-start (make-music 'VoltaRepeatedMusic"
     " 'element (timed 1 0 (mom 0 -1/8)) 'elements (list (timed 1 0 (mom 0 -1))))))",
     "(0 . -1/8)"},
    // Lyrics sung to a voice take the voice's time, not their own.
    {"(len (make-music 'LyricCombineMusic 'elements (list (timed 1/2) (timed 2))))",
     "(0 . 0)"},
    {"(len (make-music 'LyricCombineMusic))", "(0 . 0)"},
  };
  check_gc_cases (cases);
}

TEST_F (Length_test, failing_callbacks_are_located_errors)
{
  // An ordinary Scheme error in a callback is logged and the length becomes 0, and so does a
  // result that is no Moment. Only the vo-fatal row expects the throw to reach the caller, with an
  // empty log.
  Scheme_case const cases[] = {
    {"(len (vo:make-music `((length-callback . ,(lambda (m) (car 1))))))",
     "(0 . 0)",
     "error: Wrong type argument in position 1 (expecting"
     " pair): 1\n"},
    // The fatal throw passes through.
    {"(len (vo:make-music `((length-callback"
     " . ,(lambda (m) (throw 'vo-fatal 'stop))))))",
     "error vo-fatal stop: vo-fatal (stop)", ""},
    {"(len (vo:make-music `((length-callback . ,(lambda (m) 5)))))",
     "(0 . 0)",
     "programming error: callback must return a Moment, not 5\n"
     "continuing, cross fingers\n"},
  };
  check_gc_cases (cases);
}
} // namespace
