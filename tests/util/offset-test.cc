/*
 * Checks plane vectors: their length, direction, angle, complex product and text form. Many
 * comparisons are exact, because axes and diagonals have to come out without rounding noise.
 * offset_directed turns an angle into a unit vector and angle_degrees turns it back, so a loop
 * over many angles tests each against the other.
 */
#include "offset.hh"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
TEST (Offset, length_and_direction)
{
  EXPECT_EQ (Offset (3, 4).length (), 5);
  // An infinite component outweighs a finite one, so the direction falls on an axis; two infinite
  // ones give a diagonal. The zero vector stays zero instead of becoming NaN. The row for (3, 4)
  // multiplies by 1 / 5.0, because 3 / 5.0 may round differently and the comparison is exact.
  struct
  {
    Offset o, dir;
  } const cases[] = {
    { Offset (0, 0), Offset (0, 0) },
    { Offset (HUGE_VAL, 7), Offset (1, 0) },
    { Offset (-HUGE_VAL, 7), Offset (-1, 0) },
    { Offset (2, -HUGE_VAL), Offset (0, -1) },
    { Offset (2, HUGE_VAL), Offset (0, 1) },
    { Offset (3, 4), Offset (3 * (1 / 5.0), 4 * (1 / 5.0)) },
    { Offset (-HUGE_VAL, HUGE_VAL), Offset (-M_SQRT1_2, M_SQRT1_2) },
  };
  for (auto const &c : cases)
    {
      Offset d = c.o.direction ();
      EXPECT_EQ (d[X], c.dir[X]) << c.o.to_string ();
      EXPECT_EQ (d[Y], c.dir[Y]) << c.o.to_string ();
    }
  EXPECT_NEAR (Offset (-HUGE_VAL, HUGE_VAL).direction ().length (), 1, 1e-15);
}

TEST (Offset, angle_degrees_exact_on_axes_and_diagonals)
{
  // The negative x axis gives 180, not -180, and the zero vector gives 0.
  struct
  {
    Offset o;
    double angle;
  } const cases[] = {
    { Offset (1, 0), 0 },       { Offset (1, 1), 45 },    { Offset (0, 1), 90 },
    { Offset (-1, 1), 135 },    { Offset (-1, 0), 180 },  { Offset (-1, -1), -135 },
    { Offset (0, -1), -90 },    { Offset (1, -1), -45 },  { Offset (0, 0), 0 },
    { Offset (2.5, 2.5), 45 },  { Offset (-3, -3), -135 },
  };
  for (auto const &c : cases)
    EXPECT_EQ (c.o.angle_degrees (), c.angle) << c.o.to_string ();
  EXPECT_NEAR (Offset (3, 4).angle_degrees (), 53.130102, 1e-6);
  // One vector in each sector of the case analysis.
  for (double a = -179; a < 180; a += 7)
    EXPECT_NEAR (offset_directed (a).angle_degrees (), a, 1e-9) << a;
}

TEST (Offset, offset_directed)
{
  // Angles outside one turn are reduced first: 540 - 360 = 180 and -450 + 360 = -90. The zeros are
  // compared exactly, which a plain cosine of a rounded pi / 2 would fail.
  struct
  {
    double angle;
    Offset o;
  } const cases[] = {
    { 0, Offset (1, 0) },     { 90, Offset (0, 1) },    { 180, Offset (-1, 0) },
    { -180, Offset (-1, 0) }, { 270, Offset (0, -1) },  { 540, Offset (-1, 0) },
    { -90, Offset (0, -1) },  { 360, Offset (1, 0) },   { -450, Offset (0, -1) },
  };
  for (auto const &c : cases)
    {
      Offset o = offset_directed (c.angle);
      EXPECT_EQ (o[X], c.o[X]) << c.angle;
      EXPECT_EQ (o[Y], c.o[Y]) << c.angle;
    }
  EXPECT_DOUBLE_EQ (offset_directed (30)[Y], 0.5);
}

TEST (Offset, complex_multiply)
{
  Offset p = complex_multiply (Offset (0, 1), Offset (0, 1));
  EXPECT_EQ (p[X], -1);
  EXPECT_EQ (p[Y], 0);
  // The plain formula would give 2 * 1 - 3 * inf = -inf for the real part. A factor with an
  // infinite component gives the zero vector instead.
  p = complex_multiply (Offset (2, 3), Offset (1, HUGE_VAL));
  EXPECT_EQ (p[X], 0);
  EXPECT_EQ (p[Y], 0);
  // Rotation by 90 degrees.
  p = complex_multiply (offset_directed (90), Offset (2, 1));
  EXPECT_EQ (p[X], -1);
  EXPECT_EQ (p[Y], 2);
}

TEST (Offset, text_and_basics)
{
  // The leading space is part of the text.
  EXPECT_EQ (Offset (0, 0).to_string (), " (0.000000, 0.000000)");
  EXPECT_EQ (Offset (1, -2.5).to_string (), " (1.000000, -2.500000)");
  EXPECT_EQ (Offset (1, 2).swapped (), Offset (2, 1));
  EXPECT_TRUE (Offset (1, 2).is_sane ());
  EXPECT_FALSE (Offset (NAN, 2).is_sane ());
  EXPECT_FALSE (Offset (1, -HUGE_VAL).is_sane ());
  EXPECT_EQ (Offset (1, 2) + Offset (3, 4) * 2 - Offset (1, 1), Offset (6, 9));
}
} // namespace
