// Cross-staff tests, the move onto the outermost staff and the pure
// relevant grobs of items that take their height from their neighbours.

#include "placement-fixture.hh"

#include "axis-group-interface.hh"
#include "grob-array.hh"
#include "pointer-group-interface.hh"
#include "pure-from-neighbor-interface.hh"
#include "side-position-interface.hh"

#include <gtest/gtest.h>

namespace
{
// Only #f and Guile's nil count as false, so the tests check whether a callback's result is true,
// not that it is exactly #t.
bool
truth (SCM x)
{
  return scm_is_true (x);
}
} // namespace

// Every row gets its own victim with direction 1 and at most one support. A cross-staff support
// counts unless its direction is the opposite of the victim's: with -1 against 1 the result is
// false, with 1 or no direction it is true.
TEST (Side_position, calc_cross_staff)
{
  Placement_fixture p (false);
  Spanner *other = p.f.staff (p.align);
  struct Row
  {
    char const *what;
    // Null means the victim gets no support at all, while "" adds one without extra properties.
    char const *support_extra;
    // A plain support in another staff is enough to make the victim cross-staff, with no
    // cross-staff property on it.
    bool in_other_staff;
    bool want;
  } const rows[] = {
    {"none", nullptr, false, false},
    {"plain", "", false, false},
    {"cross, no direction", "(cross-staff . #t)", false, true},
    {"cross, same direction", "(cross-staff . #t) (direction . 1)", false,
     true},
    {"cross, other direction", "(cross-staff . #t) (direction . -1)", false,
     false},
    {"another staff", "", true, true},
  };
  for (Row const &r : rows)
    {
      // A new victim for each row keeps the supports of earlier rows out of the result.
      Item *v = p.victim (box (0, 1, 0, 1), "(direction . 1)");
      if (r.support_extra)
        {
          Item *s = p.f.box_item (r.in_other_staff ? other : p.group, nullptr,
                                  box (0, 1, 0, 1), r.support_extra);
          Side_position_interface::add_support (v, s);
        }
      EXPECT_EQ (truth (Side_position_interface::calc_cross_staff (
                   v->self_cell ())),
                 r.want)
        << r.what;
    }
}

// Each row puts two supports in each of three staves and asks for the move. The item must then
// have the chosen staff as its Y parent, keep only the supports of that staff and stand last among
// that staff's elements.
TEST (Side_position, move_to_extremal_staff)
{
  struct Row
  {
    char const *what;
    int dir;
    bool grouper_parent;
    bool kill_last;
    // Index into staves by order of creation: 0 is where an upward item lands, 2 where a downward
    // one does while all three staves are alive.
    int want_staff; // -1: not moved
  } const rows[] = {
    {"up, system parent", 1, false, false, 0},
    {"down, system parent", -1, false, false, 2},
    {"down, the last staff removed", -1, false, true, 1},
    {"up, grouper parent", 1, true, false, 0},
    {"down, grouper parent", -1, true, false, 2},
  };
  for (Row const &r : rows)
    {
      // The call reparents the item and one row kills a staff, so nothing is shared between rows.
      Vertical_fixture f ({false, false});
      Spanner *align = f.alignment ();
      std::vector<Spanner *> staves;
      std::vector<Item *> in_staff;
      for (int k = 0; k < 3; k++)
        {
          staves.push_back (f.staff (align));
          in_staff.push_back (
            f.box_item (staves.back (), nullptr, box (0, 1, 0, 1)));
        }
      // The move needs the columns to belong to a system; without this the call returns false, as
      // the refusal test below shows.
      for (Paper_column *c : f.columns)
        c->set_system (f.root);
      Item *bn = f.box_item (nullptr, nullptr, box (0, 1, 0, 1),
                             "(direction . " + std::to_string (r.dir) + ")");
      if (r.grouper_parent)
        {
          Spanner *grouper = f.spanning ("StaffGrouper");
          f.root->typeset_grob (grouper);
          for (Spanner *st : staves)
            Pointer_group_interface::add_grob (
              grouper, vo_symbol2scm ("elements"), st);
          bn->set_parent (grouper, Y);
        }
      else
        bn->set_parent (f.root, Y);
      // Two supports in each staff: those of the target stay, in order.
      std::vector<Item *> second;
      // These are created after every item of in_staff but are added as supports before them.
      // Creation order and support order thus differ, and a result sorted by creation would not
      // match.
      for (int k = 0; k < 3; k++)
        second.push_back (f.box_item (staves[k], nullptr, box (0, 1, 0, 2)));
      for (int k = 0; k < 3; k++)
        {
          Side_position_interface::add_support (bn, second[k]);
          Side_position_interface::add_support (bn, in_staff[k]);
        }
      // The staff dies after its supports were added, so the item still has supports from a dead
      // staff when the move picks staff 1.
      if (r.kill_last)
        staves.back ()->suicide ();

      EXPECT_TRUE (truth (Side_position_interface::move_to_extremal_staff (
        bn->self_cell ())))
        << r.what;
      Grob *target = staves[r.want_staff];
      EXPECT_EQ (bn->get_parent (Y), target) << r.what;
      // Six supports went in and two must remain, in the order in which they were added.
      std::vector<Grob *> const want {second[r.want_staff],
                                      in_staff[r.want_staff]};
      EXPECT_EQ (extract_grob_array (bn, "side-support-elements"), want)
        << r.what;
      Grob_vector const &elts = extract_grob_array (target, "elements");
      EXPECT_EQ (elts.back (), bn) << r.what;
    }
}

