/*
 * Evaluates Scheme expressions that call the music primitives and compares the written result, or
 * the error text, with a fixed string. The first test covers type predicates, property access,
 * origins, deep copies and lengths, and the second covers music that is nested very deeply or
 * whose list is circular. A third string in a case is the log text expected from it.
 */
#include "music-expr-test.hh"

namespace
{
using Primitives_test = Music_expr;

TEST_F (Primitives_test, music_primitives)
{
  // Several rows fix edge cases. A property set to '() gives the caller's default, here 7. A bare
  // pair of notes is not a music list, but the empty list is. A NoteEvent fails vo:event? although
  // its types include event. Half a note with one dot lasts 1/2 + 1/4 = 3/4, while music without a
  // duration logs a programming error and counts as 0. The origin given to a deep copy goes to the
  // outer copy only, so the copied note inside still has none.
  Scheme_case const cases[] = {
    {"(let ((n (note (pitch 0 0) (dur 2))))"
     " (list (vo:music-list? '()) (vo:music-list? (list n n))"
     "       (vo:music-list? (cons n n))"
     "       (vo:music-list? (list (vo:make-stream-event '(x))))))",
     "(#t #t #f #f)"},
    {"(list (vo:event? (note (pitch 0 0) (dur 2)))"
     "      (vo:event? (make-music 'FingeringEvent))"
     "      (vo:event? (vo:make-stream-event '(x))))",
     "(#f #t #f)"},
    {"(let ((m (make-music 'Music)))"
     " (vo:music-set-property! m 'a '()) (vo:music-property m 'a 7))",
     "7"},
    {"(vo:music-property (make-music 'Music) 1)",
     "error wrong-type-arg vo:prob-property: Wrong type argument in position 2"
     " (expecting symbol): 1"},
    {"(vo:music-length (vo:make-stream-event '(x)))",
     "error wrong-type-arg vo:music-length: Wrong type argument in position 1"
     " (expecting Wrong kind of Prob): #<Prob: Stream_event class:"
     " Stream_event()((class x)) >"},
    {"(vo:music-mutable-properties (make-music 'Music 'a 1))", "((a . 1))"},
    {"(let ((m (make-music 'Music))) (eq? m (vo:set-origin! m (make-music 'Music))))",
     "#t"},
    {"(vo:set-origin! (make-music 'Music) #t)",
     "error wrong-type-arg vo:set-origin!: Wrong type argument in position 2"
     " (expecting Input): #t"},
    // An origin reaches the music in the list, not the music inside it.
    {"(let* ((n (note (pitch 0 0) (dur 2)))"
     "        (s (make-music 'SequentialMusic 'elements (list n))))"
     " (vo:set-origin! (list 1 s) test-location)"
     " (list (vo:input-location? (vo:music-property s 'origin))"
     "       (vo:music-property n 'origin)))",
     "(#t ())"},
    {"(with-fluids ((%location test-location))"
     " (vo:input-location? (vo:music-property"
     "   (vo:set-origin! (make-music 'Music)) 'origin)))",
     "#t"},
    // A deep copy keeps an improper tail and shares events.
    {"(let* ((e (vo:make-stream-event '(x))) (n (note (pitch 0 0) (dur 2)))"
     "        (l (cons* n e 5)) (c (vo:music-deep-copy l)))"
     " (list (eq? (car c) n) (equal? (car c) n) (eq? (cadr c) e) (cddr c)))",
     "(#f #t #t 5)"},
    {"(let* ((n (note (pitch 0 0) (dur 2)))"
     "        (s (make-music 'SequentialMusic 'elements (list n)))"
     "        (c (vo:music-deep-copy s test-location)))"
     " (list (eq? n (car (vo:music-property c 'elements)))"
     "       (vo:input-location? (vo:music-property c 'origin))"
     "       (vo:music-property (car (vo:music-property c 'elements)) 'origin)))",
     "(#f #t ())"},
    {"(parts (vo:music-duration-length (make-music 'Music)))", "(0 . 0)",
     "programming error: music has no duration\ncontinuing, cross fingers\n"},
    {"(parts (vo:music-duration-length (note (pitch 0 0) (dur 1 1))))",
     "(3/4 . 0)"},
    {"(make-music 'NoSuchMusic)",
     "error misc-error make-music: unknown music type: NoSuchMusic"},
    {"(let ((m (make-music 'NoteEvent)))"
     " (list (vo:music-property m 'name) (vo:music-property m 'types)))",
     "(NoteEvent (event note-event rhythmic-event melodic-event))"},
  };
  check_gc_cases (cases);
}

TEST_F (Primitives_test, deep_nesting_is_an_error_not_a_crash)
{
  // The loop wraps one timed music in 1000 TimeScaledMusic layers, and the length query must end
  // with a logged error and length 0, not with a Scheme exception. In the second case set-cdr!
  // joins the end of a two-element list to its start. The walk has to notice the loop, and the
  // result is 1/4 because simultaneous parts do not add up.
  Scheme_case const cases[] = {
    {"(let loop ((m (timed 1/4)) (i 0))"
     " (if (< i 1000)"
     "     (loop (make-music 'TimeScaledMusic 'element m) (1+ i))"
     "     (len m)))",
     "(0 . 0)", "error: music nested too deeply\n"},
    {"(let ((l (list (timed 1/4) (timed 1/4))))"
     " (set-cdr! (cdr l) l)"
     " (len (make-music 'SimultaneousMusic 'elements l)))",
     "(1/4 . 0)",
     "programming error: circular music list\ncontinuing, cross fingers\n"},
  };
  check_gc_cases (cases);
}
} // namespace
