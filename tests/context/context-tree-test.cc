/*
 * Runs Scheme snippets against a live context tree and checks the printed result and, where given,
 * the log. Rows of a table build on one another: an early row makes a tree with fresh-tree and
 * binds names such as staff and voice, and later rows read or change what is left. Moving,
 * dropping or running a row alone therefore changes what the following ones see. No music is
 * interpreted, so the end of a time step and the removal of unused contexts are triggered by hand
 * through test-finalize! and test-removal!.
 */
#include "context-test.hh"

namespace
{
// Reading a property climbs from the context towards the root until a definition is found, while
// setting and unsetting act on the named context alone.
TEST_F (Context_test, properties_are_inherited)
{
  // With 1 on the score and 2 on the staff the voice reads 2; unsetting the staff's value uncovers
  // the 1. That 1 is still there when the staff refuses the symbol x, so the staff reads 1 as
  // well. An empty list counts as a definition for where-defined, yet the read gives the caller's
  // default, 7. The search from the voice goes upwards and accepts the alias Timing for the score,
  // but does not return the Global context and does not create a Lyrics. The two moments are equal
  // but separate objects, so eq? fails on them.
  Scheme_case const cases[] = {
    {"(begin (fresh-tree) (define staff (test-create score 'Staff \"\"))"
     " (define voice (test-create staff 'Voice \"one\")) (list staff voice))",
     "(#<Context Staff (#<Context Voice=one () >) > #<Context Voice=one () >)"},
    {"(begin (vo:context-set-property! score 'middleCOffset 1)"
     " (vo:context-set-property! staff 'middleCOffset 2)"
     " (let ((seen (vo:context-property voice 'middleCOffset)))"
     "  (vo:context-unset-property staff 'middleCOffset)"
     "  (list seen (vo:context-property voice 'middleCOffset)"
     "        (eq? (vo:context-property-where-defined voice 'middleCOffset) score))))",
     "(2 1 #t)"},
    {"(list (vo:context-property voice 'middleCPosition)"
     "      (vo:context-property voice 'middleCPosition 0)"
     "      (vo:context-property-where-defined voice 'noSuchProperty))",
     "(() 0 ())"},
    // Defined as '(), still defined there.
    {"(begin (vo:context-set-property! staff 'middleCPosition '())"
     " (list (eq? (vo:context-property-where-defined voice 'middleCPosition) staff)"
     "       (vo:context-property voice 'middleCPosition 7)))",
     "(#t 7)"},
    {"(begin (vo:context-set-property! staff 'middleCOffset 'x)"
     " (vo:context-property staff 'middleCOffset))",
     "1",
     "warning: type check for `middleCOffset' failed; value `x' must be of"
     " type `number'\n"},
    {"(list (vo:context-name voice) (vo:context-id voice) (vo:context-id staff)"
     " (eq? (vo:context-parent voice) staff) (vo:context-parent global)"
     " (vo:context-name global))",
     "(Voice \"one\" \"\" #t #f Global)"},
    {"(list (eq? (vo:context-find voice 'Voice) voice)"
     " (eq? (vo:context-find voice 'Timing) score)"
     " (vo:context-find voice 'Global) (vo:context-find staff 'Lyrics))",
     "(#t #t #f #f)"},
    {"(let ((a (vo:context-now voice)) (b (vo:context-current-moment global)))"
     " (list (equal? a b) (eq? a b) (vo:moment? a)))",
     "(#t #f #t)"},
    {"(list (vo:dispatcher? (vo:context-event-source voice))"
     " (eq? (vo:context-event-source voice) (vo:context-events-below voice)))",
     "(#t #f)"},
  };
  // A collection may run before each row, when the tree is held through the Scheme variables and
  // its own links. A context or property that the collector fails to mark would show up in the
  // next row.
  check_gc_cases (cases);
}

// Property changes and moves are sent as events to a context's own event source. They take effect
// before the broadcast returns, so a row can read the result at once.
TEST_F (Context_test, context_events)
{
  // The staff starts with middleCOffset 3. A once value of 4 holds until finalization and then
  // gives way to 3, whereas middleCPosition, unset before, becomes undefined again instead of
  // keeping some value. The refused assignments of the next row leave the 3 in place, and the once
  // unset after them hides it until finalization. The move of v below other prepares the row after
  // it: other cannot go below v, because v is now its child. The listener conses what it hears, so
  // (2 1) means v's event came first.
  Scheme_case const cases[] = {
    {"(begin (fresh-tree) (define staff (test-create score 'Staff \"\"))"
     " (vo:context-set-property! staff 'middleCOffset 3)"
     " (send! staff 'SetProperty 'symbol 'middleCOffset 'value 4 'once #t)"
     " (send! staff 'SetProperty 'symbol 'middleCPosition 'value 5 'once #t)"
     " (let ((during (list (vo:context-property staff 'middleCOffset)"
     "                     (vo:context-property staff 'middleCPosition))))"
     "  (test-finalize! global)"
     "  (list during (vo:context-property staff 'middleCOffset)"
     "        (vo:context-property-where-defined staff 'middleCPosition))))",
     "((4 5) 3 ())"},
    {"(begin (send! staff 'SetProperty 'symbol 'middleCOffset 'value \"x\")"
     " (send! staff 'SetProperty 'symbol 'noSuchProperty 'value 1)"
     " (send! staff 'SetProperty 'symbol \"middleCOffset\" 'value 1)"
     " (vo:context-property staff 'middleCOffset))",
     "3",
     "warning: type check for `middleCOffset' failed; value `\"x\"' must be"
     " of type `number'\n"
     "warning: cannot find property type-check for `noSuchProperty'"
     " (translation-type?).  perhaps a typing error?\n"
     "warning: skipping assignment\n"},
    {"(begin (send! staff 'UnsetProperty 'symbol 'middleCOffset 'once #t)"
     " (let ((during (vo:context-property staff 'middleCOffset)))"
     "  (test-finalize! global)"
     "  (list during (vo:context-property staff 'middleCOffset))))",
     "(() 3)"},
    {"(send! staff 'UnsetProperty 'symbol 5)", "#<unspecified>",
     "programming error: UnsetProperty event without a property symbol\n"
     "continuing, cross fingers\n"},
    // A type that cannot be made in one step from the receiving context.
    {"(list (test-create score 'Voice \"\") (vo:context-property score 'x 'none))",
     "(#f none)",
     "programming error: Invalid CreateContext event: Cannot create Voice"
     " context\ncontinuing, cross fingers\n"
     "programming error: create_context: can't locate newly created"
     " context\ncontinuing, cross fingers\n"},
    // ChangeParent moves a context; never below itself.
    {"(begin (define other (test-create score 'Staff \"other\"))"
     " (define v (test-create staff 'Voice \"v\"))"
     " (send! v 'ChangeParent 'context other)"
     " (list (vo:context-id (vo:context-parent v)) staff))",
     "(\"other\" #<Context Staff () >)"},
    {"(begin (send! other 'ChangeParent 'context v)"
     " (send! other 'ChangeParent 'context other)"
     " (send! other 'ChangeParent)"
     " (eq? (vo:context-parent other) score))",
     "#t",
     "programming error: ChangeParent cannot move a context below itself\ncontinuing, cross fingers\n"
     "programming error: ChangeParent cannot move a context below itself\ncontinuing, cross fingers\n"
     "programming error: ChangeParent event without a context\n"
     "continuing, cross fingers\n"},
    // A parent keeps hearing its children's events.
    {"(let ((heard '()))"
     " (vo:add-listener (lambda (ev) (set! heard (cons (vo:event-property ev 'x) heard)))"
     "                  (vo:context-events-below score) 'music-event)"
     " (vo:broadcast (vo:context-event-source v)"
     "  (vo:make-stream-event '(music-event) '((x . 1))))"
     " (vo:broadcast (vo:context-event-source staff)"
     "  (vo:make-stream-event '(music-event) '((x . 2))))"
     " heard)",
     "(2 1)"},
    {"(send! global 'Prepare)", "#<unspecified>",
     "programming error: Prepare event without a moment; ignored\n"
     "continuing, cross fingers\n"},
  };
  // The expected logs are part of the contract here: a malformed event is reported and dropped,
  // and the context stays usable for the following rows.
  check_gc_cases (cases);
}

// A context goes when it has no children and no handle holds it. The score is exempt and stays
// even when empty.
TEST_F (Context_test, removal)
{
  // Two holds on voice give the counts 1 and 2. The first pass takes lone, but staff stays because
  // it still has a child. After one release a handle is left, so nothing changes; after the second
  // both voice and staff go in one call, which requires voice to be dealt with before staff is
  // judged. The variables still refer to the removed contexts, so they can be inspected: voice
  // reports moment 0. In the last row the definition lookup already fails, so test-create gives #f
  // without reaching create_context, and the log stays empty.
  Scheme_case const cases[] = {
    {"(begin (fresh-tree) (define staff (test-create score 'Staff \"\"))"
     " (define voice (test-create staff 'Voice \"\"))"
     " (define lone (test-create score 'Staff \"lone\"))"
     " (list (test-hold! voice) (test-hold! voice)))",
     "(1 2)"},
    // Held: stays with its parent; the empty staff and never the score.
    {"(begin (test-removal! global) (list score (vo:context-parent lone)))",
     "(#<Context Score (#<Context Staff (#<Context Voice () >) >) > #f)"},
    {"(begin (test-release! voice) (test-removal! global) score)",
     "#<Context Score (#<Context Staff (#<Context Voice () >) >) >"},
    // Released: voice and staff go in one pass; a removed context has no
    // moment or definitions of its own tree.
    {"(begin (test-release! voice) (test-removal! global)"
     " (list global (vo:context-parent staff) (vo:context-now voice)))",
     "(#<Global_context Global (#<Context Score () >) > #f #<Mom 0>)"},
    {"(begin (test-removal! global) score)", "#<Context Score () >"},
    {"(test-create voice 'Voice \"\")", "#f", ""},
  };
  check_gc_cases (cases);
}

// The limit keeps operations that recurse through the tree within bounds. It applies to new
// contexts and to moved subtrees alike.
TEST_F (Context_test, deep_trees_are_refused)
{
  // Global and Score take two of the 1000 levels, which leaves 998 for Nests, the n in the result.
  // When creation fails, c is at level 1000 and its parent at 999. Moving two there would put it
  // at level 1000 and its child at 1001, so it is refused and two stays under the score. The inner
  // define of score is local to the let*, so the shared global and score are untouched.
  std::string log;
  // Global, Score, then Nests up to a depth of 1000.
  EXPECT_EQ (eval_text (R"x(
    (let* ((l (test-layout (test-def 'Global) (test-def 'Score '(accepts Nest))
                           (test-def 'Nest '(accepts Nest))))
           (g (vo:make-global-context l)))
      (define score (test-create g 'Score ""))
      (let loop ((c score) (n 0))
        (let ((child (test-create c 'Nest "")))
          (if child
              (loop child (1+ n))
              (begin
                ;; Moving a subtree of two levels below depth 999 is refused.
                (let* ((two (test-create score 'Nest "two"))
                       (below (vo:context-parent c)))
                  (test-create two 'Nest "")
                  (vo:broadcast (vo:context-event-source two)
                                (vo:make-stream-event '(ChangeParent)
                                                      `((context . ,below))))
                  (list n (eq? (vo:context-parent two) score))))))))
    )x",
                        &log),
             "(998 #t)");
  // The first two messages belong to the failed creation: the refusal itself, then create_context
  // finding no new child. The last error is the refused move, which adds no programming error of
  // its own.
  EXPECT_EQ (log, "error: contexts nested too deeply (more than 1000 levels)\n"
                  "programming error: create_context: can't locate newly"
                  " created context\n"
                  "continuing, cross fingers\n"
                  "error: contexts nested too deeply (more than 1000 levels)\n");
}

// Position and bar number are computed from properties set on the score and read through the
// staff, so they depend on inheritance too.
TEST_F (Context_test, timing_helpers)
{
  // With length 1 a position of -1/4 becomes 3/4, and bar 5 becomes 4. At -9/4 three measures are
  // added, yet the bar still drops by just one. The eighth note there uses up the grace part, -1/8
  // + 1/8 = 0, and leaves 3/4 alone; without grace a dotted quarter moves the main part, 1/2 + 3/8
  // = 7/8. The position is not negative then, so the bar stays 5. A billion whole notes is a whole
  // number of 1/64 measures and lands on 0. A bar number of 2^40 does not fit an int and reads as
  // 0.
  Scheme_case const cases[] = {
    {"(begin (fresh-tree) (define staff (test-create score 'Staff \"\"))"
     " (vo:context-set-property! score 'measureLength (mom 1))"
     " (vo:context-set-property! score 'measurePosition (mom -1/4))"
     " (vo:context-set-property! score 'internalBarNumber 5)"
     " (test-measure staff))",
     "(3/4 0 4)"},
    {"(begin (vo:context-set-property! score 'measurePosition (mom -9/4 -1/8))"
     " (list (test-measure staff) (test-measure staff (vo:make-duration 3 0))))",
     "((3/4 -1/8 4) (3/4 0 4))"},
    {"(begin (vo:context-set-property! score 'measurePosition (mom 1/2))"
     " (test-measure staff (vo:make-duration 2 1)))",
     "(7/8 0 5)"},
    // A length not above zero leaves the position as it is.
    {"(begin (vo:context-set-property! score 'measureLength (mom 0))"
     " (vo:context-set-property! score 'measurePosition (mom -1000000000))"
     " (test-measure staff))",
     "(-1000000000 0 4)"},
    {"(begin (vo:context-set-property! score 'measureLength (mom 1/64))"
     " (test-measure staff))",
     "(0 0 4)"},
    {"(begin (vo:context-set-property! score 'internalBarNumber (expt 2 40))"
     " (vo:context-set-property! score 'measurePosition (mom 0))"
     " (test-measure staff))",
     "(0 0 0)"},
    // Two voices: busy only when both are.
    {"(begin (define one (test-create staff 'Voice \"1\"))"
     " (define two (test-create staff 'Voice \"2\"))"
     " (vo:context-set-property! score 'melismaBusyProperties '(testBusy))"
     " (vo:context-set-property! one 'testBusy #t)"
     " (let ((half (test-melisma-busy staff)))"
     "  (vo:context-set-property! two 'testBusy #t)"
     "  (list half (test-melisma-busy one) (test-melisma-busy staff))))",
     "(#f #t #t)"},
  };
  // The last row relies on the staff having no children but one and two. Another voice made in an
  // earlier row would have to be busy as well before the staff counted as busy.
  check_gc_cases (cases);
}

// A wrong argument must raise a Scheme error that names the primitive, the position and the
// expected type, and not reach the C++ object behind it.
TEST_F (Context_test, primitive_argument_errors)
{
  // The layout is a genuine native object of another class, so its row shows that the class itself
  // is checked, not just that some object was passed. The vo:context-find row calls fresh-tree on
  // the way, which gives the rows below a valid score; they need one to get past position 1 and
  // have a later argument rejected.
  Scheme_case const cases[] = {
    {"(vo:context-name 1)",
     "error wrong-type-arg vo:context-name: Wrong type argument in position 1"
     " (expecting Context): 1"},
    {"(vo:context-id layout)",
     "error wrong-type-arg vo:context-id: Wrong type argument in position 1"
     " (expecting Context): #< Output_def>"},
    {"(vo:context-find (fresh-tree) \"Voice\")",
     "error wrong-type-arg vo:context-find: Wrong type argument in position 2"
     " (expecting symbol): \"Voice\""},
    {"(vo:context-property score \"x\")",
     "error wrong-type-arg vo:context-property: Wrong type argument in"
     " position 2 (expecting symbol): \"x\""},
    {"(vo:context-property-where-defined score 1)",
     "error wrong-type-arg vo:context-property-where-defined: Wrong type"
     " argument in position 2 (expecting symbol): 1"},
    {"(vo:context-set-property! score 1 2)",
     "error wrong-type-arg vo:context-set-property!: Wrong type argument in"
     " position 2 (expecting symbol): 1"},
    {"(vo:context-unset-property 'x 'y)",
     "error wrong-type-arg vo:context-unset-property: Wrong type argument in"
     " position 1 (expecting Context): x"},
    {"(vo:context-grob-definition score \"NoteHead\")",
     "error wrong-type-arg vo:context-grob-definition: Wrong type argument in"
     " position 2 (expecting symbol): \"NoteHead\""},
    {"(vo:context-pushpop-property score 'NoteHead \"color\" 'red)",
     "error wrong-type-arg vo:context-pushpop-property: Wrong type argument"
     " in position 3 (expecting symbol): \"color\""},
    {"(vo:context-matched-pop-property score 1 '())",
     "error wrong-type-arg vo:context-matched-pop-property: Wrong type"
     " argument in position 2 (expecting symbol): 1"},
    {"(vo:context-event-source #f)",
     "error wrong-type-arg vo:context-event-source: Wrong type argument in"
     " position 1 (expecting Context): #f"},
    {"(vo:context-mod-apply! score 1)",
     "error wrong-type-arg vo:context-mod-apply!: Wrong type argument in"
     " position 2 (expecting Context_mod): 1"},
  };
  // The error text is the row's result here, so these rows expect no log.
  check_gc_cases (cases);
}
} // namespace
