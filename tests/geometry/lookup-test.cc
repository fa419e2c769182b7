/*
 * Pins the exact Scheme expression and the extent of basic shapes, from boxes and beams to
 * brackets, polylines and rounded polygons. The two are compared separately because they can
 * differ: a shape may be written inset by half its rounding while its extent keeps the full size.
 * For compound shapes the order of the parts in the expression is fixed as well, so a change in
 * how they are combined shows up here even if the picture stays the same.
 */
#include "lookup.hh"

#include <gtest/gtest.h>

#include <cmath>

#include "line-interface.hh"
#include "test-scm.hh"
#include "warn.hh"

namespace
{
TEST (Lookup, RoundFilledBox)
{
  // The expression holds the left and bottom edges negated, so X [-1, 2] is written 1.0 2.0 and an
  // edge at 0 becomes -0.0. The blot is limited to the shorter side: 5 becomes 1 for a box of 2 by
  // 1. A negative blot is refused with the same warning as a negative side.
  struct Case
  {
    Box box;
    double blot;
    char const *expr;
    char const *log;
  } const cases[] = {
    { Box (Interval (0, 2), Interval (0, 1)), 5,
      "(round-filled-box -0.0 2.0 -0.0 1.0 1.0)", "" },
    { Box (Interval (-1, 2), Interval (-3, 1)), 0.5,
      "(round-filled-box 1.0 2.0 3.0 1.0 0.5)", "" },
    { Box (Interval (0, 2), Interval (0, 1)), -0.5, "()",
      "warning: Not drawing a box with negative dimension, 2.00 by 1.00.\n" },
    { Box (Interval (2, 0), Interval (0, 1)), 0.1, "()",
      "warning: Not drawing a box with negative dimension, -2.00 by 1.00.\n" },
    { Box (Interval (), Interval (0, 1)), 0.1, "()", "" },
  };
  for (auto const &c : cases)
    {
      Log_capture capture;
      Stencil const s = Lookup::round_filled_box (c.box, c.blot);
      EXPECT_EQ (scm_text (s.expr ()), c.expr);
      EXPECT_EQ (capture.text (), c.log);
      // The extent is the box as passed in, even when nothing is drawn.
      EXPECT_EQ (box_text (s.extent_box ()), box_text (c.box));
    }
  EXPECT_EQ (
      scm_text (
          Lookup::filled_box (Box (Interval (0, 1), Interval (0, 1))).expr ()),
      "(round-filled-box -0.0 1.0 -0.0 1.0 0.0)");
}

TEST (Lookup, SimpleShapes)
{
  // The thickness does not lengthen this line: X stays [1, 3] and Y grows by 0.05 each way.
  // make_line further down widens both axes by half the thickness.
  Stencil const line = Lookup::horizontal_line (Interval (1, 3), 0.1);
  EXPECT_EQ (scm_text (line.expr ()), "(draw-line 0.1 1.0 0 3.0 0)");
  EXPECT_EQ (box_text (line.extent_box ()), "X [1, 3] Y [-0.05, 0.05]");

  // The corners are inset by half the blot, 2 - 0.05 = 1.95 and 0.25 - 0.05 = 0.2, and the outline
  // of 0.1 brings the drawn size back to the extent.
  Stencil const beam = Lookup::beam (0, 2, 0.5, 0.1);
  EXPECT_EQ (scm_text (beam.expr ()),
             "(polygon (1.95 0.2 1.95 -0.2 0.05 -0.2 0.05 0.2) 0.1 #t)");
  EXPECT_EQ (box_text (beam.extent_box ()), "X [0, 2] Y [-0.25, 0.25]");
  // A slope of 0.5 over a width of 2 lifts the right end by 1, so the top is 0.25 + 1.
  Stencil const rising = Lookup::beam (0.5, 2, 0.5, 0);
  EXPECT_EQ (box_text (rising.extent_box ()), "X [0, 2] Y [-0.25, 1.25]");

  Stencil const circle = Lookup::circle (1, 0.1, false);
  EXPECT_EQ (scm_text (circle.expr ()), "(circle 1.0 0.1 #f)");
  EXPECT_EQ (box_text (circle.extent_box ()), "X [-1, 1] Y [-1, 1]");

  Stencil const blank = Lookup::blank (Box (Interval (0, 1), Interval (0, 2)));
  EXPECT_EQ (scm_text (blank.expr ()), "\"\"");
  // Emptiness follows the extent: a blank with a real box takes up space, one with an empty box
  // does not.
  EXPECT_FALSE (blank.is_empty ());
  EXPECT_TRUE (Lookup::blank (Box ()).is_empty ());

  Stencil const l
      = Line_interface::make_line (0.2, Offset (0, 1), Offset (2, 0));
  EXPECT_EQ (scm_text (l.expr ()), "(draw-line 0.2 0.0 1.0 2.0 0.0)");
  EXPECT_EQ (box_text (l.extent_box ()), "X [-0.1, 2.1] Y [-0.1, 1.1]");

  Stencil const frame
      = Lookup::frame (Box (Interval (0, 4), Interval (0, 2)), 0.2, 0);
  EXPECT_EQ (box_text (frame.extent_box ()), "X [-0.1, 4.1] Y [-0.1, 2.1]");
  // The head of the list plus the four sides.
  EXPECT_EQ (scm_ilength (frame.expr ()), 5);
}

TEST (Lookup, Bracket)
{
  // The bar is 0.2 thick and centred on 0. With protrusion 1 the end pieces run from -0.1 to 1.1,
  // at heights 0 to 0.2 and 2.8 to 3; a negative protrusion mirrors them. At 0 they have no width,
  // which limits their blot to 0 while the bar keeps its 0.1.
  struct Case
  {
    double protrude;
    char const *expr;
    char const *box;
  } const cases[] = {
    { 1,
      "(combine-stencil (round-filled-box 0.1 1.1 -0.0 0.2 0.1) "
      "(round-filled-box 0.1 1.1 -2.8 3.0 0.1) "
      "(round-filled-box 0.1 0.1 -0.0 3.0 0.1))",
      "X [-0.1, 1.1] Y [0, 3]" },
    { -1,
      "(combine-stencil (round-filled-box 1.1 0.1 -0.0 0.2 0.1) "
      "(round-filled-box 1.1 0.1 -2.8 3.0 0.1) "
      "(round-filled-box 0.1 0.1 -0.0 3.0 0.1))",
      "X [-1.1, 0.1] Y [0, 3]" },
    // No protrusion: the end pieces have no extent across the bar.
    { 0,
      "(combine-stencil (round-filled-box 0.0 0.0 -0.0 0.2 0.0) "
      "(round-filled-box 0.0 0.0 -2.8 3.0 0.0) "
      "(round-filled-box 0.1 0.1 -0.0 3.0 0.1))",
      "X [-0.1, 0.1] Y [0, 3]" },
  };
  for (auto const &c : cases)
    {
      Stencil const s
          = Lookup::bracket (Y, Interval (0, 3), 0.2, c.protrude, 0.1);
      EXPECT_EQ (scm_text (s.expr ()), c.expr) << c.protrude;
      EXPECT_EQ (box_text (s.extent_box ()), c.box);
    }
}

TEST (Lookup, Polylines)
{
  // A point that is not a number breaks the line: both segments touching it are left out, and the
  // rest is still drawn. The later segment comes first in the expression.
  std::vector<Offset> const points
      = { Offset (0, 0), Offset (1, 0), Offset (NAN, 1), Offset (2, 1),
          Offset (3, 1) };
  Stencil const s = Lookup::points_to_line_stencil (0.1, points);
  EXPECT_EQ (scm_text (s.expr ()),
             "(combine-stencil (draw-line 0.1 2.0 1.0 3.0 1.0) "
             "(draw-line 0.1 0.0 0.0 1.0 0.0))");
  EXPECT_TRUE (
      Lookup::points_to_line_stencil (0.1, { Offset (1, 1) }).is_empty ());

  // The peak lies above the middle of the interval, at (1, 1). As with polylines the segments are
  // listed last to first.
  Stencil const t = Lookup::triangle (Interval (0, 2), 0.1, 1);
  EXPECT_EQ (scm_text (t.expr ()),
             "(combine-stencil (draw-line 0.1 1.0 1.0 0.0 0.0) "
             "(draw-line 0.1 2.0 0.0 1.0 1.0) "
             "(draw-line 0.1 0.0 0.0 2.0 0.0))");
}

TEST (Lookup, RoundFilledPolygon)
{
  std::vector<Offset> square
      = { Offset (0, 0), Offset (1, 0), Offset (1, 1), Offset (0, 1) };
  // Extroversion -1 moves the edges inward by half the blot, so corners at 0 and 1 become 0.1 and
  // 0.9, and the outline of 0.2 fills the square up to its original extent. The points come out in
  // reverse order.
  Stencil const s = Lookup::round_filled_polygon (square, 0.2, -1);
  EXPECT_EQ (scm_text (s.expr ()),
             "(polygon (0.1 0.9 0.9 0.9 0.9 0.1 0.1 0.1) 0.2 #t)");
  EXPECT_EQ (box_text (s.extent_box ()), "X [0, 1] Y [0, 1]");

  // Clockwise order moves the corners inward too.
  std::vector<Offset> const clockwise (square.rbegin (), square.rend ());
  EXPECT_EQ (
      scm_text (Lookup::round_filled_polygon (clockwise, 0.2, -1).expr ()),
      "(polygon (0.1 0.1 0.9 0.1 0.9 0.9 0.1 0.9) 0.2 #t)");

  // Without extroversion the points stay, and the outline grows by blot/2.
  Stencil const plain = Lookup::round_filled_polygon (square, 0.2, 0);
  EXPECT_EQ (scm_text (plain.expr ()),
             "(polygon (0.0 1.0 1.0 1.0 1.0 0.0 0.0 0.0) 0.2 #t)");
  EXPECT_EQ (box_text (plain.extent_box ()), "X [-0.1, 1.1] Y [-0.1, 1.1]");

  EXPECT_EQ (scm_text (Lookup::round_filled_polygon ({}, 0.2, -1).expr ()),
             "()");
  // Fewer than three points make no polygon: one becomes a circle and two a line, both with
  // thickness 0.0 although the blot is 0.2.
  Stencil const dot
      = Lookup::round_filled_polygon ({ Offset (2, 3) }, 0.2, -1);
  EXPECT_EQ (scm_text (dot.expr ()),
             "(translate-stencil (2.0 . 3.0) (circle 0.0 0.0 #t))");
  Stencil const line = Lookup::round_filled_polygon (
      { Offset (0, 0), Offset (1, 1) }, 0.2, -1);
  EXPECT_EQ (scm_text (line.expr ()), "(draw-line 0.0 0.0 0.0 1.0 1.0)");

  // Width 2 and thickness 1 are inset by 0.1 on each side, giving x from 0.1 to 1.9 and y of 0.4
  // either way; the extent stays full size.
  Stencil const bar = Lookup::rotated_box (0, 2, 1, 0.2);
  EXPECT_EQ (scm_text (bar.expr ()),
             "(polygon (0.1 0.4 1.9 0.4 1.9 -0.4 0.1 -0.4) 0.2 #t)");
  EXPECT_EQ (box_text (bar.extent_box ()), "X [0, 2] Y [-0.5, 0.5]");
}
} // namespace
