// Axis-group extents and the placement of outside-staff grobs.

#include "vertical-fixture.hh"

#include "axis-group-interface.hh"
#include "grob-array.hh"
#include "pointer-group-interface.hh"
#include "program-option.hh"
#include "skyline-pair.hh"
#include "stencil.hh"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Comparing the written form lets an empty extent, whose bounds are infinite, be checked like any
// other pair.
std::string
extent_text (SCM x)
{
  return vo_scm_write_string (x);
}
} // namespace

// Covers groups without members, members that must be left out, extents limited to certain
// interfaces, and a member that shares no parent with its group.
TEST (Axis_group_extents, edge_cases)
{
  Vertical_fixture f ({false, false});
  // No elements: an empty extent, the group as its own common refpoint.
  Spanner *empty = f.staff ();
  EXPECT_EQ (extent_text (Axis_group_interface::height (empty->self_cell ())),
             "(+inf.0 . -inf.0)");
  EXPECT_EQ (unsmob<Grob> (Axis_group_interface::calc_common (empty, Y)), empty);

  // Cross-staff members count not; the extent is the group's own frame.
  Spanner *s = f.staff ();
  f.box_item (s, nullptr, box (0, 1, -2, 2));
  // If this box counted, the height would reach 9 instead of 2.
  f.box_item (s, nullptr, box (0, 1, 5, 9), "(cross-staff . #t)");
  // The height below is measured from the group itself and does not see this shift. staff_extent
  // is measured from the root: -2 + 3 = 1 and 2 + 3 = 5.
  s->translate_axis (3, Y);
  EXPECT_EQ (extent_text (Axis_group_interface::height (s->self_cell ())),
             "(-2.0 . 2.0)");
  EXPECT_IV (Axis_group_interface::staff_extent (s, f.root, Y, s, Y), 1, 5);

  // Bound extents: no matching member gives the robust extent; a nested
  // group counts with its bound extent only when asked for bounds.
  Spanner *g = f.staff ();
  f.box_item (g, nullptr, box (0, 2, 0, 1));
  f.box_item (g, nullptr, box (5, 6, 0, 1), "", "break-aligned-interface");
  // Neither member has this interface, so the result is the union of [0, 2] and [5, 6], not an
  // empty extent. With the interface set further down, only the second box counts.
  set_property (g, "bound-alignment-interfaces",
                scm_list_1 (vo_symbol2scm ("nothing-interface")));
  EXPECT_IV (Axis_group_interface::generic_bound_extent (g, f.root, X), 0, 6);
  set_property (g, "bound-alignment-interfaces",
                scm_list_1 (vo_symbol2scm ("break-aligned-interface")));
  EXPECT_IV (Axis_group_interface::generic_bound_extent (g, f.root, X), 5, 6);
  std::vector<Grob *> const inner {g};
  EXPECT_IV (Axis_group_interface::relative_maybe_bound_group_extent (
               inner, f.root, X, true), 5, 6);
  EXPECT_IV (Axis_group_interface::relative_group_extent (inner, f.root, X), 0, 6);
  EXPECT_EQ (vo_scm_write_string (scm_call_2 (
               scm_c_eval_string ("vo:generic-bound-extent"), g->self_cell (),
               f.root->self_cell ())),
             "(5.0 . 6.0)");

  // No common parent.
  Grob *stray = new Item (Breaking_fixture::definition ("Stray", "Item"));
  // scm_permanent_object keeps the grob from ever being collected, so the raw pointer stays valid
  // once its own protection is given up.
  scm_permanent_object (stray->unprotect_self ());
  Grob *lonely = new Spanner (Vertical_fixture::grob_def ("VerticalAxisGroup"));
  scm_permanent_object (lonely->unprotect_self ());
  Pointer_group_interface::add_grob (lonely, vo_symbol2scm ("elements"), stray);
  // Starts as #f so that the empty list checked at the end can only come from the call.
  SCM common = SCM_BOOL_F;
  std::string log = logged_at_debug (
    [&] { common = Axis_group_interface::calc_common (lonely, X); });
  EXPECT_NE (log.find ("No common parent found in calc_common axis."),
             std::string::npos);
  EXPECT_TRUE (scm_is_null (common));
}

