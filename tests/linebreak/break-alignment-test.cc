/*
 * Checks how break-aligned groups are placed side by side, how a group derives its anchor and
 * visibility from its elements, and how a mark finds the group it attaches to. The placement tests
 * build an Alignment, one BreakAlignment item holding a group per entry, and read coordinates
 * relative to it. Reading a coordinate triggers the placement, so properties have to be set first.
 * Other tests call the Scheme callbacks directly on loose items and groups, or check their type
 * errors and the spacing tables in all-grob-descriptions.
 */
#include "linebreak-fixture.hh"

#include "axis-group-interface.hh"
#include "break-alignment-interface.hh"
#include "pointer-group-interface.hh"
#include "scheme-test.hh"

#include <gtest/gtest.h>

namespace
{
// One group: its symbol, its X extent and the space-alist of its item.
struct Group
{
  // All three are Scheme source text spliced into property lists, so an empty extent is written
  // (+inf.0 . -inf.0).
  char const *symbol;
  char const *extent;
  char const *alist;
};

struct Alignment
{
  Breaking_fixture f {{true, true}};
  Item *me = nullptr;
  std::vector<Item *> groups;

  // A null ORDERS keeps the break-align-orders of the BreakAlignment definition, while the text
  // "#f" replaces them with false.
  Alignment (std::vector<Group> const &gs, char const *orders)
  {
    me = f.item (scm_c_eval_string (
                   "(assq-ref all-grob-descriptions 'BreakAlignment)"),
                 f.columns[0]);
    if (orders)
      set_property (me, "break-align-orders", scm_c_eval_string (orders));
    for (Group const &g : gs)
      {
        std::string const sym = std::string ("(break-align-symbol . ") + g.symbol
                                + ")";
        Item *group = new Item (Breaking_fixture::definition (
          "TestGroup", "Item",
          sym + " (X-extent . " + g.extent + ")", "break-aligned-interface"));
        Break_alignment_interface::add_element (me, group);
        f.root->typeset_grob (group);
        // The space-alist sits on the item inside the group, not on the group. The item is named
        // Clef whatever its symbol, and that is the name the missing-entry message shows.
        Item *item = new Item (Breaking_fixture::definition (
          "Clef", "Item", sym + " (space-alist . " + g.alist + ")"));
        item->set_parent (group, X);
        Pointer_group_interface::add_grob (group, vo_symbol2scm ("elements"),
                                           item);
        set_property (group, "cause", item->self_cell ());
        f.root->typeset_grob (item);
        groups.push_back (group);
      }
  }
  // Results follow the elements array, not the break-align order. The alignment is a parameter so
  // that prebroken copies can be read too.
  std::vector<double> positions (Item *alignment) const
  {
    std::vector<double> r;
    for (Grob *g : extract_grob_array (alignment, "elements"))
      r.push_back (g->relative_coordinate (alignment, X));
    return r;
  }
};

// The three order lists are equal, so the expected positions do not depend on which one applies.
char const *const abc = "#((left-edge clef key-signature time-signature)"
                        " (left-edge clef key-signature time-signature)"
                        " (left-edge clef key-signature time-signature))";
} // namespace

