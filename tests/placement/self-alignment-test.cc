// Self alignment: a chosen point of a grob on its reference point, or on
// a chosen point of its parent.

#include "placement-fixture.hh"

#include "axis-group-interface.hh"
#include "pointer-group-interface.hh"
#include "self-alignment-interface.hh"

#include <gtest/gtest.h>

namespace
{
// scm_to_double raises a Scheme error for a value that is not a real number, so a callback
// returning one cannot pass as a match.
double
num (SCM x)
{
  return scm_to_double (x);
}
} // namespace

TEST (Self_alignment, on_self)
{
  Placement_fixture p (false);
  struct Row
  {
    // The value is Scheme text, pasted into the property list below, which lets a row hold #f or
    // +nan.0 as well as a number.
    char const *value;
    // On an extent of 0 to 4, -1 means the left end, 0 the middle and 1 the right end, and the
    // offset brings that point to 0. So 0.5 picks the point at 3 and gives -3. #f and NaN leave
    // the grob where it is.
    double want;
  } const rows[] = {{"0", -2}, {"1", -4}, {"-1", 0}, {"0.5", -3}, {"#f", 0},
                    {"+nan.0", 0}};
  for (Row const &r : rows)
    {
      // The box is square and both axes get the same value, so one expected number serves X and Y.
      Item *g = p.f.box_item (p.group, nullptr, box (0, 4, 0, 4),
                              std::string ("(self-alignment-X . ") + r.value
                                + ") (self-alignment-Y . " + r.value + ")");
      EXPECT_EQ (num (Self_alignment_interface::x_aligned_on_self (
                   g->self_cell ())),
                 r.want)
        << r.value;
      EXPECT_EQ (num (Self_alignment_interface::y_aligned_on_self (
                   g->self_cell ())),
                 r.want)
        << r.value;
    }
}

TEST (Self_alignment, pure_ranks)
{
  // Ranks that are no 32-bit integers read the whole score.
  Placement_fixture p (false);
  // The pure function below stores its ranks in this Scheme variable, where the test can read
  // them.
  scm_c_eval_string ("(define pure-ranks-seen #f)");
  struct Row
  {
    // Neither 1.5 nor a string is an integer, so that row expects 0 to 2147483647, the largest
    // 32-bit integer. 3 and 5 pass through unchanged.
    SCM start, end;
    char const *seen;
  } const rows[] = {
    {scm_from_double (1.5), scm_from_utf8_string ("x"), "(0 2147483647)"},
    {scm_from_int (3), scm_from_int (5), "(3 5)"},
  };
  for (Row const &r : rows)
    {
      Item *g = p.f.box_item (p.group, nullptr, box (0, 4, 0, 4),
                              "(self-alignment-Y . 1)");
      // The two functions give different heights so that the result tells which one ran: with
      // alignment 1, the pure height 2 gives -2 and the unpure height 4 gives -4.
      set_property (g, "Y-extent",
                    scm_c_eval_string (
                      "(vo:make-unpure-pure-container (lambda (g) '(0 . 4))"
                      "  (lambda (g s e) (set! pure-ranks-seen (list s e))"
                      "    '(0 . 2)))"));
      EXPECT_EQ (num (Self_alignment_interface::pure_y_aligned_on_self (
                   g->self_cell (), r.start, r.end)),
                 -2);
      // This must follow the pure call of the same round; before it, the variable still holds #f
      // or the ranks of the previous row.
      EXPECT_EQ (scm_text (scm_c_eval_string ("pure-ranks-seen")), r.seen);
      EXPECT_EQ (num (Self_alignment_interface::y_aligned_on_self (
                   g->self_cell ())),
                 -4);
    }
}

TEST (Self_alignment, on_parent)
{
  Placement_fixture p (false);
  Item *parent = p.f.box_item (p.group, nullptr, box (0, 10, 0, 1));
  struct Row
  {
    char const *extra;
    // The offset is the chosen point of the parent (0 to 10) minus that of the grob (0 to 2). Two
    // values of 1 give 10 - 2 = 8; -1 on 1 gives 10 - 0 = 10. A parent value of #f drops the
    // parent's term and leaves -2, and an unset self value drops the grob's, leaving 5.
    double want;
  } const rows[] = {
    // Unset parent alignment: the self value; right end on right end.
    {"(self-alignment-X . 1)", 8},
    {"(self-alignment-X . 0)", 4},
    {"(self-alignment-X . -1) (parent-alignment-X . 1)", 10},
    {"(self-alignment-X . 1) (parent-alignment-X . #f)", -2},
    {"(parent-alignment-X . 0)", 5},
    {"(self-alignment-X . #f)", 0},
  };
  for (Row const &r : rows)
    {
      Item *g = p.f.box_item (p.group, nullptr, box (0, 2, 0, 1), r.extra);
      g->set_parent (parent, X);
      EXPECT_EQ (num (Self_alignment_interface::aligned_on_x_parent (
                   g->self_cell ())),
                 r.want)
        << r.extra;
    }

  // Centring on the parent's extent.
  Item *g = p.f.box_item (p.group, nullptr, box (0, 2, 0, 1));
  // The centres are 4 in X and -1 in Y. The expected offsets are exactly these: the grob's
  // reference point goes to the centre, and its own width of 2 is not subtracted.
  Item *off = p.f.box_item (p.group, nullptr, box (2, 6, -3, 1));
  g->set_parent (off, X);
  g->set_parent (off, Y);
  EXPECT_EQ (num (Self_alignment_interface::centered_on_x_parent (
               g->self_cell ())),
             4);
  EXPECT_EQ (num (Self_alignment_interface::centered_on_y_parent (
               g->self_cell ())),
             -1);

  // Added to an offset already there.
  Item *h = p.f.box_item (p.group, nullptr, box (0, 2, 0, 1),
                          "(self-alignment-X . 0) (X-offset . 1)");
  h->set_parent (parent, X);
  // Centre on centre gives 5 - 1 = 4, and the X-offset of 1 set above is added to it, hence 5.
  Self_alignment_interface::set_aligned_on_parent (h, X);
  EXPECT_EQ (h->relative_coordinate (parent, X), 5);
}

