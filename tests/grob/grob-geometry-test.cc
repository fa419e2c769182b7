/*
 * Checks the offsets, extents, parents and vertical order of grobs, mostly by evaluating Scheme
 * queries and comparing the printed results, with the logged messages where faults are expected.
 * Most tests start from a small parent chain plus one unrelated grob, which C++ code fetches again
 * by variable name. The cases of a table share these grobs, and reading an offset changes a grob's
 * state, so their order matters. The vertical order is tested on a separate alignment with two
 * axis groups.
 */
#include "music-test.hh"
#include "test-grob.hh"

#include "pointer-group-interface.hh"
#include "warn.hh"

#include <vector>

namespace
{
// The parents are set last, once all the grobs exist; axis 0 is X and 1 is Y. Offsets add up along
// the chain: on X, leaf lies 3 from mid and 3 + 2 = 5 from root. Leaf has no Y offset, so on Y it
// sits where mid does.
void
define_tree ()
{
  // root <- mid <- leaf on both axes, plus a stranger.
  for (char const *code : {
         "(define (plain . props) (vo:make-test-grob (append props"
         "  '((meta . ((interfaces . (grob-interface))))))))",
         "(define root (plain '(X-offset . 1) '(Y-offset . 10)))",
         "(define mid (plain '(X-offset . 2) '(Y-offset . 20)"
         "  '(Y-extent . (0 . 4)) '(minimum-Y-extent . (-1 . 1))))",
         "(define leaf (plain '(X-offset . 3) '(X-extent . (-1 . 1))))",
         "(define stranger (plain))",
         "(for-each (lambda (a) (vo:grob-set-parent! mid a root)"
         "                      (vo:grob-set-parent! leaf a mid)) '(0 1))",
       })
    eval_text (code);
}
} // namespace

TEST (Grob_geometry, offsets_extents_and_refpoints)
{
  // Each test needs new grobs, because an offset property is used up by its first read.
  define_tree ();
  // The second case depends on the first, which has already read leaf's offset of 3; the 100 set
  // afterwards has no effect. In the translation cases, 3 given before the first read replaces the
  // property's 2, and a further 1 adds up to 4. Given after the first read, the same 3 is added to
  // 2 and makes 5.
  Scheme_case const cases[] = {
    {"(list (vo:grob-relative-coordinate leaf leaf 0)"
     "      (vo:grob-relative-coordinate leaf mid 0)"
     "      (vo:grob-relative-coordinate leaf root 0))",
     "(0.0 3.0 5.0)"},
    // The offset property is read once, then dropped.
    {"(begin (vo:grob-set-property! leaf 'X-offset 100)"
     "  (vo:grob-relative-coordinate leaf mid 0))",
     "3.0"},
    // A translation before the first read replaces the property.
    {"(let ((g (plain '(Y-offset . 2))))"
     "  (vo:grob-translate-axis! g 3.0 1)"
     "  (vo:grob-relative-coordinate g g 1))",
     "0.0"},
    {"(let ((g (plain '(Y-offset . 2))) (p (plain)))"
     "  (vo:grob-set-parent! g 1 p)"
     "  (vo:grob-translate-axis! g 3.0 1)"
     "  (let ((before (vo:grob-relative-coordinate g p 1)))"
     "    (vo:grob-translate-axis! g 1.0 1)"
     "    (list before (vo:grob-relative-coordinate g p 1))))",
     "(3.0 4.0)"},
    {"(let ((g (plain '(Y-offset . 2))) (p (plain)))"
     "  (vo:grob-set-parent! g 1 p)"
     "  (vo:grob-relative-coordinate g p 1)"
     "  (vo:grob-translate-axis! g 3.0 1)"
     "  (vo:grob-relative-coordinate g p 1))",
     "5.0"},
    // An offset callback reading its own coordinate sees 0.0.
    {"(let ((g (plain)) (p (plain)))"
     "  (vo:grob-set-parent! g 0 p)"
     "  (vo:grob-set-property! g 'X-offset"
     "    (lambda (g) (+ 1 (vo:grob-relative-coordinate g p 0))))"
     "  (vo:grob-relative-coordinate g p 0))",
     "1.0"},
    // Extents: the property and its minimum united, then shifted.
    {"(list (vo:grob-extent mid mid 1) (vo:grob-extent mid root 1)"
     "      (vo:grob-extent leaf root 0) (vo:grob-extent stranger stranger 0))",
     "((-1.0 . 4.0) (19.0 . 24.0) (4.0 . 6.0) (+inf.0 . -inf.0))"},
    {"(vo:grob-robust-relative-extent stranger stranger 0)", "(0.0 . 0.0)"},
    {"(let ((g (plain '(X-offset . 2.5))) (p (plain)))"
     "  (vo:grob-set-parent! g 0 p)"
     "  (vo:grob-robust-relative-extent g p 0))",
     "(2.5 . 2.5)"},
    {"(vo:grob-extent leaf stranger 0)",
     "error wrong-type-arg vo:grob-extent: Wrong type argument in position 2"
     " (expecting common refpoint): #<Grob Test_grob >"},
    {"(list (vo:grob-pure-height leaf stranger 0 1) (vo:grob-pure-height mid root 0 1))",
     "((+inf.0 . -inf.0) (19.0 . 24.0))"},
    // Common reference points.
    {"(list (eq? mid (vo:grob-common-refpoint leaf mid 0))"
     "      (eq? root (vo:grob-common-refpoint root leaf 1))"
     "      (vo:grob-common-refpoint leaf stranger 0))",
     "(#t #t #f)"},
    {"(let ((arr (vo:grob-object (let ((h (plain)))"
     "  (vo:pointer-group-interface::add-grob h 'elements leaf)"
     "  (vo:pointer-group-interface::add-grob h 'elements mid) h) 'elements)))"
     "  (list (eq? mid (vo:grob-common-refpoint-of-array leaf arr 1))"
     "        (eq? mid (vo:grob-common-refpoint-of-array stranger arr 1))))",
     "(#t #t)"},
    // Parents.
    {"(list (eq? mid (vo:grob-parent leaf 0)) (vo:grob-parent root 1))",
     "(#t ())"},
    {"(vo:grob-set-parent! root 0 leaf)",
     "error wrong-type-arg vo:grob-set-parent!: Wrong type argument in "
     "position 3 (expecting grob outside its subtree): #<Grob Test_grob >"},
    {"(vo:grob-set-parent! root 1 root)",
     "error wrong-type-arg vo:grob-set-parent!: Wrong type argument in "
     "position 3 (expecting grob outside its subtree): #<Grob Test_grob >"},
    {"(vo:grob-parent leaf 2)",
     "error wrong-type-arg vo:grob-parent: Wrong type argument in position 2"
     " (expecting axis): 2"},
  };
  // Mid's extent unites (0 . 4) with the minimum (-1 . 1) to (-1 . 4), and its offset of 20 from
  // root gives (19 . 24). Leaf's (-1 . 1) moves by 5 to (4 . 6). An empty extent prints as (+inf.0
  // . -inf.0); the robust query turns it into a point at the grob's offset, such as (2.5 . 2.5).
  // Placing root below leaf, or below itself, is refused because walks up the parents would then
  // never end.
  check_cases (cases);
}

