/*
 * Checks how relative octaves are resolved, by passing music and a reference pitch to
 * vo:make-music-relative! and looking at the pitch it returns and the pitches it stores. The
 * returned pitch is the reference for whatever follows, so containers thread it through their
 * elements. The second test covers callbacks that throw or return something other than a pitch.
 */
#include "music-expr-test.hh"

namespace
{
using Relative_test = Music_expr;

// Pitches print as #<Pitch NAME >; written without octave marks, a note
// has octave -1 in relative mode.
TEST_F (Relative_test, notes_chords_and_checks)
{
  // The nearest pitch is chosen by scale steps, ignoring alterations. From c', g lies three steps
  // down but four up, so an unmarked g becomes the lower one; its articulation c is then resolved
  // from that g and becomes c'. An EventChord of c, e and g returns its first pitch, c, while
  // SimultaneousMusic returns the last, g. With an octave check on c'', the reference c' fails and
  // becomes c'', but g' passes because c'' is its nearest c. An absolute-octave of 1.0 counts as
  // 1, whereas 0.5, x and +inf.0 are ignored without a warning.
  Scheme_case const cases[] = {
    // c'' expected, c' found: the stored pitch is the expected one.
    {"(let ((n (note (pitch -1 0) (dur 2) 'absolute-octave 1)))"
     " (list (vo:make-music-relative! n (pitch 0 0)) (vo:music-property n 'pitch)))",
     "(#<Pitch c'' > #<Pitch c'' >)",
     "warning: octave check failed; expected \"c''\", found: \"c'\"\n"},
    {"(let ((n (note (pitch -1 0) (dur 2) 'absolute-octave 0)))"
     " (vo:make-music-relative! n (pitch 0 0)))",
     "#<Pitch c' >", ""},
    {"(map (lambda (o) (vo:make-music-relative!"
     "                   (note (pitch -1 0) (dur 2) 'absolute-octave o)"
     "                   (pitch 0 0)))"
     "      '(0.5 1.0 x +inf.0))",
     "(#<Pitch c' > #<Pitch c'' > #<Pitch c' > #<Pitch c' >)",
     "warning: octave check failed; expected \"c''\", found: \"c'\"\n"},
    // Articulations follow the new pitch and leave the result alone.
    {"(let* ((a (make-music 'FingeringEvent 'pitch (pitch -1 0)))"
     "       (n (note (pitch -1 4) (dur 2) 'articulations (list a))))"
     " (list (vo:make-music-relative! n (pitch 0 0))"
     "       (vo:music-property a 'pitch)))",
     "(#<Pitch g > #<Pitch c' >)"},
    {"(vo:make-music-relative! (make-music 'EventChord 'elements"
     " (list (note (pitch -1 0) (dur 2)) (note (pitch -1 2) (dur 2))"
     "       (note (pitch -1 4) (dur 2))))"
     " (pitch -1 0))",
     "#<Pitch c >"},
    {"(vo:make-music-relative! (make-music 'SimultaneousMusic 'elements"
     " (list (note (pitch -1 0) (dur 2)) (note (pitch -1 2) (dur 2))"
     "       (note (pitch -1 4) (dur 2))))"
     " (pitch -1 0))",
     "#<Pitch g >"},
    {"(vo:make-music-relative! (make-music 'SequentialMusic 'elements '(1 x))"
     " (pitch 1 3))",
     "#<Pitch f'' >"},
    // The octave check.
    {"(vo:make-music-relative! (make-music 'RelativeOctaveCheck"
     " 'pitch (pitch 1 0)) (pitch 0 0))",
     "#<Pitch c'' >", "warning: Failed octave check, got: c'\n"},
    {"(vo:make-music-relative! (make-music 'RelativeOctaveCheck"
     " 'pitch (pitch 1 0)) (pitch 0 4))",
     "#<Pitch g' >", ""},
    {"(vo:make-music-relative! (make-music 'RelativeOctaveCheck"
     " 'pitch (pitch 0 3 1/2)) (pitch 0 0))",
     "#<Pitch c' >", ""},
    {"(vo:make-music-relative! (make-music 'RelativeOctaveCheck) (pitch 0 0))",
     "#<Pitch c' >", ""},
    // A check inside a sequence repairs the reference of what follows.
    {"(let ((n (note (pitch -1 0) (dur 2))))"
     " (vo:make-music-relative! (make-music 'SequentialMusic 'elements"
     "  (list (make-music 'RelativeOctaveCheck 'pitch (pitch 1 0)) n))"
     "  (pitch 0 0))"
     " (vo:music-property n 'pitch))",
     "#<Pitch c'' >", "warning: Failed octave check, got: c'\n"},
    {"(let ((p (pitch 0 0)) (m (make-music 'UnrelativableMusic)))"
     " (list (eq? p (vo:relative-octave-music::no-relative-callback m p))"
     "       (eq? p (vo:relative-octave-music::relative-callback m p))))",
     "(#t #t)"},
    // Unrelativable music keeps its notes and passes the pitch through.
    {"(let ((n (note (pitch 0 4) (dur 2))))"
     " (list (vo:make-music-relative! (make-music 'UnrelativableMusic"
     "         'element n) (pitch 0 0))"
     "       (vo:music-property n 'pitch)))",
     "(#<Pitch c' > #<Pitch g' >)"},
    {"(vo:relative-octave-check::relative-callback"
     " (make-music 'RelativeOctaveCheck) 1)",
     "error wrong-type-arg vo:relative-callback: Wrong type argument in"
     " position 2 (expecting Pitch): 1"},
  };
  // Rows whose third string is empty expect a silent log, which separates a check that passes from
  // one that warns and corrects.
  check_gc_cases (cases);
}

TEST_F (Relative_test, failing_relative_callback_keeps_the_pitch)
{
  // Both callbacks sit in the immutable alist, put there by the quasiquote. Whether the callback
  // throws or returns x, the incoming e' comes back unchanged, so later music still has a usable
  // reference. The thrown error ends up in the log and does not leave the primitive as an
  // exception.
  Scheme_case const cases[] = {
    {"(vo:make-music-relative! (vo:make-music `((to-relative-callback"
     " . ,(lambda (m p) (error \"bad\"))))) (pitch 0 2))",
     "#<Pitch e' >", "error: bad\n"},
    {"(vo:make-music-relative! (vo:make-music `((to-relative-callback"
     " . ,(lambda (m p) 'x)))) (pitch 0 2))",
     "#<Pitch e' >",
     "programming error: to-relative-callback must return a Pitch, not x\n"
     "continuing, cross fingers\n"},
  };
  check_gc_cases (cases);
}
} // namespace