TEST (Self_alignment, columns_as_parents)
{
  // A paper column: its note columns, not its prefatory matter.
  Placement_fixture p (false);
  Paper_column *col = p.f.columns[1];
  // This item must not count. With it the column would span -6 to 4 and the result would be -2;
  // the note column alone spans 0 to 4, which gives 2 - 1 = 1.
  p.f.box_item (nullptr, col, box (-6, 0, 0, 1));
  p.f.box_item (nullptr, col, box (0, 4, 0, 1), "", "note-column-interface");
  Item *g = new Item (Breaking_fixture::definition (
    "Aligned", "Item", "(X-extent . (0 . 2)) (self-alignment-X . 0)"));
  // scm_permanent_object keeps the item from being garbage collected for the rest of the process.
  scm_permanent_object (g->unprotect_self ());
  g->set_parent (col, X);
  EXPECT_EQ (num (Self_alignment_interface::aligned_on_x_parent (
               g->self_cell ())),
             1);

  // A note column: its main heads with X-align-on-main-noteheads.
  Item *nc = p.f.box_item (p.group, nullptr, box (0, 6, 0, 1), "",
                           "note-column-interface");
  // The head is narrower than its note column, so the two cases differ: centred on the head, 0.75
  // - 0.5 = 0.25; on the whole column, 3 - 0.5 = 2.5.
  Item *head = p.f.box_item (p.group, nullptr, box (0, 1.5, 0, 1));
  head->set_parent (nc, X);
  Pointer_group_interface::add_grob (nc, vo_symbol2scm ("note-heads"), head);
  for (bool main : {false, true})
    {
      Item *a = p.f.box_item (
        p.group, nullptr, box (0, 1, 0, 1),
        std::string ("(self-alignment-X . 0) (X-align-on-main-noteheads . ")
          + (main ? "#t" : "#f") + ")");
      a->set_parent (nc, X);
      EXPECT_EQ (num (Self_alignment_interface::aligned_on_x_parent (
                   a->self_cell ())),
                 main ? 0.25 : 2.5);
    }
}

TEST (Self_alignment, empty_extents_and_missing_parents)
{
  Placement_fixture p (false);
  Item *g = p.f.box_item (p.group, nullptr, box (0, 2, 0, 1),
                          "(self-alignment-X . 0)");
  // The extent is overwritten after the item is made, so it is empty while the stencil is still
  // there, the combination that is warned about.
  set_property (g, "X-extent", interval_to_scm (Interval ()));
  Item *parent = p.f.box_item (p.group, nullptr, box (0, 4, 0, 1));
  set_property (parent, "X-extent", interval_to_scm (Interval ()));
  g->set_parent (parent, X);
  std::string log = logged_at_debug ([&] {
    EXPECT_EQ (num (Self_alignment_interface::x_aligned_on_self (
                 g->self_cell ())),
               0);
    EXPECT_EQ (num (Self_alignment_interface::aligned_on_x_parent (
                 g->self_cell ())),
               0);
  });
  // One warning comes from the first call and two from the second, which looks at the extents of
  // both the grob and its parent.
  EXPECT_EQ (log, "warning: VertBox has empty extent and non-empty stencil.\n"
                  "warning: VertBox has empty extent and non-empty stencil.\n"
                  "warning: VertBox has empty extent and non-empty stencil.\n");
  // Without a stencil an empty extent is expected, so the same calls must log nothing.
  set_property (g, "stencil", SCM_BOOL_F);
  set_property (parent, "stencil", SCM_BOOL_F);
  log = logged_at_debug ([&] {
    Self_alignment_interface::x_aligned_on_self (g->self_cell ());
    Self_alignment_interface::aligned_on_x_parent (g->self_cell ());
  });
  EXPECT_EQ (log, "");

  // Without parent: no centring, only the self term.
  Item *lone = new Item (Breaking_fixture::definition (
    "Lone", "Item", "(X-extent . (0 . 2)) (self-alignment-X . 1)"));
  scm_permanent_object (lone->unprotect_self ());
  EXPECT_EQ (num (Self_alignment_interface::centered_on_x_parent (
               lone->self_cell ())),
             0);
  // The grob's right end, at 2, goes to its reference point, and no parent term is added.
  EXPECT_EQ (num (Self_alignment_interface::aligned_on_x_parent (
               lone->self_cell ())),
             -2);
}
