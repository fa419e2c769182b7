// The staff lines of broken pieces: an end with a neighbour piece on its
// side stops at its bound, whatever stands in the bound's column.

#include "breaking-fixture.hh"
#include "context-test.hh"
#include "scheme-test.hh"

#include "item.hh"
#include "paper-column.hh"
#include "spanner.hh"
#include "staff-symbol.hh"
#include "stencil.hh"
#include "system.hh"

namespace
{
// The horizontal extent of the one line that the piece draws.
Interval
drawn (Spanner *piece)
{
  SCM s = Staff_symbol::print (piece->self_cell ());
  Stencil *st = unsmob<Stencil> (s);
  return st ? st->extent (X) : Interval ();
}

class Staff_symbol_breaking : public Context_test
{
};
} // namespace

TEST_F (Staff_symbol_breaking, ends_at_broken_neighbours)
{
  Breaking_fixture f ({true, true, true});
  // Clef-like items two wide in the last two columns; the staff ends at
  // items named clef.
  for (int c : {1, 2})
    f.item (Breaking_fixture::definition (
              "TestClef", "Item",
              "(break-align-symbol . clef) (X-extent . (0 . 2))"),
            f.columns[c]);
  Spanner *staff = f.spanner (
    Breaking_fixture::definition ("TestStaff", "Spanner",
                                  "(line-count . 1)"
                                  " (break-align-symbols . (clef))",
                                  "staff-symbol-interface"),
    f.columns[0], f.columns[2]);
  f.process ();
  f.break_at ({0, 1, 2});
  ASSERT_EQ (staff->broken_intos ().size (), 2u);
  Spanner *first = staff->broken_intos ()[0];
  Item *end = first->get_bound (RIGHT);
  ASSERT_TRUE (end && end->break_status_dir () == LEFT);
  double const t = Staff_symbol::get_line_thickness (first);
  auto own = [] (Grob *g, Spanner *piece) {
    Grob *common = g->common_refpoint (piece, X);
    return g->relative_coordinate (common, X)
           - piece->relative_coordinate (common, X);
  };
  // The first piece has a neighbour on the right: its bound's place, not
  // the clef's right end.
  EXPECT_NEAR (drawn (first)[RIGHT], own (end, first) - t / 2, 1e-9);
  // The last piece has none: the clef's right end.
  Spanner *last = staff->broken_intos ()[1];
  Item *last_end = last->get_bound (RIGHT);
  ASSERT_TRUE (last_end);
  EXPECT_NEAR (drawn (last)[RIGHT], own (last_end, last) + 2 - t / 2, 1e-9);
}