TEST (Break_alignment, placement)
{
  struct Case
  {
    char const *what;
    std::vector<Group> groups;
    char const *orders;
    std::vector<double> want;
    // Null demands an empty log.
    char const *error;
  };
  // Extra-space counts from the left group's right edge: with a left edge, the clef goes to 0 + 1
  // = 1, ends at 1 + 2 = 3, and the key signature goes to 3.5. Without a left edge the first
  // group's extent starts at 0, so a clef reaching from -1 to 2 sits at 1, ends at 3, and its
  // neighbour goes to 4. Minimum-space counts from the left reference point: 0 + 3 = 3, but then 3
  // + 1 = 4 lies inside the key signature, which ends at 6, so 6 wins.
  Case const cases[] = {
    {"all empty",
     {{"clef", "(+inf.0 . -inf.0)", "()"},
      {"key-signature", "(+inf.0 . -inf.0)", "()"}},
     abc,
     {0, 0},
     nullptr},
    {"left edge at the reference point",
     {{"left-edge", "(0 . 0)", "((clef extra-space . 1))"},
      {"clef", "(0 . 2)", "((key-signature extra-space . 0.5))"},
      {"key-signature", "(0 . 3)", "((right-edge extra-space . 0.5))"}},
     abc,
     {0, 1, 3.5},
     nullptr},
    {"no left edge: left-aligned",
     {{"clef", "(-1 . 2)", "((key-signature extra-space . 1))"},
      {"key-signature", "(0 . 3)", "((right-edge extra-space . 0))"}},
     abc,
     {1, 4},
     nullptr},
    {"minimum-space, and not before the left group's end",
     {{"clef", "(0 . 2)", "((key-signature minimum-space . 3))"},
      {"key-signature", "(0 . 3)", "((time-signature minimum-space . 1))"},
      {"time-signature", "(0 . 1)", "((right-edge fixed-space . 1))"}},
     abc,
     {0, 3, 6},
     nullptr},
    {"an unknown type: the reference points coincide",
     {{"clef", "(0 . 2)", "((key-signature fixed-space . 3))"},
      {"key-signature", "(0 . 3)", "((right-edge extra-space . 0))"}},
     abc,
     {0, 0},
     nullptr},
    {"a group missing from the order stays put",
     {{"clef", "(-1 . 2)", "((right-edge extra-space . 0))"},
      {"custos", "(-5 . 1)", "()"}},
     abc,
     {1, 0},
     nullptr},
    {"no spacing entry",
     {{"clef", "(0 . 2)", "((time-signature extra-space . 3))"},
      {"key-signature", "(0 . 3)", "((right-edge extra-space . 0))"}},
     abc,
     {0, 3},
     "programming error: No spacing entry from Clef to `key-signature'"},
    {"no order vector: element order",
     {{"key-signature", "(0 . 3)", "((clef extra-space . 1))"},
      {"clef", "(0 . 2)", "((right-edge extra-space . 0))"}},
     "#f",
     {0, 4},
     nullptr},
    {"a non-list order entry: nothing placed",
     {{"clef", "(0 . 2)", "((key-signature extra-space . 1))"},
      {"key-signature", "(0 . 3)", "((right-edge extra-space . 0))"}},
     "#(x x x)",
     {0, 0},
     nullptr},
  };
  for (Case const &c : cases)
    {
      Alignment a (c.groups, c.orders);
      std::vector<double> got;
      // The messages come from the placement, which this first read sets off, so the read has to
      // happen inside the capture.
      std::string const log = logged ([&] { got = a.positions (a.me); });
      EXPECT_EQ (got, c.want) << c.what;
      // The missing entry is reported and the key signature still placed: at 3, one past the
      // clef's end at 2, not at the 5 that the time-signature entry would give.
      if (c.error)
        EXPECT_NE (log.find (c.error), std::string::npos) << log;
      else
        EXPECT_EQ (log, "") << c.what;
      EXPECT_TRUE (scm_is_eq (get_property (a.me, "positioning-done"),
                              SCM_BOOL_T));
    }
}

TEST (Break_alignment, order_and_end_of_line)
{
  // Groups sharing a symbol come out last-first.
  Alignment shared ({{"clef", "(0 . 1)", "()"}, {"clef", "(0 . 1)", "()"}},
                    abc);
  std::vector<Grob *> const order
    = Break_alignment_interface::ordered_elements (shared.me);
  ASSERT_EQ (order.size (), 2u);
  EXPECT_EQ (order[0], shared.groups[1]);
  EXPECT_EQ (order[1], shared.groups[0]);

  // The end-of-line copy ends, with its trailing space, at the column.
  Alignment a ({{"clef", "(0 . 2)", "((right-edge extra-space . 0.5))"}}, abc);
  // This creates the prebroken copies looked up below, so the alignment has to be complete by now.
  a.f.process ();
  Item *end = a.me->find_prebroken_piece (LEFT);
  ASSERT_TRUE (end);
  EXPECT_EQ (end->break_status_dir (), LEFT);
  // Width 2 plus trailing space 0.5 puts the reference point 2.5 before the column. The
  // start-of-line copy begins at 0 instead.
  EXPECT_EQ (a.positions (end), std::vector<double> {-2.5});
  EXPECT_EQ (a.positions (a.me->find_prebroken_piece (RIGHT)),
             std::vector<double> {0});
}