TEST (Grob_geometry, faults)
{
  define_tree ();
  // A translation by NaN or infinity is logged and dropped, so the coordinate stays 0.0. The
  // infinite X-offset is ignored anew on each query, which is why two extent reads give two
  // warnings. Where one end of an extent is NaN, the whole pair is left out of the union, and the
  // minimum (1 . 2) remains alone.
  Scheme_case const cases[] = {
    {"(let ((g (plain))) (vo:grob-translate-axis! g +nan.0 0)"
     "  (vo:grob-translate-axis! g -inf.0 0)"
     "  (vo:grob-relative-coordinate g g 0))",
     "0.0",
     "programming error: Infinity or NaN encountered\n"
     "continuing, cross fingers\n"
     "programming error: Infinity or NaN encountered\n"
     "continuing, cross fingers\n"},
    {"(let ((g (plain '(X-offset . +nan.0))) (p (plain)))"
     "  (vo:grob-set-parent! g 0 p) (vo:grob-relative-coordinate g p 0))",
     "0.0",
     "programming error: Infinity or NaN encountered\n"
     "continuing, cross fingers\n"},
    // An infinite offset stays, and its extent is not shifted.
    {"(let ((g (plain '(X-offset . +inf.0) '(X-extent . (0 . 1)))) (p (plain)))"
     "  (vo:grob-set-parent! g 0 p)"
     "  (list (vo:grob-extent g p 0) (vo:grob-extent g p 0)))",
     "((0.0 . 1.0) (0.0 . 1.0))",
     "warning: ignored infinite X-offset\nwarning: ignored infinite X-offset\n"},
    // An extent pair with a NaN end adds nothing.
    {"(vo:grob-extent (plain '(X-extent . (0 . +nan.0)) '(minimum-X-extent . (1 . 2)))"
     "  #f 0)",
     "error wrong-type-arg vo:grob-extent: Wrong type argument in position 2"
     " (expecting Grob): #f"},
    {"(let ((g (plain '(X-extent . (0 . +nan.0)) '(minimum-X-extent . (1 . 2)))))"
     "  (vo:grob-extent g g 0))",
     "(1.0 . 2.0)"},
  };
  check_cases (cases);
}

