// Break substitution of a long ordered grob array on a spanner over
// several lines: each piece gets the grobs of its own line, in the
// array's order, exactly as filtering the whole array per line would.

#include "linebreak-fixture.hh"

#include "break-substitution.hh"
#include "grob-array.hh"
#include "pointer-group-interface.hh"
#include "warn.hh"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

TEST (Break_substitution, long_ordered_array_per_line)
{
  // Three lines: breaks at columns 0, 3, 6 and 9 (breakable, so their
  // items are copied to both sides), the others musical.
  std::vector<bool> breakable (10, false);
  for (vsize i : {0, 3, 6, 9})
    breakable[i] = true;
  Breaking_fixture f (breakable);
  SCM const item_def = Breaking_fixture::definition ("TestItem", "Item");
  SCM const piece_def = Breaking_fixture::definition (
    "TestSpanner", "Spanner", "", "");
  std::vector<Grob *> grobs;
  for (vsize c = 0; c < f.columns.size (); c++)
    for (int k = 0; k < 3; k++)
      grobs.push_back (f.item (item_def, f.columns[c]));
  grobs.push_back (f.spanner (piece_def, f.columns[1], f.columns[8]));
  grobs.push_back (f.spanner (piece_def, f.columns[4], f.columns[5]));
  std::mt19937 rng (7);
  std::shuffle (grobs.begin (), grobs.end (), rng);

  Spanner *s = f.spanner (piece_def, f.columns.front (), f.columns.back ());
  SCM const sym = scm_from_utf8_symbol ("test-grobs");
  for (Grob *g : grobs)
    Pointer_group_interface::add_grob (s, sym, g);
  ASSERT_TRUE (unsmob<Grob_array> (s->internal_get_object (sym))->ordered ());

  {
    // The fixture's lines have no alignment: their systems complain.
    Log_capture capture;
    f.process ();
    f.break_at ({0, 1, 2, 3});
  }
  Spanner_pieces const &pieces = s->broken_intos ();
  ASSERT_EQ (pieces.size (), 3u);
  for (Spanner *piece : pieces)
    {
      SCM const crit = piece->get_system ()->self_cell ();
      std::vector<Grob *> want;
      for (Grob *g : grobs)
        if (Grob *r = substitute_grob (crit, g))
          want.push_back (r);
      Grob_array *got = unsmob<Grob_array> (piece->internal_get_object (sym));
      ASSERT_TRUE (got);
      EXPECT_TRUE (got->ordered ());
      EXPECT_GT (want.size (), 9u);
      EXPECT_EQ (got->array_reference (), want);
    }
}