TEST (Break_aligned, anchors_and_visibility)
{
  Breaking_fixture f ({true});
  auto item = [&] (std::string const &props) {
    Item *i = new Item (Breaking_fixture::definition (
      "TestItem", "Item", props, "break-aligned-interface"));
    f.root->typeset_grob (i);
    return i;
  };
  auto group = [&] (std::vector<Item *> const &elts) {
    Item *g = item ("");
    for (Item *e : elts)
      Pointer_group_interface::add_grob (g, vo_symbol2scm ("elements"), e);
    return g;
  };
  SCM const anchor
    = scm_c_eval_string ("vo:break-aligned-interface::calc-extent-aligned-anchor");
  // The alignment runs from -1 to 1 across the extent: on (0 . 4), -1 is the left end 0, 0 the
  // middle 2 and 1 the right end 4.
  for (auto [alignment, want] : {std::pair (-1, 0.0), std::pair (0, 2.0),
                                 std::pair (1, 4.0)})
    EXPECT_EQ (scm_to_double (scm_call_1 (
                 anchor, item ("(X-extent . (0 . 4)) "
                               "(break-align-anchor-alignment . "
                               + std::to_string (alignment) + ")")
                           ->self_cell ())),
               want);
  // An empty extent has no point to pick, so the anchor falls back to 0 instead of becoming
  // infinite.
  EXPECT_EQ (scm_to_double (scm_call_1 (
               anchor, item ("(X-extent . (+inf.0 . -inf.0))")->self_cell ())),
             0.0);

  auto joint = [&] (std::vector<char const *> const &values) {
    std::vector<Item *> elts;
    for (char const *v : values)
      elts.push_back (item (std::string ("(break-align-anchor-alignment . ") + v
                            + ")"));
    return Break_aligned_interface::calc_joint_anchor_alignment (group (elts));
  };
  // A zero does not weaken the -1 beside it, opposite signs cancel to CENTER, and x, which is no
  // number, leaves the positive values to decide. No elements at all also gives CENTER.
  EXPECT_EQ (joint ({"-1", "0"}), LEFT);
  EXPECT_EQ (joint ({"-1", "1"}), CENTER);
  EXPECT_EQ (joint ({"0.5", "x", "1"}), RIGHT);
  EXPECT_EQ (joint ({}), CENTER);

  SCM const average
    = scm_c_eval_string ("vo:break-aligned-interface::calc-average-anchor");
  // The item without an anchor is left out of the count: (1 + 4) / 2 = 2.5, not 5 / 3.
  EXPECT_EQ (scm_to_double (scm_call_1 (
               average, group ({item ("(break-align-anchor . 1)"),
                                item ("(break-align-anchor . 4)"), item ("")})
                          ->self_cell ())),
             2.5);

  SCM const vis
    = scm_c_eval_string ("vo:break-aligned-interface::calc-break-visibility");
  // Each slot is true if some element has #t there. The 1 does not count as true, and x, which is
  // no vector, is passed over.
  EXPECT_EQ (written (scm_call_1 (
               vis, group ({item ("(break-visibility . #(#t #f #f))"),
                            item ("(break-visibility . #(#f 1 #t))"),
                            item ("(break-visibility . x)")})
                      ->self_cell ())),
             "#(#t #f #t)");
  EXPECT_EQ (written (scm_call_1 (vis, group ({})->self_cell ())),
             "#(#f #f #f)");
}

