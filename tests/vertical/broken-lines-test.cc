// Staves after line breaking: each line's alignment stacks its own
// pieces, and a staff empty in a line leaves it.

#include "vertical-fixture.hh"

#include "align-interface.hh"
#include "hara-kiri-group-spanner.hh"

#include <gtest/gtest.h>

TEST (Broken_lines, staves_stack_per_line_and_empty_ones_go)
{
  Vertical_fixture f ({true, false, true, false, true});
  Spanner *align = f.alignment ();
  Spanner *upper = f.staff (align);
  Spanner *lower = f.staff (align);
  set_property (upper, "remove-empty", SCM_BOOL_T);
  // The upper staff has notes in the first line only, the lower in both.
  Item *note = f.box_item (upper, f.columns[1], box (0, 1, -2, 2));
  Hara_kiri_group_spanner::add_interesting_item (upper, note);
  for (int c : {1, 3})
    Hara_kiri_group_spanner::add_interesting_item (
      lower, f.box_item (lower, f.columns[c], box (0, 1, -2, 2)));
  f.box_item (upper, f.columns[3], box (0, 1, -2, 2));
  f.process ();
  // Before the lines exist, the estimate for the second line leaves the
  // upper staff out.
  EXPECT_EQ (Align_interface::get_pure_child_y_translation (align, lower, 2, 4),
             -2);
  std::string log = logged_at_debug ([&] { f.break_at ({0, 1, 2}); });
  EXPECT_EQ (count_in (log, "programming error"), 0) << log;

  ASSERT_EQ (upper->broken_intos ().size (), 2u);
  ASSERT_EQ (lower->broken_intos ().size (), 2u);
  Spanner *u0 = upper->broken_intos ()[0];
  Spanner *u1 = upper->broken_intos ()[1];
  Spanner *l0 = lower->broken_intos ()[0];
  Spanner *l1 = lower->broken_intos ()[1];
  for (Spanner *s : {u0, u1, l0, l1})
    get_property (s, "Y-extent");
  EXPECT_TRUE (u0->is_live ());
  EXPECT_FALSE (u1->is_live ());
  EXPECT_TRUE (l1->is_live ());
  Grob *a0 = l0->get_parent (Y);
  Grob *a1 = l1->get_parent (Y);
  ASSERT_TRUE (a0 && a1);
  EXPECT_NE (a0, a1);
  EXPECT_DOUBLE_EQ (u0->relative_coordinate (a0, Y), -2);
  EXPECT_DOUBLE_EQ (l0->relative_coordinate (a0, Y), -9);
  EXPECT_DOUBLE_EQ (l1->relative_coordinate (a1, Y), -2);
  // The second line's outline holds only the lower staff.
  EXPECT_IV (l1->extent (a1, Y), -4, 0);
  EXPECT_IV (a1->extent (a1, Y), -4, 0);
}
