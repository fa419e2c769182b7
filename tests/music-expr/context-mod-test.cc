/*
 * Tests context modifications, the middle C calculation and event delivery on small contexts. Most
 * tests are tables of Scheme expressions, each paired with the written form of its value or its
 * error, and in some rows with the expected log. Each row here builds the objects it uses, so the
 * rows don't depend on one another. The copy test works on Context_mod directly and compares a C++
 * copy with the changed original.
 */
#include "music-expr-test.hh"

#include "context-mod.hh"
#include "scheme-test.hh"

namespace
{
using Context_test = Music_expr;

TEST_F (Context_test, context_modifications)
{
  Scheme_case const cases[] = {
    {"(let ((m (vo:make-context-mod '((assign a 1) (consists X)))))"
     " (vo:add-context-mod m '(unset c)) (vo:get-context-mods m))",
     "((assign a 1) (consists X) (unset c))"},
    {"(list (vo:get-context-mods (vo:make-context-mod))"
     "      (vo:get-context-mods (vo:make-context-mod '())))",
     "(() ())"},
    {"(vo:make-context-mod #(1))",
     "error wrong-type-arg vo:make-context-mod: Wrong type argument in"
     " position 1 (expecting list): #(1)"},
    {"(vo:make-context-mod \"x\")",
     "error wrong-type-arg vo:make-context-mod: Wrong type argument in"
     " position 1 (expecting list): \"x\""},
    {"(vo:add-context-mod 1 '(x))",
     "error wrong-type-arg vo:add-context-mod: Wrong type argument in"
     " position 1 (expecting Context_mod): 1"},
    // A change must have a known tag and an argument.
    {"(vo:make-context-mod '((assign a 1) (\\ 9)))",
     "error wrong-type-arg vo:make-context-mod: Wrong type argument in"
     " position 1 (expecting context modification): (\\ 9)"},
    {"(vo:make-context-mod '(accepts))",
     "error wrong-type-arg vo:make-context-mod: Wrong type argument in"
     " position 1 (expecting context modification): accepts"},
    {"(vo:add-context-mod (vo:make-context-mod) '(consists))",
     "error wrong-type-arg vo:add-context-mod: Wrong type argument in"
     " position 2 (expecting context modification): (consists)"},
    {"(object->string (vo:make-context-mod '((assign a 1) (unset b))))",
     "\"#<Context_mod ((assign a 1) (unset b))>\""},
    // Only property operations act on the context.
    {"(let ((c (test-context)) (seen #f))"
     " (test-set-property! c 'middleCOffset 4)"
     " (vo:context-mod-apply! c (vo:make-context-mod"
     "   `((consists Foo) (assign middleCPosition 3) (unset middleCOffset)"
     "     (apply ,(lambda (ctx x) (set! seen (list (vo:context? ctx) x))) 9))))"
     " (list (test-property c 'middleCPosition) (test-property c 'middleCOffset)"
     "       seen))",
     "(3 () (#t 9))"},
    {"(vo:context-mod-apply! (vo:make-context-mod) (vo:make-context-mod))",
     "error wrong-type-arg vo:context-mod-apply!: Wrong type argument in"
     " position 1 (expecting Context): #<Context_mod ()>"},
  };
  check_gc_cases (cases);
}

TEST_F (Context_test, copies_share_earlier_modifications)
{
  Context_mod mods (eval_string ("'((assign a 1))"));
  Context_mod const copy (mods);
  // The copy may share its list with mods, so the addition must not change that list's pairs in
  // place; otherwise the copy would show (assign b 2) too.
  mods.add_context_mod (eval_string ("'(assign b 2)"));
  EXPECT_EQ (vo_scm_write_string (copy.get_mods ()), "((assign a 1))");
  EXPECT_EQ (vo_scm_write_string (mods.get_mods ()),
             "((assign a 1) (assign b 2))");
}

TEST_F (Context_test, context_double_and_middle_c)
{
  // In the first row the cue 2.5 is a number but no integer, so the result is the parent's offset
  // 1 alone, stored on the child while the parent still reads (). Without a cue, 1 + -6 gives -5.
  // An integer cue replaces the clef position, so 1 + 3 gives 4.
  Scheme_case const cases[] = {
    {"(let* ((p (test-context)) (c (test-context p)))"
     " (test-set-property! p 'middleCOffset 1)"
     " (test-set-property! c 'middleCCuePosition 2.5)"
     " (test-set-property! c 'middleCClefPosition -6)"
     " (vo:set-middle-C! c)"
     " (list (test-property c 'middleCPosition)"
     "       (test-property p 'middleCPosition)))",
     "(1 ())"},
    {"(let* ((p (test-context)) (c (test-context p)))"
     " (test-set-property! p 'middleCOffset 1)"
     " (test-set-property! c 'middleCClefPosition -6)"
     " (vo:set-middle-C! c) (test-property c 'middleCPosition))",
     "-5"},
    {"(let ((c (test-context)))"
     " (test-set-property! c 'middleCOffset 1)"
     " (test-set-property! c 'middleCCuePosition 3)"
     " (test-set-property! c 'middleCClefPosition 2.0)"
     " (vo:set-middle-C! c) (test-property c 'middleCPosition))",
     "4"},
    {"(vo:set-middle-C! 1)",
     "error wrong-type-arg vo:set-middle-C!: Wrong type argument in"
     " position 1 (expecting Context): 1"},
    {"(let ((c (test-context)))"
     " (test-set-property! c 'middleCOffset 'x)"
     " (test-property c 'middleCOffset))",
     "()",
     "warning: type check for `middleCOffset' failed; value `x' must be of"
     " type `number'\n"},
    {"(let ((c (test-context))) (test-set-property! c 'noSuchProperty 1))",
     "#<unspecified>",
     "warning: cannot find property type-check for `noSuchProperty'"
     " (translation-type?).  perhaps a typing error?\n"
     "warning: skipping assignment\n"},
  };
  check_gc_cases (cases);
}

TEST_F (Context_test, events_reach_their_listeners)
{
  // One procedure listens to two classes of the same note but hears it once, and early runs first
  // by its priority 1 against 5, though it was added later. In the second row (x . y) is no proper
  // list, so broadcast returns before it looks at the listeners and n stays 0.
  Scheme_case const cases[] = {
    {"(let ((c (test-context)) (log '()))"
     " (define (hear tag) (lambda (ev) (set! log (cons tag log))))"
     " (let ((both (hear 'both)))"
     "   (test-listen! c both 'note-event 5)"
     "   (test-listen! c both 'rhythmic-event 5))"
     " (test-listen! c (hear 'early) 'music-event 1)"
     " (test-listen! c (hear 'rest) 'rest-event 0)"
     " (test-send! (note (pitch 0 0) (dur 2)) c)"
     " (reverse log))",
     "(early both)"},
    {"(let ((c (test-context)) (n 0))"
     " (test-listen! c (lambda (ev) (set! n (1+ n))) 'x 0)"
     " (test-broadcast! (vo:make-stream-event '(x . y)) c) n)",
     "0", "warning: Event class should be a list\n"},
  };
  check_gc_cases (cases);
}
} // namespace
