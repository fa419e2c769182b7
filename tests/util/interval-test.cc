/*
 * Exercises closed intervals over double, int, size_t and Rational, and sets made of several
 * intervals. An interval counts as empty once its left end exceeds its right end, and the ends of
 * such an interval stay readable. The number type decides which values stand for the two infinite
 * ends, so the instances are checked separately. The set tests first pass their input through
 * interval_union, which sorts, merges and drops empty pieces, and then query the result with
 * complement, upper_bound and nearest_point.
 */
#include "interval-set.hh"
#include "interval.hh"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
TEST (Interval, default_is_empty)
{
  // The ends of an empty interval are neutral for minimum and maximum. Adding 3 gives min (inf, 3)
  // and max (-inf, 3), so the first point yields [3,3].
  Interval i;
  EXPECT_EQ (i.to_string (), "[empty]");
  EXPECT_EQ (i.length (), 0);
  EXPECT_TRUE (i.is_empty ());
  EXPECT_EQ (i[LEFT], HUGE_VAL);
  EXPECT_EQ (i[RIGHT], -HUGE_VAL);
  i.add_point (3);
  EXPECT_EQ (i[LEFT], 3);
  EXPECT_EQ (i[RIGHT], 3);
  EXPECT_EQ (i.to_string (), "[3.000000,3.000000]");
}

TEST (Interval, unite_and_intersect)
{
  Interval a (0, 2);
  a.unite (Interval ());
  EXPECT_EQ (a.to_string (), "[0.000000,2.000000]");
  // The left end becomes max (0, 3) and the right end min (2, 4). The crossed ends 3 and 2 are
  // kept, not reset to the infinities, and the length is 0 instead of -1.
  a.intersect (Interval (3, 4));
  EXPECT_EQ (a[LEFT], 3);
  EXPECT_EQ (a[RIGHT], 2);
  EXPECT_TRUE (a.is_empty ());
  EXPECT_EQ (a.length (), 0);
  EXPECT_EQ (a.to_string (), "[empty]");

  Interval full;
  full.set_full ();
  EXPECT_EQ (full[LEFT], -HUGE_VAL);
  EXPECT_EQ (full[RIGHT], HUGE_VAL);
}

TEST (Interval, points)
{
  Interval i (0, 2);
  EXPECT_EQ (i.distance (5), 3);
  EXPECT_EQ (i.distance (-1), 1);
  EXPECT_EQ (i.distance (1), 0);
  EXPECT_TRUE (i.contains (0));
  EXPECT_TRUE (i.contains (2));
  EXPECT_FALSE (i.contains (2.5));
  // NAN compares false with both ends, so no interval may claim it.
  EXPECT_FALSE (i.contains (NAN));
  EXPECT_EQ (i.center (), 1);
  EXPECT_EQ (i.length (), 2);
}

TEST (Interval, moves)
{
  Interval i (1, 2);
  i += 1;
  EXPECT_EQ (i.to_string (), "[2.000000,3.000000]");
  i -= 0.5;
  EXPECT_EQ (i.to_string (), "[1.500000,2.500000]");
  i.widen (1);
  EXPECT_EQ (i.to_string (), "[0.500000,3.500000]");
  i.negate ();
  EXPECT_EQ (i.to_string (), "[-3.500000,-0.500000]");
  // swap exchanges the raw ends and leaves them crossed, while negate flips the signs and the ends
  // together and so keeps their order.
  i.swap ();
  EXPECT_EQ (i[LEFT], -0.5);
  EXPECT_EQ (i[RIGHT], -3.5);
  EXPECT_TRUE (Interval::left_less (Interval (0, 9), Interval (1, 2)));
}

struct Compare_case
{
  Interval a, b;
  int result;
};

TEST (Interval, inclusion_order)
{
  // 1 means that a includes b, -1 the reverse, 0 that both are equal, and -2 that neither includes
  // the other. A shared end does not prevent inclusion: [0,4] includes [0,2].
  Compare_case const cases[] = {
    { Interval (0, 4), Interval (1, 2), 1 },  { Interval (1, 2), Interval (0, 4), -1 },
    { Interval (0, 2), Interval (1, 3), -2 }, { Interval (1, 3), Interval (1, 3), 0 },
    { Interval (0, 4), Interval (0, 2), 1 },
  };
  for (Compare_case const &c : cases)
    EXPECT_EQ (Interval__compare (c.a, c.b), c.result)
      << c.a.to_string () << " " << c.b.to_string ();
}