TEST (Axis_group_extents, children_and_debug_drawing)
{
  Vertical_fixture f ({false});
  Spanner *s = f.staff ();
  Item *i = f.box_item (s, nullptr, box (0, 4, -1, 1));
  Spanner *nested = f.staff ();
  Pointer_group_interface::add_grob (s, vo_symbol2scm ("elements"), nested);
  Item *j = f.box_item (nested, nullptr, box (0, 1, 0, 1));
  // A group listing itself is walked once.
  Pointer_group_interface::add_grob (nested, vo_symbol2scm ("elements"), s);
  std::vector<Grob *> found;
  Axis_group_interface::get_children (s, &found);
  std::vector<Grob *> const want {s, i, nested, j};
  EXPECT_EQ (found, want);

  // Without debug_skylines there is nothing to draw and the result is #f.
  EXPECT_TRUE (scm_is_false (Axis_group_interface::print (s->self_cell ())));
  debug_skylines = true;
  SCM drawn = SCM_BOOL_F;
  // The nested group hangs from the root: a programming error here.
  logged_at_debug ([&] { drawn = Axis_group_interface::print (s->self_cell ()); });
  // The flag is global and has to be cleared before ASSERT_TRUE, which leaves the test at once on
  // failure and would keep it on for later tests.
  debug_skylines = false;
  Stencil const *st = unsmob<Stencil> (drawn);
  ASSERT_TRUE (st);
  std::string const expr = vo_scm_write_string (st->expr ());
  EXPECT_NE (expr.find ("(1.0 0.0 1.0)"), std::string::npos) << expr;
  EXPECT_NE (expr.find ("(0.0 1.0 1.0)"), std::string::npos) << expr;
  EXPECT_NE (expr.find ("0.1"), std::string::npos) << expr;
  EXPECT_IV (st->extent (Y), -1.05, 1.05);
}

// One row: grobs beside a staff whose outline is [0, 10] x [-2, 2].
struct Placement_case
{
  char const *what;
  char const *directive;
  struct Obj
  {
    Box b;
    // Property entries as Scheme text. Only the pointer is kept, so the string behind it has to
    // outlive the row.
    char const *extra;
  };
  std::vector<Obj> objects;
  // The vertical move expected for each object, in the order of the objects and not in that of
  // placement. It needs one entry per object, because the loop reads both by the same index.
  std::vector<double> moves;
};