TEST (Grob_geometry, pure_offsets)
{
  define_tree ();
  // In the first case the pure function would give 2 + 3 = 5, but the grob has no extent, and an
  // empty one stays empty when shifted; the plain coordinate uses the other function and gives 7.
  // In the cyclic case the inner request logs the cycle, its result is thrown away and the
  // callback returns 1, so (0 . 1) becomes (1 . 2).
  Scheme_case const cases[] = {
    {"(let ((g (plain `(Y-offset . ,(vo:make-unpure-pure-container"
     "     (lambda (g) 7) (lambda (g s e) (+ s e))))))"
     "       (p (plain '(Y-offset . 1))))"
     "  (vo:grob-set-parent! g 1 p)"
     "  (list (vo:grob-pure-height g p 2 3) (vo:grob-relative-coordinate g p 1)))",
     "((+inf.0 . -inf.0) 7.0)"},
    // A pure offset that asks for itself.
    {"(define cyc (plain `(Y-offset . ,(vo:make-unpure-pure-container"
     "  (lambda (g) 0)"
     "  (lambda (g s e) (vo:grob-pure-height g (vo:grob-parent g 1) 0 1) 1)))"
     "  '(Y-extent . (0 . 1))))",
     "#<unspecified>"},
    {"(let ((p (plain))) (vo:grob-set-parent! cyc 1 p)"
     "  (vo:grob-pure-height cyc p 0 1))",
     "(1.0 . 2.0)",
     "programming error: cyclic chain in pure-Y-offset callbacks\n"
     "continuing, cross fingers\n"},
    {"(vo:grob-property-data cyc 'pure-Y-offset-in-progress)", "()"},
  };
  // The last case checks that the in-progress mark is gone after the callback; if it stayed, a
  // later query would be taken for a cycle.
  check_cases (cases);
}

TEST (Grob_geometry, native_queries)
{
  define_tree ();
  // The Scheme variables keep these grobs alive, so the plain pointers stay valid through the
  // test.
  Grob *leaf = unsmob<Grob> (scm_c_eval_string ("leaf"));
  Grob *mid = unsmob<Grob> (scm_c_eval_string ("mid"));
  Grob *root = unsmob<Grob> (scm_c_eval_string ("root"));
  Grob *stranger = unsmob<Grob> (scm_c_eval_string ("stranger"));
  std::string log;
  {
    Log_capture capture;
    // Asking for a pure coordinate on X is logged, yet the answer is still the ordinary sum, 3 + 2
    // = 5.
    EXPECT_EQ (leaf->maybe_pure_coordinate (root, X, true, 0, 1), 5.0);
    log = capture.text ();
  }
  EXPECT_EQ (log, "programming error: tried to get pure X-offset\n"
                  "continuing, cross fingers\n");
  // With a null reference point the sum runs to the top of the chain and includes root's own
  // offset: 3 + 2 + 1 = 6.
  EXPECT_EQ (leaf->relative_coordinate (nullptr, X), 6.0);
  EXPECT_EQ (leaf->common_refpoint (nullptr, X), nullptr);

  std::vector<Grob *> v {leaf, mid, leaf, stranger, mid};
  uniquify (v);
  // The first copies stay in their input order and are not sorted by address.
  EXPECT_EQ (v, (std::vector<Grob *> {leaf, mid, stranger}));
  // With no grobs to visit, the starting grob comes back unchanged.
  EXPECT_EQ (common_refpoint_of_array (std::vector<Grob *> {}, leaf, X), leaf);
  // A set of pointers is walked in address order, which can differ between runs, so the result
  // must be the same whichever grob comes first. The null start means that the first grob visited
  // becomes the start.
  EXPECT_EQ (common_refpoint_of_array (std::set<Grob *> {leaf, root}, nullptr, X),
             root);
  // The number in the list is skipped, and leaf and mid meet at mid.
  EXPECT_EQ (common_refpoint_of_list (scm_list_3 (leaf->self_cell (),
                                                  scm_from_int (3),
                                                  mid->self_cell ()),
                                      nullptr, Y),
             mid);
  // A failed step starts over at the next grob.
  EXPECT_EQ (common_refpoint_of_array (std::vector<Grob *> {stranger, mid}, leaf, Y),
             mid);
  EXPECT_FALSE (Grob::less (leaf, mid));

  // Flushing drops the cached extents up the chain.
  EXPECT_EQ (mid->extent (mid, Y)[RIGHT], 4.0);
  // The new minimum reaches up to 6, but mid's extent has already been read and cached, so 4 is
  // returned until the cache is dropped.
  mid->internal_set_property (vo_symbol2scm ("minimum-Y-extent"),
                              scm_cons (scm_from_int (0), scm_from_int (6)));
  EXPECT_EQ (mid->extent (mid, Y)[RIGHT], 4.0);
  // Leaf's Y extent has not been read in this test, and flushing it leaves mid's cached value in
  // place; the call on mid itself is what brings out the 6.
  leaf->flush_extent_cache (Y);
  EXPECT_EQ (mid->extent (mid, Y)[RIGHT], 4.0);
  mid->flush_extent_cache (Y);
  EXPECT_EQ (mid->extent (mid, Y)[RIGHT], 6.0);
}

