#include "spring.hh"

#include "simple-spacer.hh"
#include "warn.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr double inf = std::numeric_limits<double>::infinity ();

std::string
pe (char const *text)
{
  return std::string ("programming error: ") + text
         + "\ncontinuing, cross fingers\n";
}

void
expect_spring (Spring const &s, double d, double m, double stretch,
               double compress, double block)
{
  EXPECT_DOUBLE_EQ (s.distance (), d);
  EXPECT_DOUBLE_EQ (s.min_distance (), m);
  EXPECT_DOUBLE_EQ (s.inverse_stretch_strength (), stretch);
  EXPECT_DOUBLE_EQ (s.inverse_compress_strength (), compress);
  EXPECT_DOUBLE_EQ (s.blocking_force (), block);
}
} // namespace

TEST (Spring, StrengthsBlockingAndLength)
{
  expect_spring (Spring (), 1, 1, 1, 1, 0);

  Spring const a (3, 1);
  expect_spring (a, 3, 1, 3, 2, -1);
  EXPECT_DOUBLE_EQ (a.length (-5), 1);
  EXPECT_DOUBLE_EQ (a.length (0), 3);
  EXPECT_DOUBLE_EQ (a.length (1), 6);

  // Minimum above the ideal length: it must be stretched to 2.
  Spring const b (1, 2);
  expect_spring (b, 1, 2, 1, 0, 1);
  EXPECT_DOUBLE_EQ (b.length (0), 2);

  // A relevant strength of 0 blocks at force 0.
  Spring c (2, 1);
  c.set_inverse_compress_strength (0);
  EXPECT_EQ (c.blocking_force (), 0);
  EXPECT_DOUBLE_EQ (c.length (-3), 2);

  Spring d (3, 1);
  d.set_blocking_force (-0.5);
  EXPECT_DOUBLE_EQ (d.min_distance (), 2);
  EXPECT_DOUBLE_EQ (d.blocking_force (), -0.5);
  EXPECT_DOUBLE_EQ (d.length (-0.7), 2);
  EXPECT_DOUBLE_EQ (d.length (-0.5), 2);

  Spring e (3, 1);
  e.ensure_min_distance (0.5);
  EXPECT_DOUBLE_EQ (e.min_distance (), 1);
  e.ensure_min_distance (2);
  expect_spring (e, 3, 2, 3, 2, -0.5);
}

TEST (Spring, InsaneValuesAreRefused)
{
  double const nan = std::nan ("");
  struct Case
  {
    void (*change) (Spring &, double);
    double value;
    char const *message;
  } const cases[] = {
    {[] (Spring &s, double v) { s.set_distance (v); }, -1,
     "insane spring distance requested, ignoring it"},
    {[] (Spring &s, double v) { s.set_distance (v); }, inf,
     "insane spring distance requested, ignoring it"},
    {[] (Spring &s, double v) { s.set_min_distance (v); }, nan,
     "insane spring min_distance requested, ignoring it"},
    {[] (Spring &s, double v) { s.set_inverse_stretch_strength (v); }, -2,
     "insane spring constant"},
    {[] (Spring &s, double v) { s.set_inverse_compress_strength (v); }, inf,
     "insane spring constant"},
    {[] (Spring &s, double v) { s.set_blocking_force (v); }, -inf,
     "insane blocking force"},
    {[] (Spring &s, double v) { s.set_blocking_force (v); }, nan,
     "insane blocking force"},
  };
  for (Case const &c : cases)
    {
      SCOPED_TRACE (c.message);
      Spring s (3, 1);
      Log_capture capture;
      c.change (s, c.value);
      EXPECT_EQ (capture.text (), pe (c.message));
      expect_spring (s, 3, 1, 3, 2, -1);
    }

  Spring s (3, 1);
  Log_capture capture;
  EXPECT_DOUBLE_EQ (s.length (inf), 3);
  EXPECT_EQ (capture.text (), pe ("cruelty to springs"));
}

