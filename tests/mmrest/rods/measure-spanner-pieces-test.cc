// Which sides of a measure spanner broken over three lines connect to
// another piece: the bounds are the break columns' line-break copies.
#include "breaking-fixture.hh"

#include "measure-spanner.hh"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST (Measure_spanner, pieces_over_three_lines)
{
  Breaking_fixture f ({true, false, true, false, true, false, true});
  Spanner *s = f.spanner (
    Breaking_fixture::definition ("TestMeasureSpanner", "Spanner", "",
                                  "measure-spanner-interface"),
    f.columns[0], f.columns[6]);
  f.process ();
  f.break_at ({0, 1, 2, 3});
  std::vector<Spanner *> const p = s->broken_intos ();
  ASSERT_EQ (p.size (), 3u);
  // The live pieces' connections.
  auto const connects = [&] {
    std::string out;
    for (Spanner *piece : p)
      if (piece->is_live ())
        out += (out.empty () ? "" : " ")
               + vo_scm_write_string (
                 Measure_spanner::calc_connect_to_neighbors (
                   piece->self_cell ()));
    return out;
  };
  // First, middle and last piece.
  EXPECT_EQ (connects (), "(#f . #t) (#t . #t) (#t . #f)");
  // A removed neighbour is no longer connected to.
  p[2]->suicide ();
  EXPECT_EQ (connects (), "(#f . #t) (#t . #f)");
  p[0]->suicide ();
  EXPECT_EQ (connects (), "()");
}
