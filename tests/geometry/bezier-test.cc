/*
 * Pins down the results of cubic curve arithmetic and of the stencils built from curves, mostly as
 * exact text. Two helpers build a curve from four points and print one back, so that a table of
 * cases can compare whole shapes in one string. Where a call is expected to complain, a
 * Log_capture made before it collects the messages, and error_tail supplies the ending that the
 * programming errors share. The later tests feed one fixed bow into the drawing functions and
 * compare the resulting Scheme expressions and extents.
 */
#include "bezier.hh"

#include <gtest/gtest.h>

#include <cmath>

#include "lookup.hh"
#include "test-scm.hh"
#include "warn.hh"

namespace
{
Bezier
curve (Offset a, Offset b, Offset c, Offset d)
{
  Bezier z;
  z.control_[0] = a;
  z.control_[1] = b;
  z.control_[2] = c;
  z.control_[3] = d;
  return z;
}

std::string
points_text (Bezier const &b)
{
  std::string t;
  for (Offset const &p : b.control_)
    t += p.to_string ();
  // Each point is printed with its separating space in front, so dropping the first character
  // leaves the text as the tables write it.
  return t.substr (1);
}

std::string const error_tail = "continuing, cross fingers\n";

TEST (Bezier, Extents)
{
  // Here y (t) = 3t (1 - t), which peaks at 0.75 for t = 0.5 while the control points reach 1. x
  // (t) = 3t^2 - 2t^3 gives x (0.5) = 0.5, so looking up y at x = 0.5 yields the same 0.75.
  Bezier const arch
    = curve (Offset (0, 0), Offset (0, 1), Offset (1, 1), Offset (1, 0));
  EXPECT_DOUBLE_EQ (arch.extent (Y)[LEFT], 0);
  EXPECT_DOUBLE_EQ (arch.extent (Y)[RIGHT], 0.75);
  EXPECT_EQ (arch.control_point_extent (Y)[RIGHT], 1);
  EXPECT_DOUBLE_EQ (arch.extent (X)[LEFT], 0);
  EXPECT_DOUBLE_EQ (arch.extent (X)[RIGHT], 1);
  EXPECT_DOUBLE_EQ (arch.curve_point (0.5)[Y], 0.75);
  EXPECT_DOUBLE_EQ (arch.dir_at_point (0.5)[X], 1);
  EXPECT_DOUBLE_EQ (arch.get_other_coordinate (X, 0.5), 0.75);
}

TEST (Bezier, Solutions)
{
  // y is 2 for any t, so there is no single point where the curve meets y = 2. The one-value call
  // logs an error and falls back to 0; the many-value call returns an empty vector.
  Bezier const flat
    = curve (Offset (0, 2), Offset (1, 2), Offset (2, 2), Offset (3, 2));
  {
    Log_capture capture;
    EXPECT_EQ (flat.get_other_coordinate (Y, 2), 0);
    EXPECT_EQ (capture.text (),
               "programming error: no solution found for Bezier intersection\n"
                 + error_tail);
  }
  {
    Log_capture capture;
    EXPECT_TRUE (flat.get_other_coordinates (Y, 2).empty ());
    EXPECT_EQ (capture.text (), "");
  }

  // x (t) = t: the closed interval [0, 1], exactly.
  Bezier const line
    = curve (Offset (0, 0), Offset (1.0 / 3, 1), Offset (2.0 / 3, 1),
             Offset (1, 0));
  // The boundary is sharp: v = 1 has a root and v = 1 + 1e-12 has none, so a tolerance in the
  // solver would break these rows.
  struct Case
  {
    double v;
    size_t roots;
  } const cases[] = {{0, 1}, {1, 1}, {-1e-12, 0}, {1 + 1e-12, 0}, {0.5, 1}};
  for (auto const &c : cases)
    {
      std::vector<double> const roots = line.solve_point (X, c.v);
      EXPECT_EQ (roots.size (), c.roots) << c.v;
      if (!roots.empty ())
        {
          EXPECT_NEAR (roots[0], c.v, 1e-15);
        }
    }
}

TEST (Bezier, Minmax)
{
  Bezier const arch
    = curve (Offset (0, 0), Offset (0, 1), Offset (1, 1), Offset (1, 0));
  EXPECT_DOUBLE_EQ (arch.minmax (X, 0, 1, UP), 0.75);
  // Over x in [0.5, 1] the curve falls from 0.75 to 0, so DOWN gives 0; CENTER gives the same
  // value here.
  EXPECT_DOUBLE_EQ (arch.minmax (X, 0.5, 1, DOWN), 0);
  EXPECT_DOUBLE_EQ (arch.minmax (X, 0.5, 1, CENTER), 0);
  // The curve spans x from 0 to 1, so [2, 3] misses it: the result is 0 and an error is logged.
  Log_capture capture;
  EXPECT_EQ (arch.minmax (X, 2, 3, UP), 0);
  EXPECT_EQ (capture.text (), "programming error: Bezier curve does not cross "
                              "region of concern\n"
                                + error_tail);
}

TEST (Bezier, Extract)
{
  // x (t) = 3t, so a piece has evenly spaced points too: from 0.25 to 0.75 they are 0.75, 1.25,
  // 1.75, 2.25. From -0.1 to 1 the piece starts at -0.3 and steps by 3.3 / 3 = 1.1.
  Bezier const straight
    = curve (Offset (0, 0), Offset (1, 0), Offset (2, 0), Offset (3, 0));
  std::string const outside = "programming error: bezier extract arguments "
                              "outside of limits: curve may have bad shape\n"
                              + error_tail;
  std::string const reversed
    = "programming error: lower bezier extract value not less than upper "
      "value: curve may have bad shape\n"
      + error_tail;
  struct Case
  {
    double lo, hi;
    char const *points;
    std::string log;
  } const cases[] = {
    {0.25, 0.75, "(0.750000, 0.000000) (1.250000, 0.000000) (1.750000, "
                 "0.000000) (2.250000, 0.000000)",
     ""},
    {0, 1, "(0.000000, 0.000000) (1.000000, 0.000000) (2.000000, 0.000000) "
           "(3.000000, 0.000000)",
     ""},
    {0.5, 0.5, "(1.500000, 0.000000) (1.500000, 0.000000) (1.500000, "
               "0.000000) (1.500000, 0.000000)",
     reversed},
    // Extrapolated beyond the start.
    {-0.1, 1, "(-0.300000, 0.000000) (0.800000, 0.000000) (1.900000, "
              "0.000000) (3.000000, 0.000000)",
     outside},
    {1.5, 1.2, nullptr, outside + reversed},
  };
  for (auto const &c : cases)
    {
      Log_capture capture;
      Bezier const piece = straight.extract (c.lo, c.hi);
      // A null points entry leaves the shape unchecked; that row fixes the two messages and their
      // order, limits first.
      if (c.points)
        {
          EXPECT_EQ (points_text (piece), c.points) << c.lo;
        }
      EXPECT_EQ (capture.text (), c.log) << c.lo;
    }
}

TEST (Bezier, Moves)
{
  Bezier b = curve (Offset (1, 0), Offset (1, 2), Offset (3, 4), Offset (5, 6));
  Bezier const original = b;
  b.reverse ();
  EXPECT_EQ (b.control_[0], Offset (5, 6));
  b.reverse ();
  EXPECT_EQ (points_text (b), points_text (original));
  // The comparisons are exact, so a quarter turn must give a true 0; a plain cosine of pi/2 in
  // doubles leaves about 6e-17. The first point goes from (1, 0) to (0, 1), then (0, 3) by scaling
  // and (1, 4) by the move.
  b.rotate (90);
  EXPECT_EQ (b.control_[0][X], 0);
  EXPECT_EQ (b.control_[0][Y], 1);
  b.scale (2, 3);
  b.translate (Offset (1, 1));
  EXPECT_EQ (b.control_[0], Offset (1, 4));

  std::vector<Offset> points = {Offset (1, 0)};
  rotate (&points, 90);
  scale (&points, 2, 2);
  translate (&points, Offset (1, 0));
  EXPECT_EQ (points[0], Offset (1, 2));
}

TEST (Bezier, SchemeList)
{
  // Reading stops at the first element that is not a pair, so (5 . 6) after x is not used, and a
  // dotted tail ends the list in the same way. Points not filled stay at (0, 0), and those past
  // the fourth are ignored.
  struct Case
  {
    char const *list, *points;
  } const cases[] = {
    {"((1 . 2) (3 . 4))", "(1.000000, 2.000000) (3.000000, 4.000000) "
                          "(0.000000, 0.000000) (0.000000, 0.000000)"},
    {"((1 . 2) (3 . 4) (5 . 6) (7 . 8) (9 . 10) (11 . 12))",
     "(1.000000, 2.000000) (3.000000, 4.000000) (5.000000, 6.000000) "
     "(7.000000, 8.000000)"},
    {"((1 . 2) x (5 . 6))", "(1.000000, 2.000000) (0.000000, 0.000000) "
                            "(0.000000, 0.000000) (0.000000, 0.000000)"},
    {"((1 . 2) . 7)", "(1.000000, 2.000000) (0.000000, 0.000000) "
                      "(0.000000, 0.000000) (0.000000, 0.000000)"},
  };
  for (auto const &c : cases)
    EXPECT_EQ (points_text (Bezier (scm_of (c.list))), c.points) << c.list;
}

TEST (Bezier, SlurShape)
{
  Bezier const none = slur_shape (0, 2, 0.3);
  for (Offset const &p : none.control_)
    EXPECT_EQ (p, Offset (0, 0));
  // Even for a width of 1e6 the height stays just under its limit of 2.
  double const h = slur_height (1e6, 2, 0.3);
  EXPECT_LT (h, 2);
  EXPECT_GT (h, 1.99);
  Bezier const s = slur_shape (10, 2, 0.3);
  EXPECT_EQ (s.control_[3], Offset (10, 0));
  EXPECT_DOUBLE_EQ (s.control_[1][Y], slur_height (10, 2, 0.3));
  EXPECT_DOUBLE_EQ (s.control_[2][X], 10 - s.control_[1][X]);
}

Bezier
bow ()
{
  return curve (Offset (0, 0), Offset (1, 1), Offset (2, 1), Offset (3, 0));
}

TEST (Lookup_curves, BezierSandwich)
{
  Bezier const low
    = curve (Offset (0, 0), Offset (1, 0.5), Offset (2, 0.5), Offset (3, 0));
  // The outline follows the first curve forwards and the second backwards, so the inner points of
  // low appear as 2.0 before 1.0. The bow's top is 0.75 and the pen adds half of 0.2, hence 0.85.
  Stencil const s = Lookup::bezier_sandwich (bow (), low, 0.2);
  EXPECT_EQ (scm_text (s.expr ()),
             "(path 0.2 (moveto 0.0 0.0 curveto 1.0 1.0 2.0 1.0 3.0 0.0 "
             "lineto 3.0 0.0 curveto 2.0 0.5 1.0 0.5 0.0 0.0 closepath) "
             "round round #t)");
  EXPECT_EQ (box_text (s.extent_box ()), "X [-0.1, 3.1] Y [-0.1, 0.85]");
}

TEST (Lookup_curves, Slur)
{
  // A thickness of 0.2 moves the two inner control points by 0.1 up and down, to 1.1 and 0.9,
  // while the ends stay put, so the slur tapers.
  Stencil const plain = Lookup::slur (bow (), 0.2, 0.1, SCM_EOL);
  EXPECT_EQ (scm_text (plain.expr ()),
             "(path 0.1 (moveto 0.0 0.0 curveto 1.0 1.1 2.0 1.1 3.0 0.0 "
             "lineto 3.0 0.0 curveto 2.0 0.9 1.0 0.9 0.0 0.0 closepath) "
             "round round #t)");
  Stencil const whole
    = Lookup::slur (bow (), 0.2, 0.1, scm_of ("((0 1 1 0.75))"));
  EXPECT_EQ (scm_text (whole.expr ()), scm_text (plain.expr ()));

  // Each dash entry holds start, end, fraction and period. The bow's chord is 3 long, so a period
  // of 0.75 gives four periods plus a closing dash: five pieces. With fraction 1 the period is not
  // needed, which is why x passes there; a negative period draws nothing.
  struct Case
  {
    char const *dash;
    int pieces;
    bool messages;
  } const cases[] = {
    {"((0 1 0.5 0.75))", 5, false},
    {"((0 1 0 0.75))", 5, false},
    // A chord shorter than the period: one dot at the start.
    {"((0 1 0 4))", 1, false},
    // A chord of 1.68: three dashes, then one whole piece.
    {"((0 0.5 0.5 0.75) (0.5 1 1 x))", 4, false},
    {"((0 1 0.5 -1))", 0, false},
    {"((0.5 0.5 1 0.75))", 1, true},
  };
  for (auto const &c : cases)
    {
      Log_capture capture;
      Stencil const s = Lookup::slur (bow (), 0.2, 0.1, scm_of (c.dash));
      SCM const e = s.expr ();
      // Several dashes share one combine-stencil list, whose head is not a piece; a single dash
      // stands bare, and no dash leaves a null expression.
      int const pieces
        = scm_is_null (e) ? 0
          : scm_is_eq (scm_car (e), scm_from_utf8_symbol ("combine-stencil"))
            ? static_cast<int> (scm_ilength (e)) - 1
            : 1;
      EXPECT_EQ (pieces, c.pieces) << c.dash;
      EXPECT_EQ (capture.text ().empty (), !c.messages) << c.dash;
    }

  // The last of the five dashes ends at the curve's end.
  Stencil const dashed
    = Lookup::slur (bow (), 0.2, 0.1, scm_of ("((0 1 0.5 0.75))"));
  double last_end = 0;
  // Item 8 of a path's command list is the x where its curveto ends, after moveto x y, curveto and
  // two control points. Taking the maximum makes the order of the dashes irrelevant.
  for (SCM l = scm_cdr (dashed.expr ()); scm_is_pair (l); l = scm_cdr (l))
    last_end = std::max (
      last_end, scm_to_double (scm_list_ref (scm_caddr (scm_car (l)),
                                             scm_from_int (8))));
  EXPECT_NEAR (last_end, 3, 1e-12);

  for (char const *bad : {"((0 1 0.5))", "(1 2)", "((0 1 0.5 0.75) . x)"})
    EXPECT_EQ (scm_error_of ([&] {
                 Lookup::slur (bow (), 0.2, 0.1, scm_of (bad));
               }),
               std::string ("wrong-type-arg slur: Wrong type argument in "
                            "position 4 (expecting list of four-element "
                            "lists): ")
                 + bad)
      << bad;
}

TEST (Lookup_curves, RepeatSlash)
{
  Stencil const s = Lookup::repeat_slash (2, 0.5, 0.3);
  // c is the horizontal width of a slash of thickness 0.3: 0.3 / 0.5 = 0.6, and hypot (0.3, 0.6)
  // is about 0.6708. The rise is 2 * 0.5 = 1.
  double const c = std::hypot (0.3, 0.6);
  EXPECT_EQ (scm_text (s.expr ()),
             "(path 0 (moveto 0 0 rlineto " + scm_text (scm_from_double (c))
               + " 0 rlineto 2.0 1.0 rlineto "
               + scm_text (scm_from_double (-c))
               + " 0 closepath) round round #t)");
  EXPECT_DOUBLE_EQ (s.extent (X)[RIGHT], c + 2);
  EXPECT_EQ (s.extent (Y)[RIGHT], 1);
}
} // namespace