TEST (Grob_geometry, vertical_alignment)
{
  // Upper and lower are both children of align and members of its elements, in that order. Lost is
  // a child but not a member, and alone has no parent, so the two fail to be placed in different
  // ways.
  for (char const *code : {
         "(define (with ifaces . props) (vo:make-test-grob (append props"
         "  `((meta . ((interfaces . (grob-interface . ,ifaces))))))))",
         "(define align (with '(align-interface)))",
         "(define upper (with '(axis-group-interface) '(Y-offset . 5)))",
         "(define lower (with '(axis-group-interface) '(Y-offset . -5)))",
         "(define a1 (with '() '(Y-offset . 1)))",
         "(define a2 (with '() '(Y-offset . 2)))",
         "(define b1 (with '()))",
         "(define lost (with '(axis-group-interface)))",
         "(define alone (with '()))",
         "(for-each (lambda (s) (vo:grob-set-parent! s 1 align)) (list upper lower lost))",
         "(vo:grob-set-parent! a1 1 upper)",
         "(vo:grob-set-parent! a2 1 upper)",
         "(vo:grob-set-parent! b1 1 lower)",
         "(vo:pointer-group-interface::add-grob align 'elements upper)",
         "(vo:pointer-group-interface::add-grob align 'elements lower)",
       })
    eval_text (code);
  // The index is the position in align's elements: a1 and upper give 0, b1 gives 1. Alone gives -1
  // silently, while lost gives -1 with a message, since it has an alignment that does not list it.
  // Inside one group the higher grob comes first, so a2 at 2 precedes a1 at 1. Comparisons that
  // cannot be decided log a message and return false.
  Scheme_case const cases[] = {
    {"(map vo:grob-get-vertical-axis-group-index (list a1 b1 upper alone))",
     "(0 1 0 -1)", ""},
    {"(vo:grob-get-vertical-axis-group-index lost)", "-1",
     "programming error: could not find this grob's vertical axis group in"
     " the vertical alignment\ncontinuing, cross fingers\n"},
    {"(list (vo:grob-vertical<? a1 b1) (vo:grob-vertical<? b1 a1)"
     "      (vo:grob-vertical<? a2 a1) (vo:grob-vertical<? a1 a2))",
     "(#t #f #t #f)", ""},
    {"(let ((lost2 (with '(axis-group-interface))))"
     "  (vo:grob-set-parent! lost2 1 align) (vo:grob-vertical<? lost lost2))", "#f",
     "programming error: could not place this grob in its axis group\n"
     "continuing, cross fingers\n"},
    {"(vo:grob-vertical<? alone a1)", "#f",
     "programming error: grob does not belong to a VerticalAlignment?\n"
     "continuing, cross fingers\n"},
  };
  check_cases (cases);
  Grob *a1 = unsmob<Grob> (scm_c_eval_string ("a1"));
  Grob *a2 = unsmob<Grob> (scm_c_eval_string ("a2"));
  Grob *align = unsmob<Grob> (scm_c_eval_string ("align"));
  Grob *upper = unsmob<Grob> (scm_c_eval_string ("upper"));
  // Both directions hold, so the pure comparison does not tell two grobs of one axis group apart,
  // unlike the Scheme comparison above, which looks at their offsets.
  EXPECT_TRUE (Grob::pure_vertical_less (a1, a2));
  EXPECT_TRUE (Grob::pure_vertical_less (a2, a1));
  // Both lookups climb the Y parents, from a1 to upper and on to align.
  EXPECT_EQ (Grob::get_root_vertical_alignment (a1), align);
  EXPECT_EQ (Grob::get_vertical_axis_group (a1), upper);
  // The answer is true when the reference point lies outside a1's own axis group, as align does,
  // and also for null. A1 itself and upper belong to that group and give false.
  EXPECT_TRUE (a1->check_cross_staff (align));
  EXPECT_FALSE (a1->check_cross_staff (a1));
  EXPECT_FALSE (a1->check_cross_staff (upper));
  EXPECT_TRUE (a1->check_cross_staff (nullptr));
}