TEST (Spring, ScalingAndMerging)
{
  Spring a (3, 1);
  a *= 0.2;
  expect_spring (a, 1, 1, 0.6, 0, 0);

  Spring b (3, 1);
  b *= 2;
  expect_spring (b, 6, 1, 6, 5, -1);

  Spring const m = merge_springs ({Spring (2, 1), Spring (4, 1.5)});
  EXPECT_DOUBLE_EQ (m.min_distance (), 1.5);
  EXPECT_DOUBLE_EQ (m.distance (), 3);
  EXPECT_DOUBLE_EQ (m.inverse_stretch_strength (), 3);
  // Harmonic mean of 1 and 2.5.
  EXPECT_DOUBLE_EQ (m.inverse_compress_strength (), 2 / (1 + 1 / 2.5));

  // Close distances give way to the minimum plus 0.3.
  Spring const n = merge_springs ({Spring (1, 1), Spring (1, 1)});
  EXPECT_DOUBLE_EQ (n.distance (), 1.3);
  EXPECT_DOUBLE_EQ (n.inverse_compress_strength (), 0);
}

namespace
{
Spring
half_spring ()
{
  // Inverse stretch 1, inverse compress 0.5, blocking force -1.
  return Spring (1, 0.5);
}
} // namespace

TEST (Simple_spacer, Solving)
{
  struct Case
  {
    double length;
    bool ragged;
    double force;
    bool fits;
    double middle, end;
  } const cases[] = {
    {3, false, 0.5, true, 1.5, 3},
    {1.5, false, -0.5, true, 0.75, 1.5},
    // The exact hit of the minimum counts as blocked.
    {1, false, -1, false, 0.5, 1},
    {0.5, false, -1, false, 0.5, 1},
    {2, false, 0, true, 1, 2},
    // Ragged: stretched lines are set at their natural width.
    {3, true, 0.5, true, 1, 2},
    {1.5, true, -0.5, false, 0.75, 1.5},
  };
  for (Case const &c : cases)
    {
      SCOPED_TRACE (c.length);
      SCOPED_TRACE (c.ragged);
      Simple_spacer sp;
      sp.add_spring (half_spring ());
      sp.add_spring (half_spring ());
      Log_capture capture;
      sp.solve (c.length, c.ragged);
      EXPECT_EQ (capture.text (), "");
      EXPECT_DOUBLE_EQ (sp.force (), c.force);
      EXPECT_EQ (sp.fits (), c.fits);
      std::vector<double> const p = sp.spring_positions ();
      ASSERT_EQ (p.size (), 3u);
      EXPECT_EQ (p[0], 0);
      EXPECT_DOUBLE_EQ (p[1], c.middle);
      EXPECT_DOUBLE_EQ (p[2], c.end);
    }
}

TEST (Simple_spacer, OrderGivenForCompressing)
{
  // Blocking forces -1, -3 and -1: compressing to 6.5 blocks the first
  // and the last at -1 and leaves the middle to give way alone.
  auto spacer = [] {
    Simple_spacer sp;
    sp.add_spring (Spring (3, 2));
    Spring wide (5, 2);
    wide.set_inverse_compress_strength (1);
    sp.add_spring (wide);
    sp.add_spring (Spring (2, 1));
    return sp;
  };
  // Only the springs' own order (ties first to last) is taken; any other
  // list is sorted afresh.
  std::vector<std::vector<std::uint32_t>> const orders = {
    {0, 2, 1}, {2, 0, 1}, {1, 0, 2}, {0, 2}, {0, 2, 2}, {0, 2, 7},
  };
  Simple_spacer plain = spacer ();
  plain.solve (6.5, false);
  EXPECT_DOUBLE_EQ (plain.force (), -1.5);
  EXPECT_TRUE (plain.fits ());
  for (auto const &order : orders)
    {
      SCOPED_TRACE (testing::PrintToString (order));
      Simple_spacer sp = spacer ();
      sp.solve (6.5, false, &order);
      EXPECT_EQ (sp.force (), plain.force ());
      EXPECT_EQ (sp.fits (), plain.fits ());
      EXPECT_EQ (sp.spring_positions (), plain.spring_positions ());
    }
}