TEST (Interval, int_instance)
{
  // The midpoint is rounded toward zero: 5 / 2 gives 2 and -3 / 2 gives -1. Computing left +
  // length / 2 would give -3 + 1 = -2 for the second interval.
  EXPECT_EQ (Interval_t<int> (1, 4).center (), 2);
  EXPECT_EQ (Interval_t<int> (-3, 0).center (), -1);
  Interval_t<int> e;
  EXPECT_EQ (e[LEFT], INT_MAX);
  // The empty right end is the negated maximum, which is one above INT_MIN.
  EXPECT_EQ (e[RIGHT], -INT_MAX);
  EXPECT_EQ (e.to_string (), "[empty]");
  EXPECT_EQ (Interval_t<int> (-2, 5).to_string (), "[-2,5]");
  // The sum of the ends does not fit in an int.
  EXPECT_EQ (Interval_t<int> (INT_MAX - 2, INT_MAX).center (), INT_MAX - 1);
  EXPECT_EQ (Interval_t<int> (INT_MIN, INT_MIN + 2).center (), INT_MIN + 1);
  Interval_t<int> low (INT_MIN, 0);
  low.negate ();
  EXPECT_EQ (low[LEFT], 0);
  // The negation of INT_MIN is 2^31, one too large for an int, so the end stops at INT_MAX.
  EXPECT_EQ (low[RIGHT], INT_MAX);
  // Arithmetic on the extreme ends saturates.
  Interval_t<int> full;
  full.set_full ();
  EXPECT_EQ (full.length (), INT_MAX);
  e += 1;
  EXPECT_EQ (e[LEFT], INT_MAX);
  EXPECT_TRUE (e.is_empty ());
  full.widen (10);
  EXPECT_EQ (full[LEFT], INT_MIN);
  EXPECT_EQ (full[RIGHT], INT_MAX);
  // Subtracting -1 adds 1 to both ends. The left end can move, but the right end is already at its
  // limit, so the interval gets shorter by one.
  full -= -1;
  EXPECT_EQ (full[LEFT], INT_MIN + 1);
  EXPECT_EQ (full[RIGHT], INT_MAX);
  EXPECT_EQ (Interval_t<int> (0, 1).distance (INT_MIN), INT_MAX);
}

TEST (Interval, size_instance)
{
  Interval_t<size_t> e;
  EXPECT_EQ (e[LEFT], SIZE_MAX);
  // Negating SIZE_MAX wraps around to 1, so 1 takes the place that minus infinity has for double.
  EXPECT_EQ (e[RIGHT], 1u);
  e.set_full ();
  EXPECT_EQ (e[LEFT], 1u);
  EXPECT_EQ (e[RIGHT], SIZE_MAX);
  EXPECT_EQ (Interval_t<size_t> (SIZE_MAX - 2, SIZE_MAX).center (), SIZE_MAX - 1);
  EXPECT_EQ (Interval_t<size_t> (3, 10).length (), 7u);
  // A plain 3 - 10 would wrap to a huge unsigned number; the crossed ends have to be noticed
  // first.
  EXPECT_EQ (Interval_t<size_t> (10, 3).length (), 0u);
  EXPECT_EQ (Interval_t<size_t> (0, 18446744073709551615ul).to_string (),
             "[0,18446744073709551615]");
}

TEST (Interval, rational_instance)
{
  Interval_t<Rational> e;
  EXPECT_EQ (e.to_string (), "[empty]");
  EXPECT_EQ (e[LEFT].to_string (), "infinity");
  EXPECT_EQ (e[RIGHT].to_string (), "-infinity");
  Interval_t<Rational> i (Rational (1, 4), Rational (3, 4));
  EXPECT_EQ (i.to_string (), "[1/4,3/4]");
  EXPECT_EQ (i.center (), Rational (1, 2));
  EXPECT_EQ (i.length (), Rational (1, 2));
  e.add_point (Rational (1, 3));
  EXPECT_EQ (e.to_string (), "[1/3,1/3]");
  EXPECT_EQ (Interval__compare (i, e), 1);
}

// Joins the pieces without a separator, so that one comparison covers their number, order and
// ends.
std::string
text (Interval_set const &s)
{
  std::string t;
  for (Interval const &i : s.intervals_)
    t += i.to_string ();
  return t;
}

