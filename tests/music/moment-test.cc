/*
 * Checks moments, which pair a main time with a grace time, through their text, ordering,
 * arithmetic and use in intervals. The two parts are compared in order and mostly computed
 * separately, so the expected strings show both.
 */
#include "moment.hh"

#include <gtest/gtest.h>

TEST (Moment, text_and_truth)
{
  // The grace part follows a G and is left out when zero. A moment is true if either part is
  // nonzero, so grace time alone is enough.
  struct Case
  {
    Moment m;
    char const *text;
    bool truth;
  } const cases[] = {
    { Moment (), "0", false },
    { Moment (Rational (3, 4)), "3/4", true },
    { Moment (Rational (1, 4), Rational (-1, 8)), "1/4G-1/8", true },
    { Moment (0, Rational (1, 16)), "0G1/16", true },
    { Moment (0, Rational (-1, 8)), "0G-1/8", true },
    { Interval_t<Moment>::infinity (), "infinity", true },
    { -Interval_t<Moment>::infinity (), "-infinity", true },
  };
  for (auto const &c : cases)
    {
      EXPECT_EQ (c.m.to_string (), c.text);
      EXPECT_EQ (c.m.to_bool (), c.truth) << c.text;
    }
}

TEST (Moment, order_grace_after_main)
{
  // The main part decides first, so 1/2 with grace -1 still comes after 1/4 with grace 1/16.
  Moment const seq[] = {
    Moment (Rational (1, 4), Rational (-1, 8)),
    Moment (Rational (1, 4)),
    Moment (Rational (1, 4), Rational (1, 16)),
    Moment (Rational (1, 2), Rational (-1)),
  };
  for (size_t i = 0; i + 1 < std::size (seq); i++)
    {
      EXPECT_LT (seq[i], seq[i + 1]) << i;
      EXPECT_GT (compare (seq[i + 1], seq[i]), 0);
    }
  EXPECT_EQ (Moment::compare (seq[2], seq[2]), 0);
}

TEST (Moment, arithmetic_keeps_parts_apart)
{
  Moment const a (Rational (1, 4), Rational (-1, 8));
  EXPECT_EQ ((a * Rational (2)).to_string (), "1/2G-1/4");
  EXPECT_EQ ((a + Moment (Rational (1, 2), Rational (1, 8))).to_string (), "3/4");
  EXPECT_EQ ((a - a).to_string (), "0");
  // Dividing by zero, or taking the remainder by it, gives a zero moment.
  EXPECT_EQ ((a / Rational (0)).to_string (), "0");
  EXPECT_EQ ((a % Rational (0)).to_string (), "0");
  // The remainder works on the main part only: 7/4 leaves 1/4 and the grace 3/8 stays.
  EXPECT_EQ ((Moment (Rational (7, 4), Rational (3, 8)) % Rational (1, 2)).to_string (),
             "1/4G3/8");
  EXPECT_EQ (Moment (Rational (-3, 4)).num (), -3);
  EXPECT_EQ (Moment (Rational (-3, 4)).den (), 4);
}

TEST (Moment, interval)
{
  Interval_t<Moment> empty;
  EXPECT_TRUE (empty.is_empty ());
  EXPECT_EQ (empty.to_string (), "[empty]");
  // The first point added to an empty interval becomes both of its ends.
  empty.add_point (Moment (Rational (1, 4)));
  EXPECT_EQ (empty.to_string (), "[1/4,1/4]");
  Interval_t<Moment> span (Moment (Rational (1, 4)), Moment (Rational (3, 4), Rational (1, 8)));
  // Halving applies to both parts: main (1/4 + 3/4) / 2 = 1/2, grace 1/8 / 2 = 1/16.
  EXPECT_EQ (span.center ().to_string (), "1/2G1/16");
  EXPECT_EQ (span.length ().to_string (), "1/2G1/8");
}
