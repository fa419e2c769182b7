#include "context-test.hh"

namespace
{
TEST_F (Context_test, grob_property_overrides)
{
  Scheme_case const cases[] = {
    {"(begin (fresh-tree) (define staff (test-create score 'Staff \"\"))"
     " (define voice (test-create staff 'Voice \"\"))"
     " (define (def c) (vo:context-grob-definition c 'NoteHead))"
     " (define (push c prop val) (vo:context-pushpop-property c 'NoteHead prop val))"
     " (define (pop c prop) (vo:context-pushpop-property c 'NoteHead prop))"
     " (define (mod c . ops) (vo:context-mod-apply! c (vo:make-context-mod ops)))"
     " (def voice))",
     "((color . black) (thickness . 1) (details (a . 0) (b . 0) (c . 2)))"},
    // The same list object until something changes.
    {"(let ((a (def voice))) (list (eq? a (def voice)) (eq? a (def score))))",
     "(#t #t)"},
    // Twice overridden, once reverted: the first override stays.
    {"(begin (push staff 'color 'red) (push staff 'color 'blue)"
     " (pop staff 'color) (assq-ref (def voice) 'color))",
     "red"},
    // A revert where nothing was overridden changes nothing.
    {"(begin (pop voice 'color) (assq-ref (def voice) 'color))", "red"},
    // Reverting the last own setting gives up the container.
    {"(let ((before (def score)))"
     " (pop staff 'color)"
     " (list (vo:context-property-where-defined staff 'NoteHead)"
     "       (eq? (vo:context-property-where-defined staff 'NoteHead) global)"
     "       (eq? (def voice) before)))",
     "(#<Global_context Global (#<Context Score (#<Context Staff (#<Context"
     " Voice () >) >) >) > #t #t)"},
    // A path refines the newest plain value; a later plain value hides it.
    {"(begin (mod staff '(push NoteHead 1 details b))"
     " (assq-ref (def voice) 'details))",
     "((b . 1) (a . 0) (b . 0) (c . 2))"},
    {"(begin (push staff 'details '((z . 9))) (assq-ref (def voice) 'details))",
     "((z . 9))"},
    {"(begin (pop staff 'details) (mod staff '(pop NoteHead details b))"
     " (assq-ref (def voice) 'details))",
     "((a . 0) (b . 0) (c . 2))"},
    // A parent's later override shows in a child with its own container.
    {"(begin (push voice 'thickness 3) (push score 'color 'green)"
     " (list (assq-ref (def voice) 'color) (assq-ref (def voice) 'thickness)))",
     "(green 3)"},
    // Once-override, then a plain override in the same step: the end of
    // the step takes the once-override away only.
    {"(let ((marker (test-once-override voice 'NoteHead '(color) 'red)))"
     " (push voice 'color 'blue)"
     " (let ((during (assq-ref (def voice) 'color)))"
     "  (vo:context-matched-pop-property voice 'NoteHead marker)"
     "  (list marker during (assq-ref (def voice) 'color))))",
     "((#t color . red) blue blue)"},
    // A once-revert hides the own setting for the step.
    {"(let ((marker (test-once-revert voice 'NoteHead '(color))))"
     " (let ((during (assq-ref (def voice) 'color)))"
     "  (vo:context-matched-pop-property voice 'NoteHead marker)"
     "  (list marker during (assq-ref (def voice) 'color)"
     "        (test-once-revert voice 'NoteHead '(details)))))",
     "((#f color . blue) green blue ())"},
    // Procedures pass any type check; wrong values are refused.
    {"(begin (push voice 'thickness car) (push voice 'color 5)"
     " (list (assq-ref (def voice) 'thickness) (assq-ref (def voice) 'color)))",
     "(#<procedure car (_)> blue)",
     "warning: type check for `color' failed; value `5' must be of type"
     " `symbol'\n"},
    {"(begin (push voice 'color (vo:make-unpure-pure-container 5))"
     " (assq-ref (def voice) 'color))",
     "blue",
     "warning: type check for `color' failed; value `5' must be of type"
     " `symbol'\n"},
    // Unknown grob names change nothing.
    {"(begin (vo:context-pushpop-property voice 'NoSuchGrob 'color 'red)"
     " (list (vo:context-grob-definition voice 'NoSuchGrob)"
     "       (vo:context-property voice 'NoSuchGrob)))",
     "(() ())"},
    {"(begin (vo:context-set-property! global 'Stem '())"
     " (vo:context-pushpop-property staff 'Stem 'thickness 2)"
     " (vo:context-grob-definition staff 'Stem))",
     "()",
     "programming error: Grob definition expected\n"
     "continuing, cross fingers\n"},
    {"(begin (mod voice '(pop NoteHead \"color\") '(push NoteHead red)"
     "             '(push NoteHead red \"color\"))"
     " (assq-ref (def voice) 'color))",
     "blue",
     "programming error: Grob property path should be list of symbols.\n"
     "continuing, cross fingers\n"
     "programming error: Grob property path should be list of symbols.\n"
     "continuing, cross fingers\n"
     "programming error: Grob property path should be list of symbols.\n"
     "continuing, cross fingers\n"},
    // Property operations: assign, unset, apply; other tags are ignored.
    {"(let ((seen #f))"
     " (mod voice '(assign middleCOffset 2) '(consists Foo) '()"
     "      `(apply ,(lambda (c x) (set! seen (list (vo:context-name c) x))) 9))"
     " (let ((assigned (vo:context-property voice 'middleCOffset)))"
     "  (mod voice '(unset middleCOffset) '(apply 5))"
     "  (list assigned (vo:context-property voice 'middleCOffset) seen)))",
     "(2 () (Voice 9))",
     "programming error: apply operation needs a procedure and an argument"
     " list: (apply 5)\n"
     "continuing, cross fingers\n"},
    {"(mod voice `(apply ,(lambda (c) (car '()))) '(assign middleCOffset 1))"
     " (vo:context-property voice 'middleCOffset)",
     "1",
     "error: Wrong type argument in position 1 (expecting pair): ()\n"},
    {"(vo:make-grob-properties '(a . b))",
     "error wrong-type-arg vo:make-grob-properties: Wrong type argument in"
     " position 1 (expecting list): (a . b)"},
    {"(vo:grob-properties? (vo:make-grob-properties '()))", "#t"},
  };
  check_gc_cases (cases);
}
} // namespace