TEST (Interval_set, interval_union)
{
  // [0,1] and [1,2] share only the point 1, which is enough to merge them into [0,2]. [3,4] stays
  // separate, and [6,5] is empty and disappears.
  EXPECT_EQ (text (Interval_set::interval_union (
               { Interval (3, 4), Interval (0, 1), Interval (1, 2), Interval (6, 5) })),
             "[0.000000,2.000000][3.000000,4.000000]");
  EXPECT_EQ (text (Interval_set::interval_union ({ Interval (0, 5), Interval (1, 2) })),
             "[0.000000,5.000000]");
  EXPECT_TRUE (Interval_set::interval_union ({}).intervals_.empty ());
  // An empty interval that sorts first is dropped too.
  EXPECT_EQ (text (Interval_set::interval_union ({ Interval (0, 1), Interval (-1, -2) })),
             "[0.000000,1.000000]");
  EXPECT_TRUE (Interval_set::interval_union ({ Interval () }).intervals_.empty ());
}

TEST (Interval_set, complement)
{
  Interval_set s = Interval_set::interval_union ({ Interval (0, 1), Interval (2, 3) });
  // The gaps are closed as well, so a boundary such as 1 belongs both to the set and to its
  // complement.
  EXPECT_EQ (text (s.complement ()),
             "[-inf,0.000000][1.000000,2.000000][3.000000,inf]");
  EXPECT_EQ (text (Interval_set::interval_union ({ Interval (-HUGE_VAL, 0) }).complement ()),
             "[0.000000,inf]");
  EXPECT_EQ (text (Interval_set ().complement ()), "[-inf,inf]");
}

TEST (Interval_set, upper_bound)
{
  Interval_set s = Interval_set::interval_union ({ Interval (0, 1), Interval (4, 5) });
  // The result is the first interval whose left end is greater than the argument. For 0 that is
  // index 1, because the first left end equals 0; for 4 it is the end iterator. Only the interval
  // before it can contain the argument.
  EXPECT_EQ (s.upper_bound (-1) - s.intervals_.begin (), 0);
  EXPECT_EQ (s.upper_bound (0) - s.intervals_.begin (), 1);
  EXPECT_EQ (s.upper_bound (4) - s.intervals_.begin (), 2);
}

struct Nearest_case
{
  double x;
  Direction d;
  double result;
};

TEST (Interval_set, nearest_point)
{
  Interval_set s = Interval_set::interval_union ({ Interval (0, 1), Interval (4, 5) });
  // A point inside the set is returned as it is. From 2, in the gap between 1 and 4, UP gives 4,
  // DOWN gives 1 and CENTER the closer end; 2.5 is 1.5 away from both and goes to the lower one.
  // Without a point on the requested side the result is the infinity of that side.
  Nearest_case const cases[] = {
    { 0.5, UP, 0.5 }, { 0.5, DOWN, 0.5 }, { 0.5, CENTER, 0.5 }, { 2, UP, 4 },
    { 2, DOWN, 1 },   { 2, CENTER, 1 },   { 3, CENTER, 4 },     { 2.5, CENTER, 1 },
    { -1, DOWN, -HUGE_VAL }, { 7, UP, HUGE_VAL }, { 5, UP, 5 },  { 4, DOWN, 4 },
  };
  for (Nearest_case const &c : cases)
    EXPECT_EQ (s.nearest_point (c.x, c.d), c.result) << c.x << " " << c.d;
  EXPECT_EQ (Interval_set ().nearest_point (3, CENTER), -HUGE_VAL);
}

TEST (Interval, round_halfway_up)
{
  // Halves go toward plus infinity, so -2.5 becomes -2, where std::round would give -3.
  struct
  {
    double x, result;
  } const cases[] = { { 2.5, 3 }, { 2.4999, 2 }, { -2.5, -2 }, { -2.6, -3 }, { 0, 0 } };
  for (auto const &c : cases)
    EXPECT_EQ (round_halfway_up (c.x), c.result) << c.x;
}

TEST (Drul_array, indexed_by_direction)
{
  Drul_array<int> d (1, 2);
  EXPECT_EQ (d[LEFT], 1);
  EXPECT_EQ (d[DOWN], 1);
  EXPECT_EQ (d[RIGHT], 2);
  EXPECT_EQ (d[UP], 2);
  // -RIGHT equals LEFT, so this writes the front element, the one that DOWN also selects.
  d[-RIGHT] = 5;
  EXPECT_EQ (d.front (), 5);
  EXPECT_EQ (d.back (), 2);
}
} // namespace
