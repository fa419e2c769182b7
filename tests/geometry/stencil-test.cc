/*
 * Checks Box and Stencil through their visible results: each test builds a shape with leaf() or an
 * explicit Box, applies an operation in place, and compares box_text() and scm_text() with literal
 * strings. The box and the expression are checked side by side because an operation can change one
 * and leave the other. Where a report is expected, a Log_capture surrounds the call and its text
 * is read before the capture ends. One test turns on the global strict_infinity_checking and has
 * to turn it off again, or later tests would raise errors too.
 */
#include "stencil.hh"

#include <gtest/gtest.h>

#include <cmath>

#include "test-scm.hh"
#include "warn.hh"

namespace
{
double const inf = INFINITY;

// An axis counts as empty for the pair [inf, -inf], the state of a new Box, and not for ends that
// are merely out of order, such as [1, 0] or [nan, -inf].
TEST (Box, EmptinessIsCanonicalOnly)
{
  Box b;
  EXPECT_TRUE (b.is_empty ());
  EXPECT_EQ (b.area (), 0);
  b.add_point (Offset (1, 2));
  EXPECT_EQ (box_text (b), "X [1, 1] Y [2, 2]");
  // The axes grow independently: the NaN leaves X at [1, 1] while the 5 stretches Y from [2, 2] to
  // [2, 5].
  b.add_point (Offset (NAN, 5));
  EXPECT_EQ (box_text (b), "X [1, 1] Y [2, 5]");

  Box reversed (Interval (1, 0), Interval (NAN, -inf));
  EXPECT_FALSE (reversed.is_empty (X));
  EXPECT_FALSE (reversed.is_empty (Y));
  // Scaling passes over ends that are out of order although is_empty() is false for them, so X
  // stays [1, 0] and does not become [2, 0].
  reversed.scale (2);
  EXPECT_EQ (box_text (reversed), "X [1, 0] Y [nan, -inf]");

  Box x_only (Interval (0, 2), Interval ());
  x_only.translate (Offset (1, 5));
  EXPECT_EQ (box_text (x_only), "X [1, 3] Y [inf, -inf]");
  // A negative factor swaps the ends so that the left one stays the smaller: [1, 3] times -2 gives
  // -2 and -6, stored as [-6, -2]. The empty Y keeps its infinities with their signs.
  x_only.scale (-2);
  EXPECT_EQ (box_text (x_only), "X [-6, -2] Y [inf, -inf]");
}

TEST (Stencil, EmptyAndSpacer)
{
  Stencil s;
  EXPECT_TRUE (s.is_empty ());
  EXPECT_TRUE (s.is_empty (X));
  EXPECT_TRUE (s.is_empty (Y));
  EXPECT_TRUE (scm_is_null (s.expr ()));
  // This makes the box the single point 0 on both axes but adds no drawing. The stencil as a whole
  // is still empty because its expression is '(), while each axis taken alone is not.
  s.set_empty (false);
  EXPECT_EQ (box_text (s.extent_box ()), "X [0, 0] Y [0, 0]");
  EXPECT_TRUE (s.is_empty ());
  EXPECT_FALSE (s.is_empty (X));

  // A drawing whose box is empty on both axes counts as empty too.
  EXPECT_TRUE (Stencil (Box (), scm_of ("(foo)")).is_empty ());
  // So does a translated empty stencil, which keeps its expression.
  Stencil e;
  e.translate (Offset (1, 2));
  EXPECT_TRUE (scm_is_null (e.expr ()));
}

TEST (Stencil, TranslateWrapsAndSkipsEmptyAxes)
{
  Stencil s (Box (Interval (0, 2), Interval ()), scm_of ("(foo)"));
  EXPECT_FALSE (s.is_empty ());
  EXPECT_TRUE (s.is_empty (Y));
  // The 5 has no Y extent to move, so the box changes on X alone, yet the full offset goes into
  // the expression for the drawing itself.
  s.translate (Offset (1, 5));
  EXPECT_EQ (box_text (s.extent_box ()), "X [1, 3] Y [inf, -inf]");
  EXPECT_EQ (scm_text (s.expr ()), "(translate-stencil (1.0 . 5.0) (foo))");
  // A second move wraps the first and is not merged with it, even though this axis of the box is
  // empty.
  s.translate_axis (2, Y);
  EXPECT_EQ (scm_text (s.expr ()),
             "(translate-stencil (0.0 . 2.0) (translate-stencil (1.0 . 5.0) "
             "(foo)))");
}

// The limit is inclusive: an offset of exactly 1000000 either way passes silently, while 2000000,
// NaN and infinities are reported and replaced by zero. The box [1000000, 1000001] reads "1e+06,
// 1e+06" because %g keeps six digits; -999999 fits in six and is printed in full.
TEST (Stencil, ImprobableOffsets)
{
  struct Case
  {
    Offset offset;
    char const *box;
    char const *log;
  } const cases[] = {
    { Offset (2000000, 0), "X [0, 1] Y [0, 1]",
      "programming error: Improbable offset for stencil: 2000000.000000 staff "
      "space\nSetting to zero.\n" },
    { Offset (1000000, 0), "X [1e+06, 1e+06] Y [0, 1]", "" },
    { Offset (-1000000, 0), "X [-1e+06, -999999] Y [0, 1]", "" },
    { Offset (0, NAN), "X [0, 1] Y [0, 1]",
      "programming error: Improbable offset for stencil: nan staff "
      "space\nSetting to zero.\n" },
    { Offset (0, -inf), "X [0, 1] Y [0, 1]",
      "programming error: Improbable offset for stencil: -inf staff "
      "space\nSetting to zero.\n" },
  };
  for (Case const &c : cases)
    {
      Stencil s = leaf ("(foo)", 0, 1, 0, 1);
      std::string log;
      {
        Log_capture capture;
        s.translate (c.offset);
        log = capture.text ();
      }
      EXPECT_EQ (box_text (s.extent_box ()), c.box) << c.offset.to_string ();
      // The report ends with the usual continuation line.
      EXPECT_EQ (log.substr (0, std::string (c.log).size ()), c.log);
      // A prefix comparison with "" succeeds for every log, so this line is what demands silence
      // for the two offsets at the limit.
      EXPECT_EQ (log.empty (), *c.log == 0);
    }
}

// In strict mode the same report is followed by a Scheme error. The error comes before anything is
// applied: the harmless 3 on X is not used either, and both box and expression stay as they were.
TEST (Stencil, StrictInfinityCheckingRaises)
{
  strict_infinity_checking = true;
  Stencil s = leaf ("(foo)", 0, 1, 0, 1);
  std::string log;
  std::string err;
  {
    Log_capture capture;
    err = scm_error_of ([&] { s.translate (Offset (3, 2000000)); });
    log = capture.text ();
  }
  // Reset ahead of the expectations. scm_error_of() has caught the error by now, so this line is
  // reached even though translate() raised one.
  strict_infinity_checking = false;
  EXPECT_EQ (err, "misc-error translate: Improbable offset.");
  EXPECT_NE (log.find ("Improbable offset for stencil: 2000000.000000"),
             std::string::npos);
  EXPECT_EQ (box_text (s.extent_box ()), "X [0, 1] Y [0, 1]");
  EXPECT_EQ (scm_text (s.expr ()), "(foo)");
}

TEST (Stencil, AddStencilFlattens)
{
  Stencil a = leaf ("(a)", 0, 1, 0, 1);
  Stencil b = leaf ("(b)", 2, 3, 0, 1);
  // The added stencil goes to the front of the combination, so the list runs from the last added
  // to the first.
  a.add_stencil (b);
  EXPECT_EQ (scm_text (a.expr ()), "(combine-stencil (b) (a))");
  a.add_stencil (leaf ("(c)", 0, 1, 0, 1));
  EXPECT_EQ (scm_text (a.expr ()), "(combine-stencil (c) (b) (a))");

  Stencil ba = leaf ("(b)", 0, 1, 0, 1);
  ba.add_stencil (leaf ("(a)", 0, 1, 0, 1));
  Stencil de = leaf ("(e)", 0, 1, 0, 1);
  de.add_stencil (leaf ("(d)", 0, 1, 0, 1));
  SCM const de_expr = de.expr ();
  // Two combinations are joined into one flat list, the argument's parts first: (d e) before (a
  // b). Joining by changing the argument's list would show in de_expr, which was taken before the
  // call.
  ba.add_stencil (de);
  EXPECT_EQ (scm_text (ba.expr ()), "(combine-stencil (d) (e) (a) (b))");
  // The other stencil's expression is left alone.
  EXPECT_EQ (scm_text (de_expr), "(combine-stencil (d) (e))");

  Stencil empty;
  // Adding to an empty stencil takes over the other expression itself, the same object, with no
  // combine-stencil around a single part.
  empty.add_stencil (b);
  EXPECT_TRUE (scm_is_eq (empty.expr (), b.expr ()));

  Stencil drawing = leaf ("(x)", 1, 2, -1, 0);
  // A stencil whose expression is '() is a spacer: it widens the box to the union, X [1, 2] and
  // [0, 3] giving [0, 3], and leaves the expression without a wrapper.
  drawing.add_stencil (
      Stencil (Box (Interval (0, 3), Interval (0, 1)), SCM_EOL));
  EXPECT_EQ (scm_text (drawing.expr ()), "(x)");
  EXPECT_EQ (box_text (drawing.extent_box ()), "X [0, 3] Y [-1, 1]");
}

TEST (Stencil, ScaleAndRotate)
{
  Stencil s = leaf ("(x)", 1, 3, 0, 1);
  s.scale (-2, 1);
  EXPECT_EQ (box_text (s.extent_box ()), "X [-6, -2] Y [0, 1]");
  EXPECT_EQ (scm_text (s.expr ()), "(scale-stencil (-2.0 1.0) (x))");

  Stencil r = leaf ("(x)", 1, 0, 0, 1);
  // Each axis is judged by itself: the reversed X is left at [1, 0] while Y is scaled to [0, 3].
  r.scale (3, 3);
  EXPECT_EQ (box_text (r.extent_box ()), "X [1, 0] Y [0, 3]");

  Stencil abs = leaf ("(x)", 0, 2, 0, 1);
  // The centre is an absolute point here. A quarter turn about the origin sends (x, y) to (-y, x),
  // so X [0, 2] Y [0, 1] becomes X [-1, 0] Y [0, 2].
  abs.rotate_degrees_absolute (90, Offset (0, 0));
  EXPECT_EQ (box_text (abs.extent_box ()), "X [-1, 0] Y [0, 2]");
  EXPECT_EQ (scm_text (abs.expr ()),
             "(rotate-stencil (90.0 (0.0 . 0.0)) (x))");

  Stencil rel = leaf ("(x)", 0, 2, 0, 1);
  // Here the offset is relative to the box, (0, 0) being its middle (1, 0.5). The half sizes 1 and
  // 0.5 change places, giving X 1 ± 0.5 and Y 0.5 ± 1.
  rel.rotate_degrees (90, Offset (0, 0));
  EXPECT_EQ (box_text (rel.extent_box ()), "X [0.5, 1.5] Y [-0.5, 1.5]");
  EXPECT_EQ (scm_text (rel.expr ()),
             "(rotate-stencil (90.0 (1.0 . 0.5)) (x))");

  // Wrapping happens even around '().
  Stencil e;
  e.scale (1, 1);
  EXPECT_EQ (scm_text (e.expr ()), "(scale-stencil (1.0 1.0) ())");
}

// An axis that was empty is empty after the turn, and one that was not keeps a proper extent.
// Multiplying infinite ends by a sine or cosine of zero would yield NaN, which these boxes would
// then carry along.
TEST (Stencil, RotatingEmptyOrInfiniteBoxesGivesNoNaN)
{
  struct Case
  {
    Box box;
    double angle;
    char const *result;
  } const cases[] = {
    { Box (), 30, "X [inf, -inf] Y [inf, -inf]" },
    { Box (Interval (0, 2), Interval ()), 90, "X [0, 0] Y [inf, -inf]" },
    { Box (Interval (0, 2), Interval ()), 0, "X [0, 2] Y [inf, -inf]" },
    { Box (Interval (), Interval (1, 2)), 180, "X [inf, -inf] Y [-2, -1]" },
    { Box (Interval (-inf, inf), Interval (0, 1)), 90,
      "X [-1, 0] Y [-inf, inf]" },
  };
  for (auto const &c : cases)
    {
      Stencil s (c.box, scm_of ("(x)"));
      s.rotate_degrees_absolute (c.angle, Offset (0, 0));
      EXPECT_EQ (box_text (s.extent_box ()), c.result) << c.angle;
    }
}

TEST (Stencil, AddAtEdge)
{
  Stencil s = leaf ("(s)", 1, 2, 0, 1);
  Stencil m = leaf ("(m)", 0, 2, 0, 1);
  // The near edge of the added stencil is put at the far edge plus padding: 2 - 1 + 0.5 = 1.5,
  // which takes s from [1, 2] to [2.5, 3.5].
  m.add_at_edge (X, RIGHT, s, 0.5);
  EXPECT_EQ (scm_text (m.expr ()),
             "(combine-stencil (translate-stencil (1.5 . 0.0) (s)) (m))");
  EXPECT_EQ (box_text (m.extent_box ()), "X [0, 3.5] Y [0, 1]");

  // No padding when the added stencil is empty on the other axis.
  Stencil flat (Box (Interval (1, 2), Interval ()), scm_of ("(s)"));
  Stencil n = leaf ("(m)", 0, 2, 0, 1);
  n.add_at_edge (X, RIGHT, flat, 0.5);
  EXPECT_EQ (box_text (n.extent_box ()), "X [0, 3] Y [0, 1]");

  Stencil left = leaf ("(m)", 0, 2, 0, 1);
  // To the left the right edge of s meets the left edge of the target and the padding counts
  // downward: 0 - 2 - 0.5 = -2.5, so s lands on [-1.5, -0.5].
  left.add_at_edge (X, LEFT, s, 0.5);
  EXPECT_EQ (box_text (left.extent_box ()), "X [-1.5, 2] Y [0, 1]");

  // Onto a stencil empty on the axis: plain combination, nothing moves.
  Stencil e (Box (Interval (), Interval (0, 1)), scm_of ("(m)"));
  e.add_at_edge (X, RIGHT, s, 0.5);
  EXPECT_EQ (scm_text (e.expr ()), "(combine-stencil (s) (m))");
}

TEST (Stencil, Stack)
{
  // In the last four rows one stencil lacks an extent on some axis, and there the padding 1 and
  // the distance 9 have no influence on the result.
  struct Case
  {
    Stencil first;
    Stencil second;
    Direction d;
    double padding, mindist;
    char const *box;
    char const *expr;
  } const cases[] = {
    { leaf ("(a)", 0, 1, 0, 2), leaf ("(b)", 0, 1, 1, 3), UP, 0, -inf,
      "X [0, 1] Y [0, 5]",
      "(combine-stencil (a) (translate-stencil (0.0 . 2.0) (b)))" },
    { leaf ("(a)", 0, 1, 0, 2), leaf ("(b)", 0, 1, 1, 3), UP, 0, 4,
      "X [0, 1] Y [0, 7]",
      "(combine-stencil (a) (translate-stencil (0.0 . 4.0) (b)))" },
    { leaf ("(a)", 0, 1, 0, 2), leaf ("(b)", 0, 1, -1, 1), UP, 0, -inf,
      "X [0, 1] Y [0, 4]",
      "(combine-stencil (a) (translate-stencil (0.0 . 3.0) (b)))" },
    { leaf ("(a)", 0, 1, 0, 2), leaf ("(b)", 0, 1, -1, 1), UP, 0.5, -inf,
      "X [0, 1] Y [0, 4.5]",
      "(combine-stencil (a) (translate-stencil (0.0 . 3.5) (b)))" },
    { leaf ("(a)", 0, 1, 0, 2), leaf ("(b)", 0, 1, -1, 1), DOWN, 0, -inf,
      "X [0, 1] Y [-2, 2]",
      "(combine-stencil (a) (translate-stencil (0.0 . -1.0) (b)))" },
    // Empty first on the axis: plain combination.
    { Stencil (Box (Interval (0, 1), Interval ()), scm_of ("(a)")),
      leaf ("(b)", 0, 1, 1, 3), UP, 1, 9, "X [0, 1] Y [1, 3]",
      "(combine-stencil (a) (b))" },
    // Second empty on the axis: moved to the far end.
    { leaf ("(a)", 0, 1, 0, 2),
      Stencil (Box (Interval (0, 1), Interval ()), scm_of ("(b)")), UP, 1, 9,
      "X [0, 1] Y [0, 2]",
      "(combine-stencil (a) (translate-stencil (0.0 . 2.0) (b)))" },
    // A spacer first: moved by its length, from the second's near end.
    { Stencil (Box (Interval (), Interval (1, 3)), SCM_EOL),
      leaf ("(b)", 0, 1, -1, 1), UP, 1, 9, "X [0, 1] Y [-1, 3]",
      "(translate-stencil (0.0 . 2.0) (b))" },
    // A second without width: its height is added to the first's.
    { leaf ("(a)", 0, 1, 0, 2),
      Stencil (Box (Interval (), Interval (-1, 1)), scm_of ("(b)")), UP, 1, 9,
      "X [0, 1] Y [0, 4]",
      "(combine-stencil (a) (translate-stencil (0.0 . 2.0) (b)))" },
  };
  for (auto const &c : cases)
    {
      Stencil s = c.first;
      // In the rows with full boxes the second moves by the first's far end, plus its own reach
      // back past its reference point, plus padding. For Y [-1, 1] that is 2 + 1 + 0.5 = 3.5. For
      // Y [1, 3] nothing reaches back, so the move is 2 and the gap of 1 stays. A mindist of 4
      // raises that 2 to 4.
      s.stack (Y, c.d, c.second, c.padding, c.mindist);
      EXPECT_EQ (box_text (s.extent_box ()), c.box) << c.box;
      EXPECT_EQ (scm_text (s.expr ()), c.expr);
    }
}

TEST (Stencil, AlignColourOutline)
{
  struct Case
  {
    double x;
    char const *box;
  } const cases[] = { { 0, "X [-1, 1] Y [0, 1]" },
                      { -1, "X [0, 2] Y [0, 1]" },
                      { 1, "X [-2, 0] Y [0, 1]" } };
  for (auto const &c : cases)
    {
      Stencil s = leaf ("(x)", 2, 4, 0, 1);
      // The argument picks the point of the box that goes to 0: -1 the left edge, 0 the middle, 1
      // the right edge. For [2, 4] and 0 the move is -3, giving [-1, 1].
      s.align_to (X, c.x);
      EXPECT_EQ (box_text (s.extent_box ()), c.box);
    }
  Stencil e (Box (Interval (), Interval (0, 1)), scm_of ("(x)"));
  // An axis without extent has no edge to align, so the expression is not even wrapped in a
  // translation.
  e.align_to (X, 0);
  EXPECT_EQ (scm_text (e.expr ()), "(x)");

  Stencil s = leaf ("(x)", 0, 2, 0, 2);
  Stencil c = s.in_color (1, 0, 0.5);
  EXPECT_EQ (scm_text (c.expr ()), "(color (1.0 0.0 0.5) (x))");
  EXPECT_EQ (box_text (c.extent_box ()), "X [0, 2] Y [0, 2]");
  // The result takes its box from the outline and its drawing from s. Like in_color(), this
  // returns a new stencil, and the last check shows that s itself is unchanged.
  Stencil o = s.with_outline (leaf ("(o)", -1, 3, -1, 3));
  EXPECT_EQ (scm_text (o.expr ()), "(with-outline (o) (x))");
  EXPECT_EQ (box_text (o.extent_box ()), "X [-1, 3] Y [-1, 3]");
  EXPECT_EQ (scm_text (s.expr ()), "(x)");
}
} // namespace