TEST (Simple_spacer, PenaltiesAndRanges)
{
  Simple_spacer sp;
  sp.add_spring (half_spring ());
  sp.add_spring (half_spring ());
  EXPECT_EQ (sp.range_stiffness (1, 1, true), inf);
  EXPECT_DOUBLE_EQ (sp.range_stiffness (0, 2, false), 1);
  EXPECT_DOUBLE_EQ (sp.range_ideal_len (0, 2), 2);
  EXPECT_EQ (sp.range_ideal_len (1, 1), 0);
  sp.set_force (-1);
  EXPECT_DOUBLE_EQ (sp.force_penalty (false), -3);
  sp.set_force (0.5);
  EXPECT_DOUBLE_EQ (sp.force_penalty (false), 0.5);
  sp.solve (1.5, true);
  EXPECT_EQ (sp.force_penalty (true), 0);
  sp.solve (2.5, true);
  EXPECT_DOUBLE_EQ (sp.force_penalty (true), 0.5);
}

TEST (Simple_spacer, NoSprings)
{
  Simple_spacer wide;
  wide.solve (1, false);
  EXPECT_TRUE (wide.fits ());
  EXPECT_DOUBLE_EQ (wide.force (), 1e6);
  Simple_spacer narrow;
  narrow.set_force (1);
  narrow.solve (-1, false);
  EXPECT_FALSE (narrow.fits ());
  EXPECT_EQ (narrow.spring_positions (), std::vector<double> {0});
}

TEST (Simple_spacer, Rods)
{
  // A rod raises the blocking force of the springs it spans.
  Simple_spacer sp;
  sp.add_spring (half_spring ());
  sp.add_spring (half_spring ());
  sp.add_rod (0, 2, 2.5);
  EXPECT_NEAR (sp.force (), 0.25, 1e-6);
  sp.solve (1, false);
  EXPECT_FALSE (sp.fits ());
  EXPECT_GE (sp.spring_positions ()[2], 2.5 - 1e-6);

  // Springs held at their minimum: the search walks the force down
  // and keeps the range long enough.
  Simple_spacer held;
  Spring soft = half_spring ();
  soft.set_inverse_compress_strength (0.25);
  Spring weak = half_spring ();
  weak.set_inverse_compress_strength (1);
  held.add_spring (soft);
  held.add_spring (weak);
  held.add_rod (0, 2, 1.2);
  EXPECT_EQ (held.force (), 0);
  double const len = held.range_len (0, 2, -10);
  EXPECT_GE (len, 1.2 - 1e-6);
  EXPECT_LE (len, 1.2 + 1e-5);

  // Springs that cannot stretch get longer ideal distances instead,
  // in proportion, or in equal shares when they are all 0.
  struct Case
  {
    double d1, d2, first, second;
  } const cases[] = {{1, 3, 1.5, 4.5}, {0, 0, 3, 3}};
  for (Case const &c : cases)
    {
      Simple_spacer rigid;
      for (double d : {c.d1, c.d2})
        {
          Spring s (d, 0);
          s.set_inverse_stretch_strength (0);
          rigid.add_spring (s);
        }
      rigid.add_rod (0, 2, 6);
      EXPECT_EQ (rigid.force (), 0);
      EXPECT_DOUBLE_EQ (rigid.range_ideal_len (0, 1), c.first);
      EXPECT_DOUBLE_EQ (rigid.range_ideal_len (1, 2), c.second);
    }

  // Empty ranges and weird distances change nothing.
  Simple_spacer same;
  same.add_spring (half_spring ());
  same.add_rod (1, 1, 2);
  same.add_rod (1, 0, 2);
  Log_capture capture;
  same.add_rod (0, 1, inf);
  same.add_rod (0, 1, std::nan (""));
  EXPECT_EQ (capture.text (), pe ("ignoring weird minimum distance")
                                + pe ("ignoring weird minimum distance"));
  EXPECT_EQ (same.force (), 0);
  EXPECT_DOUBLE_EQ (same.range_ideal_len (0, 1), 1);
}

namespace
{
// A rod folded in as the rules read, walking every range: whether it
// binds, the force it finds and what it does to the springs.
struct Literal_chain
{
  std::vector<Spring> springs;
  double force = 0.0;
  // The most steps a walk took.
  long longest_walk = 0;

  double range_len (int l, int r, double f) const
  {
    double d = 0.0;
    for (int i = l; i < r; i++)
      d += springs[i].length (f);
    return d;
  }