TEST (Break_alignable, find_parent_and_self_align)
{
  struct Case
  {
    char const *clef_visibility;
    char const *key_extent;
    // False in the last case as well: neither group qualifies there, and the clef group stays the
    // parent.
    bool key;
  };
  // The clef group is asked for first; an invisible or empty one gives
  // way to the key signature's when that one is visible and not empty.
  Case const cases[] = {{"#(#t #t #t)", "(0 . 1)", false},
                        {"#(#f #f #f)", "(0 . 1)", true},
                        {"#(#f #f #f)", "(+inf.0 . -inf.0)", false}};
  for (Case const &c : cases)
    {
      Alignment a ({{"clef", "(0 . 2)", "((key-signature extra-space . 1))"},
                    {"key-signature", c.key_extent,
                     "((right-edge extra-space . 0))"}},
                   abc);
      set_property (a.groups[0], "break-visibility",
                    scm_c_eval_string (c.clef_visibility));
      set_property (a.groups[1], "break-align-anchor", scm_from_double (0.5));
      set_property (a.groups[0], "break-align-anchor", scm_from_double (0.5));
      Item *mark = new Item (Breaking_fixture::definition (
        "TestMark", "Item",
        "(break-align-symbols . (clef key-signature))"
        " (X-offset . ,vo:break-alignable-interface::self-align-callback)",
        "break-alignable-interface"));
      a.f.root->typeset_grob (mark);
      mark->set_parent (a.me, X);
      Grob *want = a.groups[c.key ? 1 : 0];
      EXPECT_EQ (Break_alignable_interface::find_parent (mark), want);
      // The offset is the chosen group's position plus its anchor. With the clef at 0 that makes
      // 0.5.
      EXPECT_DOUBLE_EQ (mark->relative_coordinate (a.me, X),
                        want->relative_coordinate (a.me, X) + 0.5);
    }
  // Outside an alignment there is no parent and no offset.
  Breaking_fixture f ({true});
  Item *lone = f.item (Breaking_fixture::definition ("TestMark", "Item"),
                       f.columns[0]);
  EXPECT_EQ (Break_alignable_interface::find_parent (lone), nullptr);
  SCM const self_align
    = scm_c_eval_string ("vo:break-alignable-interface::self-align-callback");
  EXPECT_EQ (written (scm_call_1 (self_align, lone->self_cell ())), "0");
}

TEST (Break_alignment, wrong_types)
{
  for (char const *f : {"vo:break-alignable-interface::find-parent",
                        "vo:break-aligned-interface::calc-joint-anchor-alignment",
                        "vo:break-alignable-interface::self-align-callback"})
    {
      // The catch turns the Scheme error into a list of its key and arguments, so the test can
      // search the written text instead of being aborted.
      std::string const text
        = written (eval_string (std::string ("(catch #t (lambda () (") + f
                                + " 1)) (lambda (k . args) (cons k args)))"));
      // The single colon after vo does not match, so vo:break-alignable-interface::find-parent
      // yields find-parent, searched for as "vo:find-parent" with its quotes.
      std::string const name
        = std::string (f).substr (std::string (f).find ("::") + 2);
      EXPECT_NE (text.find ("wrong-type-arg"), std::string::npos) << text;
      // The binding layer names find_parent and the others in their
      // Scheme spelling.
      EXPECT_NE (text.find ("\"vo:" + name + "\""), std::string::npos)
        << text;
    }
}

// For each order list, memq returns the tail that starts at the definition's own symbol; what
// follows in it, plus right-edge, must be a key of the space-alist. In (left-edge clef
// key-signature) a clef thus needs key-signature and right-edge. Gaps are collected as (definition
// symbol) pairs, so a failure prints what to add.
TEST (Break_alignment, every_symbol_pair_has_spacing)
{
  // Each definition with a break-align symbol and a space-alist spaces
  // itself to every symbol that can follow it in an order list.
  SCM const missing = eval_string (
    "(let* ((orders (assq-ref (assq-ref all-grob-descriptions 'BreakAlignment)"
    "                         'break-align-orders))"
    "       (bad '()))"
    "  (for-each"
    "   (lambda (def)"
    "     (let ((sym (assq-ref (cdr def) 'break-align-symbol))"
    "           (alist (assq-ref (cdr def) 'space-alist)))"
    "       (if (and (symbol? sym) (list? alist))"
    "           (for-each"
    "            (lambda (order)"
    "              (let ((after (memq sym order)))"
    "                (if after"
    "                    (for-each"
    "                     (lambda (next)"
    "                       (if (not (assq next alist))"
    "                           (set! bad (cons (list (car def) next) bad))))"
    "                     (cons 'right-edge (cdr after))))))"
    "            (vector->list orders)))))"
    "   all-grob-descriptions)"
    "  (reverse bad))");
  EXPECT_EQ (written (missing), "()");
  // The list above would also be empty if no definition had a symbol, so one known symbol is
  // checked as well.
  EXPECT_EQ (written (eval_string ("(assq-ref (assq-ref all-grob-descriptions"
                                   " 'LeftEdge) 'break-align-symbol)")),
             "left-edge");
}
