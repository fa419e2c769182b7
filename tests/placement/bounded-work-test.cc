// The shortcuts that keep placement on a long line from growing
// quadratically give the results of the whole walk: random fixtures
// compared both ways.

#include "placement-fixture.hh"

#include "axis-group-interface.hh"
#include "skyline-pair.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
// A long outline of N random boxes (or sloped segments) over [0, WIDTH].
Skyline
random_outline (std::mt19937 &rng, int n, double x0, double width,
                Direction d, bool sloped)
{
  // Only left ends are drawn from this range. With lengths up to 3, an outline can reach almost 3
  // beyond x0 + width.
  std::uniform_real_distribution<double> pos (x0, x0 + width);
  std::uniform_real_distribution<double> len (0.05, 3);
  std::uniform_real_distribution<double> h (-5, 5);
  if (!sloped)
    {
      std::vector<Box> boxes;
      for (int i = 0; i < n; i++)
        {
          // Both edges of a box are built from the same x and y, and len is at least 0.05, so no
          // box is empty or inverted.
          double const x = pos (rng);
          double const y = h (rng);
          boxes.push_back (box (x, x + len (rng), y, y + len (rng)));
        }
      return Skyline (boxes, X, d);
    }
  std::vector<Drul_array<Offset>> segments;
  for (int i = 0; i < n; i++)
    {
      double const x = pos (rng);
      // Each end draws its own height, so segments rise or fall at random, while the positive
      // length keeps the left end first.
      segments.push_back (
        Drul_array<Offset> (Offset (x, h (rng)), Offset (x + len (rng), h (rng))));
    }
  return Skyline (segments, X, d);
}

double
whole_walk (Skyline const &a, Skyline const &b, double pad)
{
  // internal_distance is called directly to get the reference value that distance has to match. It
  // needs somewhere to put the touching point, which is dropped here.
  double touch;
  return a.internal_distance (b, pad, &touch);
}
} // namespace

TEST (Bounded_work, narrow_against_wide_distance)
{
  // A fixed seed repeats the same sequence on each run, so a failure reported with its k can be
  // reproduced.
  std::mt19937 rng (7);
  // Narrow outlines may start outside the wide one. One that starts at -10 ends by -4 at the
  // latest (3 of width, 3 of length), clear of the wide outline, whose left ends begin at 0.
  std::uniform_real_distribution<double> where (-10, 110);
  int compared = 0;
  for (bool sloped : {false, true})
    for (double pad : {0.0, 0.3, 2.0})
      for (int k = 0; k < 40; k++)
        {
          Skyline const wide = random_outline (rng, 400, 0, 100, UP, sloped);
          // The narrow outline has 1 to 4 pieces; k = 6 gives 3.
          Skyline const narrow
            = random_outline (rng, 1 + k % 4, where (rng), 3, DOWN, sloped);
          // Both orders are tried, so that the short outline is once the object and once the
          // argument.
          for (bool narrow_first : {false, true})
            {
              Skyline const &a = narrow_first ? narrow : wide;
              Skyline const &b = narrow_first ? wide : narrow;
              double const got = a.distance (b, pad);
              double const want = whole_walk (a, b, pad);
              // Infinities are compared exactly, because the difference of two equal infinities is
              // NaN and fits no tolerance. Boxes must also agree to the last bit; only sloped
              // segments are allowed rounding.
              if (std::isinf (want))
                EXPECT_EQ (got, want);
              else if (sloped)
                EXPECT_NEAR (got, want, 1e-9) << k;
              else
                EXPECT_EQ (got, want) << k;
              compared++;
            }
        }
  // 2 shapes, 3 paddings, 40 rounds and 2 orders make 480, which shows that no combination was
  // skipped.
  EXPECT_EQ (compared, 480);
  // Empty narrow outlines: nothing to clear.
  Skyline const wide = random_outline (rng, 400, 0, 100, UP, false);
  // An empty outline gives minus infinity on either side of the call, whatever the padding of 1
  // would add.
  EXPECT_EQ (wide.distance (Skyline (DOWN), 1), -INFINITY);
  EXPECT_EQ (Skyline (DOWN).distance (wide, 1), -INFINITY);
}

TEST (Bounded_work, outside_staff_placement_unchanged)
{
  // A staff with a long outline and many outside-staff boxes of random
  // places, sizes, priorities and paddings, placed both ways.
  for (char const *directive :
       {"left-to-right-polite", "left-to-right-greedy", "right-to-left-polite"})
    {
      std::vector<std::vector<double>> offsets;
      std::vector<std::vector<Offset>> outlines;
      // Index 0 of offsets and outlines holds the run with the flag on, index 1 the run with it
      // off.
      for (bool all : {true, false})
        {
          // The generator is seeded inside the loop so that both runs draw the same boxes and
          // properties. Seeded once outside, the second run would build another staff and the
          // comparison would mean nothing.
          std::mt19937 rng (11);
          std::uniform_real_distribution<double> pos (0, 200);
          std::uniform_real_distribution<double> len (0.2, 4);
          std::uniform_int_distribution<int> prio (1, 3);
          std::uniform_int_distribution<int> side (0, 1);
          std::uniform_real_distribution<double> pad (0, 1);
          Vertical_fixture f ({false});
          Spanner *s = f.staff ();
          set_property (s, "outside-staff-placement-directive",
                        scm_from_utf8_symbol (directive));
          for (int i = 0; i < 150; i++)
            {
              double const x = pos (rng);
              f.box_item (s, nullptr, box (x, x + len (rng), -2, 2 + len (rng)));
            }
          std::vector<Item *> objs;
          for (int i = 0; i < 120; i++)
            {
              double const x = pos (rng);
              char extra[200];
              snprintf (extra, sizeof extra,
                        "(direction . %d) (outside-staff-priority . %d)"
                        " (outside-staff-padding . %.3f)"
                        " (outside-staff-horizontal-padding . %.3f)",
                        side (rng) ? 1 : -1, prio (rng), pad (rng), pad (rng));
              objs.push_back (f.box_item (s, nullptr,
                                          box (x, x + len (rng), 0, len (rng)),
                                          extra));
            }
          // The flag has to be set before vertical-skylines is read, since that read is the only
          // step done under it.
          outside_staff_measure_all = all;
          Skyline_pair const *outline
            = unsmob<Skyline_pair> (get_property (s, "vertical-skylines"));
          // The flag is a global, so it is cleared before ASSERT_TRUE, which returns from the test
          // on failure and would otherwise leave it on for later tests.
          outside_staff_measure_all = false;
          ASSERT_TRUE (outline);
          std::vector<Offset> points = (*outline)[UP].to_points (X);
          std::vector<Offset> const down = (*outline)[DOWN].to_points (X);
          points.insert (points.end (), down.begin (), down.end ());
          outlines.push_back (points);
          std::vector<double> ys;
          for (Item *o : objs)
            ys.push_back (Vertical_fixture::y_of (o, s));
          offsets.push_back (ys);
        }
      EXPECT_EQ (offsets[0], offsets[1]) << directive;
      // The loop below indexes both lists by the length of the first, so a difference in length
      // has to end the test here.
      ASSERT_EQ (outlines[0].size (), outlines[1].size ()) << directive;
      for (vsize k = 0; k < outlines[0].size (); k++)
        for (Axis a : {X, Y})
          EXPECT_EQ (outlines[0][k][a], outlines[1][k][a]) << directive << k;
    }
}