// Polite placement skips an object that touches one already placed in the same pass and takes it
// up later. In the first polite row, the outer two go to 2.46, the third then reaches 3 + 2.46 =
// 5.46, and the middle one waits and ends at 5.46 + 0.46 = 5.92. Greedy placement takes them in
// order, each above the last: 2.46, 3.92, 5.38.
TEST (Outside_staff_placement, table)
{
  auto const up = [] (int prio) {
    return std::string ("(direction . 1) (outside-staff-priority . ")
           + std::to_string (prio) + ")";
  };
  // The rows hold c_str () pointers, so these strings need names: the temporary returned by up ()
  // would be gone before the rows are used.
  std::string const u100 = up (100);
  std::string const u200 = up (200);
  // The staff's top is 2 and the default padding 0.46, so an object with its bottom at 0 moves by
  // 2.46. Below the staff, the box with its top at 5 has to come down to -2.46, a move of -7.46.
  // The horizontal padding of 1.5 widens [11, 12] to start at 9.5, which overlaps the staff ending
  // at 10. Priorities 100 and 100.0 are placed in separate runs; in one run the middle object
  // would wait and end at 5.92.
  std::vector<Placement_case> const cases {
    {"no overlap, no move", "left-to-right-polite",
     {{box (12, 13, 0, 1), u100.c_str ()}}, {0}},
    {"lifted to the padding above the staff", "left-to-right-polite",
     {{box (2, 3, 0, 1), u100.c_str ()}}, {2.46}},
    {"own padding", "left-to-right-polite",
     {{box (2, 3, 0, 1), "(direction . 1) (outside-staff-priority . 1)"
                         " (outside-staff-padding . 1)"}},
     {3}},
    {"horizontal padding reaches the staff", "left-to-right-polite",
     {{box (11, 12, 0, 1), "(direction . 1) (outside-staff-priority . 1)"
                           " (outside-staff-horizontal-padding . 1.5)"}},
     {2.46}},
    {"polite: the middle one waits", "left-to-right-polite",
     {{box (2, 4, 0, 1), u100.c_str ()},
      {box (3, 5, 0, 1), u100.c_str ()},
      {box (4.5, 7, 0, 3), u100.c_str ()}},
     {2.46, 5.92, 2.46}},
    {"greedy: one pass", "left-to-right-greedy",
     {{box (2, 4, 0, 1), u100.c_str ()},
      {box (3, 5, 0, 1), u100.c_str ()},
      {box (4.5, 7, 0, 3), u100.c_str ()}},
     {2.46, 3.92, 5.38}},
    {"right to left, polite: the middle one waits", "right-to-left-polite",
     {{box (2, 4, 0, 3), u100.c_str ()},
      {box (3, 5, 0, 1), u100.c_str ()},
      {box (4.5, 7, 0, 1), u100.c_str ()}},
     {2.46, 5.92, 2.46}},
    {"right to left, greedy", "right-to-left-greedy",
     {{box (2, 4, 0, 3), u100.c_str ()},
      {box (3, 5, 0, 1), u100.c_str ()},
      {box (4.5, 7, 0, 1), u100.c_str ()}},
     {5.38, 3.92, 2.46}},
    {"100 before 200", "left-to-right-polite",
     {{box (2, 3, 0, 1), u200.c_str ()}, {box (2, 3, 0, 1), u100.c_str ()}},
     {3.92, 2.46}},
    {"100 and 100.0 are two runs", "left-to-right-polite",
     {{box (2, 4, 0, 1), u100.c_str ()},
      {box (3, 5, 0, 1), u100.c_str ()},
      {box (4.5, 7, 0, 3), "(direction . 1) (outside-staff-priority . 100.0)"}},
     {2.46, 3.92, 5.38}},
    {"above never meets below", "left-to-right-polite",
     {{box (2, 3, 0, 1), u100.c_str ()},
      {box (2, 3, -1, 5), "(direction . -1) (outside-staff-priority . 50)"}},
     {2.46, -7.46}},
    {"cross-staff stays and is no obstacle", "left-to-right-polite",
     {{box (2, 3, 0, 1), "(direction . 1) (outside-staff-priority . 1)"
                         " (cross-staff . #t)"},
      {box (2, 3, 0, 1), u100.c_str ()}},
     {0, 2.46}},
  };
  for (Placement_case const &c : cases)
    {
      Vertical_fixture f ({false});
      Spanner *s = f.staff ();
      set_property (s, "outside-staff-placement-directive",
                    scm_from_utf8_symbol (c.directive));
      // This box has no priority, so it belongs to the staff's own outline, which the objects have
      // to clear.
      f.box_item (s, nullptr, box (0, 10, -2, 2));
      std::vector<Item *> objs;
      for (auto const &o : c.objects)
        objs.push_back (f.box_item (s, nullptr, o.b, o.extra));
      // Reading the property is what runs the placement, so the positions below may only be
      // checked after it.
      std::string log = logged_at_debug (
        [&] { get_property (s, "vertical-skylines"); });
      EXPECT_EQ (log, "") << c.what;
      for (vsize k = 0; k < objs.size (); k++)
        {
          EXPECT_NEAR (Vertical_fixture::y_of (objs[k], s), c.moves[k], 1e-9)
            << c.what << ", object " << k;
          // Placement sets the priority of the grobs it handles to #f. Cross-staff grobs are
          // passed over by it, so they are exempt from this check.
          SCM prio = get_property (objs[k], "outside-staff-priority");
          if (!scm_is_true (get_property (objs[k], "cross-staff")))
            {
              EXPECT_TRUE (scm_is_false (prio)) << c.what;
            }
        }
    }
}