// The cases share one fixture and build on each other. Each condition met along the way stays met,
// so that a later refusal has only its own cause.
TEST (Side_position, move_to_extremal_staff_refused)
{
  Vertical_fixture f ({false, false});
  Spanner *align = f.alignment ();
  f.staff (align);
  Item *bn = f.box_item (nullptr, nullptr, box (0, 1, 0, 1), "(direction . 1)");
  bn->set_parent (f.root, Y);
  // Before line breaking the item has no system.
  EXPECT_FALSE (truth (Side_position_interface::move_to_extremal_staff (
    bn->self_cell ())));
  // From here on the items have a system, and the refusals below come from the parent, the range
  // or the alignment.
  for (Paper_column *c : f.columns)
    c->set_system (f.root);
  // A Y parent that is neither a staff grouper nor the system.
  Spanner *other = f.staff ();
  bn->set_parent (other, Y);
  EXPECT_FALSE (truth (Side_position_interface::move_to_extremal_staff (
    bn->self_cell ())));
  // No staff in the range.
  Item *far = f.box_item (nullptr, nullptr, box (50, 51, 0, 1));
  far->set_parent (f.root, Y);
  EXPECT_FALSE (truth (Side_position_interface::move_to_extremal_staff (
    far->self_cell ())));
  // A refused move leaves the Y parent as it was.
  EXPECT_EQ (far->get_parent (Y), f.root);
  // No Y parent.
  Item *loose = f.box_item (nullptr, nullptr, box (0, 1, 0, 1));
  EXPECT_FALSE (truth (Side_position_interface::move_to_extremal_staff (
    loose->self_cell ())));
  // No alignment.
  set_object (f.root, "vertical-alignment", SCM_EOL);
  // The parent goes back to the system; with the stray staff still there, the call would be
  // refused for the reason already tested above.
  bn->set_parent (f.root, Y);
  EXPECT_FALSE (truth (Side_position_interface::move_to_extremal_staff (
    bn->self_cell ())));
  // An argument that is not a grob is an error, unlike the cases above, which return false.
  EXPECT_EQ (scm_error_of ([&] {
               Side_position_interface::move_to_extremal_staff (
                 scm_from_int (3));
             }),
             "wrong-type-arg vo:move-to-extremal-staff: Wrong type argument"
             " in position 1 (expecting Grob): 3");
}

TEST (Pure_from_neighbor, relevant_grobs)
{
  Vertical_fixture f ({false, true, false});
  Spanner *s = f.staff ();
  std::vector<Item *> items;
  // The columns are 2, 0 and 2 in turn, so the neighbours lie on both sides of the middle column
  // that holds orig.
  for (int k = 0; k < 3; k++)
    items.push_back (f.box_item (s, f.columns[k == 1 ? 0 : 2],
                                 box (0, 1, 0, 1)));
  Item *alone = f.box_item (s, f.columns[1], box (0, 1, 0, 1), "",
                            "pure-from-neighbor-interface");
  Item *orig = f.box_item (s, f.columns[1], box (0, 1, 0, 1),
                           "(breakable . #t)", "pure-from-neighbor-interface");
  // The neighbours are set before process (), and the broken piece is looked up after it.
  for (Item *i : items)
    Pointer_group_interface::add_grob (orig, vo_symbol2scm ("neighbors"), i);
  f.process ();

  // No array: an empty one.
  SCM none = Pure_from_neighbor_interface::calc_pure_relevant_grobs (
    alone->self_cell ());
  ASSERT_TRUE (unsmob<Grob_array> (none));
  EXPECT_TRUE (unsmob<Grob_array> (none)->empty ());

  // A broken piece sees all three of its original's neighbours, whatever
  // its own array held.
  Item *piece = orig->find_prebroken_piece (RIGHT);
  ASSERT_TRUE (piece);
  // The piece starts with an array of one grob, fewer than its original's three, to show which of
  // the two decides.
  SCM own_scm = Grob_array::make_array ();
  Grob_array *own = unsmob<Grob_array> (own_scm);
  own->add (items[0]);
  set_object (piece, "neighbors", own_scm);
  SCM got = Pure_from_neighbor_interface::calc_pure_relevant_grobs (
    piece->self_cell ());
  Grob_array const *ga = unsmob<Grob_array> (got);
  ASSERT_TRUE (ga);
  EXPECT_EQ (ga->size (), 3u);
  // The piece's own array is filled in place and grows from one to three, while the original's
  // array keeps its three.
  EXPECT_EQ (own->size (), 3u);
  EXPECT_EQ (extract_grob_array (orig, "neighbors").size (), 3u);
}