  // The rod force, walked down from the linear estimate.
  double walk (int l, int r, double dist, double ideal, double k)
  {
    double f = k * (dist - ideal);
    double len = range_len (l, r, f);
    long steps = 0;
    if (len - dist > 1e-6)
      for (double step = (len - dist) / (r - l); step > 1e-6; steps++)
        {
          double const trial = f - step;
          double const trial_len = range_len (l, r, trial);
          if (trial_len >= dist)
            {
              f = trial;
              if (len - trial_len <= 1e-6)
                break;
              len = trial_len;
            }
          else
            step /= 2;
        }
    longest_walk = std::max (longest_walk, steps);
    return f;
  }

  void add_rod (int l, int r, double dist)
  {
    if (l >= r)
      return;
    double ideal = 0.0, stretch = 0.0, compress = 0.0, least = inf;
    for (int i = l; i < r; i++)
      {
        ideal += springs[i].distance ();
        stretch += springs[i].inverse_stretch_strength ();
        compress += springs[i].inverse_compress_strength ();
        least = std::min (least, springs[i].blocking_force ());
      }
    double const den = dist > ideal ? stretch : compress;
    double const k = den == 0.0 ? inf : 1.0 / den;
    if (!std::isinf (k) && !(k * (dist - ideal) > force)
        && !(k * (dist - ideal) > least))
      return;
    if (std::isinf (k))
      {
        // Springs that cannot give way are lengthened only to stretch.
        ASSERT_FALSE (dist > ideal);
        return;
      }
    double const f = walk (l, r, dist, ideal, k);
    force = std::max (force, f);
    for (int i = l; i < r; i++)
      springs[i].set_blocking_force (std::max (f, springs[i].blocking_force ()));
  }
};

// The spacer's force and springs are bit for bit the literal chain's.
void
expect_same_chain (Simple_spacer const &sp, Literal_chain const &ref,
                   int round)
{
  EXPECT_EQ (sp.force (), ref.force) << "round " << round;
  for (std::size_t i = 0; i < ref.springs.size (); i++)
    {
      EXPECT_EQ (sp.spring (i).min_distance (), ref.springs[i].min_distance ())
        << "round " << round << " spring " << i;
      EXPECT_EQ (sp.spring (i).blocking_force (),
                 ref.springs[i].blocking_force ())
        << "round " << round << " spring " << i;
    }
}
} // namespace

// Long rods that bind but find a force below their springs' blocking
// forces (a column kept inside a long line) are folded in without
// walking the force: the springs must come out bit for bit as the walk
// leaves them.
TEST (Simple_spacer, RodsFoldedAsTheWalkFoldsThem)
{
  std::mt19937 rng (12);
  auto uniform = [&] (double lo, double hi) {
    return std::uniform_real_distribution<double> (lo, hi) (rng);
  };
  for (int round = 0; round < 40; round++)
    {
      int const n = 20 + int (rng () % 80);
      Simple_spacer sp;
      Literal_chain ref;
      for (int i = 0; i < n; i++)
        {
          Spring s (uniform (1, 5), round % 2 ? 0 : uniform (0, 0.5));
          s.set_inverse_compress_strength (uniform (0.5, 6));
          sp.add_spring (s);
          ref.springs.push_back (s);
          ref.force = std::max (ref.force, s.blocking_force ());
        }
      for (int k = 0; k < n; k++)
        {
          auto both = [&] (int l, int r, double dist) {
            sp.add_rod (l, r, dist);
            ref.add_rod (l, r, dist);
          };
          if (k + 1 < n)
            both (k, k + 1 + int (rng () % 2 ? 0 : std::min (2, n - k - 1)),
                  uniform (0.5, 4));
          if (k)
            {
              both (k, n, uniform (0.2, 2));
              both (0, k, uniform (0.2, 1));
            }
        }
      expect_same_chain (sp, ref, round);
    }
}