TEST (Outside_staff_placement, riders_outline_and_messages)
{
  Vertical_fixture f ({false});
  Spanner *s = f.staff ();
  f.box_item (s, nullptr, box (0, 10, -2, 2));
  Item *parent = f.box_item (s, nullptr, box (2, 3, 0, 1),
                             "(direction . 1) (outside-staff-priority . 100)");
  // A rider high above the staff: were it part of the staff outline, its
  // parent would have to clear it.
  Item *rider = f.box_item (nullptr, nullptr, box (2, 3, 3, 4));
  // The rider hangs from PARENT but is listed among the elements of S, so the staff sees it while
  // its position follows the parent.
  rider->set_parent (parent, Y);
  Pointer_group_interface::add_grob (s, vo_symbol2scm ("elements"), rider);
  Skyline_pair const *sky
    = unsmob<Skyline_pair> (get_property (s, "vertical-skylines"));
  ASSERT_TRUE (sky);
  // If the rider's top at 4 had counted as staff outline, the parent would have gone to 4.46.
  EXPECT_NEAR (Vertical_fixture::y_of (parent, s), 2.46, 1e-9);
  EXPECT_NEAR (Vertical_fixture::y_of (rider, s), 2.46, 1e-9);
  // The outline holds the rider where it went and the staff.
  EXPECT_NEAR ((*sky)[UP].max_height (), 6.46, 1e-9);
  EXPECT_NEAR ((*sky)[DOWN].max_height (), -2, 1e-9);
  EXPECT_NEAR ((*sky)[UP].height (8), 2, 1e-9);

  struct Message_case
  {
    char const *extra;
    char const *directive;
    char const *text;
  };
  // Both cases still end in a normal placement: an unknown directive falls back to a valid one,
  // and a missing direction means up.
  std::vector<Message_case> const messages {
    {"(direction . 1) (outside-staff-priority . 1)", "sideways",
     "\"sideways\" is not a valid outside-staff-placement-directive"},
    {"(outside-staff-priority . 1)", "left-to-right-polite",
     "an outside-staff object should have a direction, defaulting to up"},
  };
  for (Message_case const &m : messages)
    {
      Spanner *t = f.staff ();
      set_property (t, "outside-staff-placement-directive",
                    scm_from_utf8_symbol (m.directive));
      f.box_item (t, nullptr, box (0, 10, -2, 2));
      Item *o = f.box_item (t, nullptr, box (2, 3, 0, 1), m.extra);
      std::string log
        = logged_at_debug ([&] { get_property (t, "vertical-skylines"); });
      // The text has to appear exactly once, so a repeated report fails as well.
      EXPECT_EQ (count_in (log, m.text), 1) << log;
      EXPECT_NEAR (Vertical_fixture::y_of (o, t), 2.46, 1e-9) << m.text;
    }

  // An outside-staff grob on an outside-staff parent rides instead.
  Spanner *t = f.staff ();
  f.box_item (t, nullptr, box (0, 10, -2, 2));
  Item *p = f.box_item (t, nullptr, box (2, 3, 0, 1),
                        "(direction . 1) (outside-staff-priority . 100)");
  Item *child = f.box_item (nullptr, nullptr, box (2, 3, 0, 1),
                            "(direction . 1) (outside-staff-priority . 50)");
  // The child has a priority and so does its Y parent. Both cannot be placed, or the child would
  // be moved twice, once by itself and once with the parent.
  child->set_parent (p, Y);
  Pointer_group_interface::add_grob (t, vo_symbol2scm ("elements"), child);
  std::string log
    = logged_at_debug ([&] { get_property (t, "vertical-skylines"); });
  EXPECT_EQ (count_in (log, "Cannot set outside-staff-priority for element"
                            " and elements' Y parent."),
             1)
    << log;
  EXPECT_TRUE (scm_is_false (get_property (child, "outside-staff-priority")));
  // This is the parent's move alone: with its priority gone, the child adds none of its own.
  EXPECT_NEAR (Vertical_fixture::y_of (child, t), 2.46, 1e-9);

  // Elements that belong elsewhere.
  Spanner *u = f.staff ();
  Item *outsider = f.box_item (nullptr, nullptr, box (0, 1, 0, 1));
  outsider->set_parent (f.root, Y);
  // The list is filled by hand with a grob that hangs from the root and not from U, so its
  // position cannot be taken relative to U.
  SCM list = Grob_array::make_array ();
  unsmob<Grob_array> (list)->add (outsider);
  set_object (u, "vertical-skyline-elements", list);
  Pointer_group_interface::add_grob (u, vo_symbol2scm ("elements"), outsider);
  log = logged_at_debug ([&] { get_property (u, "vertical-skylines"); });
  EXPECT_NE (log.find ("Some of my vertical-skyline-elements are outside my"
                       " VerticalAxisGroup."),
             std::string::npos);
  // combine_skylines makes its own check of the elements, with a different message, so it is
  // called directly here.
  log = logged_at_debug (
    [&] { Axis_group_interface::combine_skylines (u->self_cell ()); });
  EXPECT_NE (log.find ("combining skylines that don't belong to me"),
             std::string::npos);
}