// Long walks of the rod force (stiff springs beside springs held at
// their minimum, ranges that stretch, springs that cannot compress or
// stretch at all) end where the walk over every spring ends, bit for bit.
TEST (Simple_spacer, LongWalksLandWhereTheLiteralWalkLands)
{
  std::mt19937 rng (51);
  auto uniform = [&] (double lo, double hi) {
    return std::uniform_real_distribution<double> (lo, hi) (rng);
  };
  long longest = 0;
  for (int round = 0; round < 60; round++)
    {
      int const n = 16 + int (rng () % 60);
      Simple_spacer sp;
      Literal_chain ref;
      for (int i = 0; i < n; i++)
        {
          double const d = uniform (0.5, 4);
          int const kind = int (rng () % 5);
          // Stiff, soft, rigid when compressed, shorter than its
          // minimum, or default.
          Spring s (d, kind == 3 ? d + uniform (0, 2) : d - uniform (0, d));
          if (kind == 0)
            s.set_inverse_compress_strength (uniform (1e-5, 1e-3));
          if (kind == 1)
            s.set_inverse_compress_strength (uniform (1, 10));
          if (kind == 2)
            {
              s.set_inverse_compress_strength (0);
              s.set_inverse_stretch_strength (uniform (1e-3, 1));
            }
          if (round % 4 == 1)
            s.set_inverse_stretch_strength (uniform (1e-4, 2));
          sp.add_spring (s);
          ref.springs.push_back (s);
          ref.force = std::max (ref.force, s.blocking_force ());
        }
      for (int k = 0; k < 3 * n; k++)
        {
          int const l = int (rng () % std::uint32_t (n));
          int const r
            = std::min (n, l + 1 + int (rng () % std::uint32_t (n)));
          double ideal = 0.0;
          for (int i = l; i < r; i++)
            ideal += ref.springs[i].distance ();
          double const dist = ideal * uniform (0.3, 1.3);
          // The force itself, which the springs show only where it
          // exceeds their blocking forces.
          double const stiffness = sp.range_stiffness (l, r, dist > ideal);
          if (!std::isinf (stiffness))
            {
              EXPECT_EQ (sp.heuristic_rod_force (l, r, dist),
                         ref.walk (l, r, dist, sp.range_ideal_len (l, r),
                                   stiffness))
                << "round " << round << " rod " << l << " " << r;
            }
          sp.add_rod (l, r, dist);
          ref.add_rod (l, r, dist);
        }
      expect_same_chain (sp, ref, round);
      for (int i = 0; i < n; i++)
        {
          EXPECT_EQ (sp.spring (i).distance (), ref.springs[i].distance ())
            << "round " << round << " spring " << i;
        }
      longest = std::max (longest, ref.longest_walk);
    }
  // Walks long enough that the spacer models the range's length.
  EXPECT_GT (longest, 1000);
}

// The states the spacer keeps of the ranges from its first spring and to
// its last one must follow every spring a rod changes and every spring
// added, on a spacer that is cleared and used again: rods over any
// range, compressing and stretching, interleaved with new springs.
TEST (Simple_spacer, RangeStatesFollowRodsAndNewSprings)
{
  std::mt19937 rng (49);
  auto uniform = [&] (double lo, double hi) {
    return std::uniform_real_distribution<double> (lo, hi) (rng);
  };
  Simple_spacer sp;
  for (int round = 0; round < 40; round++)
    {
      sp.clear ();
      Literal_chain ref;
      int n = 0;
      for (int chunk = 0; chunk < 4; chunk++)
        {
          for (int i = int (rng () % 30); i >= 0; i--, n++)
            {
              Spring s (uniform (1, 5), round % 3 ? uniform (0, 0.8) : 0.0);
              s.set_inverse_compress_strength (uniform (0.5, 6));
              sp.add_spring (s);
              ref.springs.push_back (s);
              ref.force = std::max (ref.force, s.blocking_force ());
            }
          for (int rod = 0; rod < 3 * n; rod++)
            {
              int l = int (rng () % n);
              int r = l + 1 + int (rng () % (n - l));
              switch (rng () % 4)
                {
                case 0:
                  l = 0;
                  break;
                case 1:
                  r = n;
                  break;
                default:
                  break;
                }
              // Mostly short of the range's length, now and then past it.
              double const dist
                = (r - l) * (rng () % 8 ? uniform (0.05, 1.5) : uniform (3, 6));
              sp.add_rod (l, r, dist);
              ref.add_rod (l, r, dist);
            }
        }
      expect_same_chain (sp, ref, round);
    }
}
