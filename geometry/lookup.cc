/*
 * Builds stencils for basic shapes by pairing a drawing expression in Scheme with the box the
 * shape occupies. The two are computed separately, so a change to a shape's geometry must be made
 * in both. Composite shapes reuse simpler ones: frames and brackets are made of filled boxes,
 * dashed slurs of many small bezier sandwiches, and rotated boxes of a rounded polygon. Several
 * shapes are inset first, because their outline is stroked with the blot and grows back by half of
 * it.
 */
#include "lookup.hh"

#include <algorithm>
#include <cmath>

#include "international.hh"
#include "line-interface.hh"
#include "vora-guile.hh"
#include "warn.hh"

namespace
{
SCM
flat_coordinates (std::vector<Offset> const &points)
{
  // Consing at the head reverses the order, so walking the points backwards yields x0 y0 x1 y1 and
  // so on.
  SCM l = SCM_EOL;
  for (auto p = points.rbegin (); p != points.rend (); ++p)
    l = scm_cons2 (vo_from_double ((*p)[X]),
                   vo_from_double ((*p)[Y]), l);
  return l;
}

SCM
polygon_expr (SCM coordinates, double blot)
{
  return scm_list_4 (vo_symbol2scm ("polygon"), coordinates,
                     vo_from_double (blot), SCM_BOOL_T);
}

double
dot (Offset a, Offset b)
{
  return a[X] * b[X] + a[Y] * b[Y];
}

// The unit left normal of the edge from A to B.
Offset
left_normal (Offset a, Offset b)
{
  Offset const d = b - a;
  return Offset (-d[Y], d[X]).direction ();
}
} // namespace

Stencil
Lookup::beam (double slope, double width, double thick, double blot)
{
  double const h = thick / 2;
  double const m = slope * width;
  // The corners are drawn in by half the blot, while the box below keeps the full size. With thick
  // 2 and blot 0.4, the left corners lie at -0.8 and 0.8 and the box side runs from -1 to 1.
  double const r = blot / 2;
  std::vector<Offset> const points = {
    Offset (width - r, m + h - r),
    Offset (width - r, m - h + r),
    Offset (r, -h + r),
    Offset (r, h - r),
  };
  // Four corners are added because the sign of the slope decides which of them are the extremes.
  Box b;
  b.add_point (Offset (0, h));
  b.add_point (Offset (0, -h));
  b.add_point (Offset (width, m - h));
  b.add_point (Offset (width, m + h));
  return Stencil (b, polygon_expr (flat_coordinates (points), blot));
}

Stencil
Lookup::horizontal_line (Interval w, double th)
{
  SCM const zero = scm_from_int (0);
  SCM const expr = scm_list_n (vo_symbol2scm ("draw-line"),
                               vo_from_double (th),
                               vo_from_double (w[LEFT]), zero,
                               vo_from_double (w[RIGHT]), zero, SCM_UNDEFINED);
  return Stencil (Box (w, Interval (-th / 2, th / 2)), expr);
}

Stencil
Lookup::blank (Box b)
{
  return Stencil (b, scm_from_utf8_string (""));
}

Stencil
Lookup::circle (double rad, double th, bool filled)
{
  SCM const expr = scm_list_4 (vo_symbol2scm ("circle"), vo_from_double (rad),
                               vo_from_double (th), scm_from_bool (filled));
  return Stencil (Box (Interval (-rad, rad), Interval (-rad, rad)), expr);
}

Stencil
Lookup::round_filled_box (Box b, double blot, Diagnostics const *where)
{
  double const width = b[X][RIGHT] - b[X][LEFT];
  double const height = b[Y][RIGHT] - b[Y][LEFT];
  // The blot cannot exceed the smaller side: a box of 3 by 0.2 with blot 0.4 gets 0.2. A negative
  // side makes the result negative, which the next test relies on.
  blot = std::min ({blot, width, height});
  if (blot < 0)
    {
      // An empty interval makes the dimension infinite: nothing to say.
      if (std::isfinite (blot))
        {
          // Without a grob, the box is said where the code drawing it
          // runs (a callback, a markup).
          located_at (where ? where : running_callback_place).warning (_f (
            "Not drawing a box with negative dimension, %.2f by %.2f.", width,
            height));
        }
      // The box is still returned with an empty expression, so the stencil keeps the given
      // dimensions but draws nothing.
      return Stencil (b, SCM_EOL);
    }
  // Left and bottom are passed negated, as distances from the origin: an X interval of [-1, 3] is
  // written as 1 and 3.
  SCM const expr = scm_list_n (
    vo_symbol2scm ("round-filled-box"), vo_from_double (-b[X][LEFT]),
    vo_from_double (b[X][RIGHT]), vo_from_double (-b[Y][LEFT]),
    vo_from_double (b[Y][RIGHT]), vo_from_double (blot), SCM_UNDEFINED);
  return Stencil (b, expr);
}

Stencil
Lookup::filled_box (Box b, Diagnostics const *where)
{
  return round_filled_box (b, 0.0, where);
}

Stencil
Lookup::frame (Box b, double th, double blot)
{
  double const h = th / 2;
  Stencil m;
  for (Axis a : {X, Y})
    for (Direction d : {LEFT, RIGHT})
      {
        Axis const o = other_axis (a);
        double const e = b[a][d];
        Box edge;
        // The absolute value keeps this interval in order for a negative th, whereas the line
        // after it then pulls the strip's ends in. For a positive th the strips overlap at the
        // corners and fill them.
        edge[a] = Interval (e - std::fabs (h), e + std::fabs (h));
        edge[o] = Interval (b[o][LEFT] - h, b[o][RIGHT] + h);
        m.add_stencil (round_filled_box (edge, blot));
      }
  return m;
}

Stencil
Lookup::bezier_sandwich (Bezier top, Bezier bottom, double th)
{
  auto point = [] (SCM tail, Offset p) {
    return scm_cons2 (vo_from_double (p[X]), vo_from_double (p[Y]), tail);
  };
  // The command list is built from its end to its start. Read forwards, it moves to the start of
  // top, follows top to its end, goes straight to the end of bottom, follows bottom backwards and
  // closes.
  SCM commands = scm_list_1 (vo_symbol2scm ("closepath"));
  for (int i = 0; i < 3; i++)
    commands = point (commands, bottom.control_[i]);
  commands = scm_cons (vo_symbol2scm ("curveto"), commands);
  commands = point (commands, bottom.control_[3]);
  commands = scm_cons (vo_symbol2scm ("lineto"), commands);
  for (int i = 3; i > 0; i--)
    commands = point (commands, top.control_[i]);
  commands = scm_cons (vo_symbol2scm ("curveto"), commands);
  commands = point (commands, top.control_[0]);
  commands = scm_cons (vo_symbol2scm ("moveto"), commands);

  SCM const round = vo_symbol2scm ("round");
  SCM const expr = scm_list_n (vo_symbol2scm ("path"), vo_from_double (th),
                               commands, round, round, SCM_BOOL_T,
                               SCM_UNDEFINED);
  Box b;
  for (Axis a : {X, Y})
    {
      b[a] = top.extent (a);
      b[a].unite (bottom.extent (a));
    }
  b.widen (th / 2, th / 2);
  return Stencil (b, expr);
}

namespace
{
// More dashes than a slur could show.
double const max_slur_dashes = 100000;

bool
is_dash_entry (SCM x)
{
  return scm_ilength (x) == 4;
}

bool
is_dash_definition (SCM x)
{
  // scm_ilength is negative for improper and circular lists, so the loop below meets only lists
  // that end.
  if (scm_ilength (x) < 0)
    return false;
  for (; scm_is_pair (x); x = scm_cdr (x))
    if (!is_dash_entry (scm_car (x)))
      return false;
  return true;
}

double
real_or (SCM x, double fallback)
{
  return scm_is_real (x) ? scm_to_double (x) : fallback;
}

// The curve shrunk to the one point P.
Bezier
point_curve (Offset p)
{
  Bezier b;
  for (Offset &c : b.control_)
    c = p;
  return b;
}
} // namespace

Stencil
Lookup::slur (Bezier curve, double curve_th, double line_th, SCM dash)
{
  // Anything that is not a pair, such as the empty list or #f, passes here and gives a solid slur.
  if (scm_is_pair (dash) && !is_dash_definition (dash))
    vo_wrong_type_arg ("slur", 4, dash, "list of four-element lists", false);

  Offset const d = (curve.control_[3] - curve.control_[0]).direction ();
  Offset const n = Offset (-d[Y], d[X]) * (curve_th / 2);
  Bezier upper = curve;
  Bezier lower = curve;
  // Only the inner control points move, so both curves share their ends and the slur tapers to
  // them. The middle is three quarters of curve_th thick: with 0.4 the points shift by 0.2 each
  // way and the curves lie 0.3 apart.
  for (int i : {1, 2})
    {
      upper.control_[i] += n;
      lower.control_[i] -= n;
    }
  if (!scm_is_pair (dash))
    return bezier_sandwich (upper, lower, line_th);

  Stencil m;
  for (SCM l = dash; scm_is_pair (l); l = scm_cdr (l))
    {
      SCM const e = scm_car (l);
      // An entry holds start, end, dash fraction and period; an element that is not real takes its
      // default, and the default fraction of 1 draws the whole stretch solid.
      double const start = real_or (scm_car (e), 0);
      double const end = real_or (scm_cadr (e), 1);
      double const fraction = real_or (scm_caddr (e), 1);
      double const period = real_or (scm_cadddr (e), 0.75);
      Bezier const u = upper.extract (start, end);
      Bezier const w = lower.extract (start, end);
      if (fraction == 1)
        {
          m.add_stencil (bezier_sandwich (u, w, line_th));
          continue;
        }
      // Periods are counted along the straight chord of the stretch, not along its arc.
      double const k = std::trunc (
        (u.control_[3] - u.control_[0]).length () / period);
      // Skips NaN, which a zero period on a zero chord produces, as well as negative counts. A
      // zero period on a longer chord gives infinity, which the limit below cuts down.
      if (!(k >= 0))
        continue;
      double const count = std::min (k, max_slur_dashes);
      // A chord of 10 with period 3 and fraction 0.4 gives count 3 and a step of 1 / 3.4. The
      // fourth dash then runs from about 0.88 to 1, so dashes sit at both ends.
      double const step = 1 / (count + fraction);
      for (long j = 0; j <= static_cast<long> (count); j++)
        {
          if (fraction == 0)
            {
              // A dot: the two curves' points at one parameter.
              double const s = count > 0 ? step * j : 0.0;
              m.add_stencil (bezier_sandwich (point_curve (u.curve_point (s)),
                                              point_curve (w.curve_point (s)),
                                              line_th));
              continue;
            }
          double const s0 = step * j;
          double const s1 = (j + fraction) * step;
          m.add_stencil (
            bezier_sandwich (u.extract (s0, s1), w.extract (s0, s1), line_th));
        }
    }
  return m;
}

Stencil
Lookup::repeat_slash (double w, double s, double th)
{
  // The horizontal width that makes the slash th thick across its slant: slope 1 and th 1 give
  // about 1.41. The slope must not be zero.
  double const c = std::hypot (th, th / s);
  SCM const zero = scm_from_int (0);
  SCM const commands = scm_list_n (
    vo_symbol2scm ("moveto"), zero, zero, vo_symbol2scm ("rlineto"),
    vo_from_double (c), zero, vo_symbol2scm ("rlineto"), vo_from_double (w),
    vo_from_double (s * w), vo_symbol2scm ("rlineto"), vo_from_double (-c),
    zero, vo_symbol2scm ("closepath"), SCM_UNDEFINED);
  SCM const round = vo_symbol2scm ("round");
  SCM const expr = scm_list_n (vo_symbol2scm ("path"), zero, commands, round,
                               round, SCM_BOOL_T, SCM_UNDEFINED);
  return Stencil (Box (Interval (0, c + w), Interval (0, s * w)), expr);
}

Stencil
Lookup::bracket (Axis a, Interval iv, double th, double protrude, double blot)
{
  Axis const o = other_axis (a);
  Box bar;
  bar[a] = iv;
  bar[o] = Interval (-std::fabs (th) / 2, std::fabs (th) / 2);
  Stencil m = round_filled_box (bar, blot);

  // The wings point to the side of the protrusion's sign.
  double const sign = (protrude > 0) - (protrude < 0);
  Interval across (-th / 2, th / 2 + std::fabs (protrude));
  // With th 1 and protrude -2, [-0.5, 2.5] becomes [-2.5, 0.5]. A protrude of zero gives sign 0
  // and collapses the wings to no width.
  scale_interval (across, sign);

  Box end;
  end[o] = across;
  // The wings lie inside the ends of iv, so they do not lengthen the bracket.
  end[a] = Interval (iv[RIGHT] - th, iv[RIGHT]);
  m.add_stencil (round_filled_box (end, blot));
  end[a] = Interval (iv[LEFT], iv[LEFT] + th);
  m.add_stencil (round_filled_box (end, blot));
  return m;
}

Stencil
Lookup::points_to_line_stencil (double th, std::vector<Offset> const &points)
{
  Stencil m;
  for (size_t i = 1; i < points.size (); i++)
    if (points[i - 1].is_sane () && points[i].is_sane ())
      m.add_stencil (Line_interface::make_line (th, points[i - 1], points[i]));
  return m;
}

Stencil
Lookup::triangle (Interval iv, double th, double protrude)
{
  Offset const start (iv[LEFT], 0);
  // The start is repeated as the last point to close the outline.
  return points_to_line_stencil (
    th, {start, Offset (iv[RIGHT], 0),
         Offset ((iv[LEFT] + iv[RIGHT]) / 2, protrude), start});
}

Stencil
Lookup::round_filled_polygon (std::vector<Offset> const &points, double blot,
                              double extroversion)
{
  size_t const n = points.size ();
  if (n == 0)
    return Stencil ();
  // One or two points enclose no area, so they become a dot or a line whose size shrinks to zero
  // at extroversion -1.
  if (n == 1)
    return circle ((extroversion + 1) * 0.5 * blot, 0, true)
      .translated (points[0]);
  if (n == 2)
    return Line_interface::make_line ((1 + extroversion) * blot, points[0],
                                      points[1]);

  // Move every corner along its bisector so that both edges shift by
  // blot/2 times the extroversion, inward for negative values.
  std::vector<Offset> moved = points;
  if (extroversion != 0)
    {
      // Measuring from the centre keeps the small area of a polygon far from the origin from being
      // lost in rounding.
      Offset centre (0, 0);
      for (Offset const &p : points)
        centre += p;
      centre *= 1.0 / static_cast<double> (n);
      double area = 0;
      for (size_t i = 0; i < n; i++)
        {
          Offset const a = points[(i + n - 1) % n] - centre;
          Offset const b = points[i] - centre;
          area += a[X] * b[Y] - a[Y] * b[X];
        }
      // A positive area means the corners run counterclockwise, where the left normals point
      // inward; for the other direction they are flipped.
      double const inward = (area >= 0) ? 1.0 : -1.0;
      for (size_t i = 0; i < n; i++)
        {
          Offset const &p0 = points[i];
          Offset const &p1 = points[(i + 1) % n];
          Offset const &p2 = points[(i + 2) % n];
          Offset const u = left_normal (p0, p1) * inward;
          Offset const v = left_normal (p1, p2) * inward;
          Offset const h = (u + v) * 0.5;
          double c = dot (u, h);
          // Where an edge folds nearly back on the one before it, c approaches zero and the corner
          // would fly off without bound.
          if (std::fabs (c) < 0.03)
            c = (c < 0) ? -0.03 : 0.03;
          // Dividing by c makes the shift across each edge exactly half the blot times
          // extroversion. In a counterclockwise square with corner (1, 0), blot 0.4 and
          // extroversion -1 move that corner to (0.8, 0.2). Results go to moved, so later corners
          // still see the given edges.
          moved[(i + 1) % n] = p1 - h * (0.5 * blot / c * extroversion);
        }
    }

  Box given;
  Box shrunk;
  for (size_t i = 0; i < n; i++)
    {
      given.add_point (points[i]);
      shrunk.add_point (moved[i]);
    }
  shrunk.widen (blot / 2, blot / 2);
  // The box covers both the given corners and the stroked outline, whichever reaches further.
  given.unite (shrunk);

  std::vector<Offset> const reversed (moved.rbegin (), moved.rend ());
  return Stencil (given, polygon_expr (flat_coordinates (reversed), blot));
}

Stencil
Lookup::rotated_box (double slope, double width, double th, double blot)
{
  // Unlike in beam, width is measured along the slope and the ends stay square to it: slope 0.75
  // gives r = (0.8, 0.6), so width 10 ends around (8, 6).
  Offset const r = Offset (1, slope).direction ();
  std::vector<Offset> points = {
    Offset (0, -th / 2),
    Offset (width, -th / 2),
    Offset (width, th / 2),
    Offset (0, th / 2),
  };
  for (Offset &p : points)
    p = complex_multiply (p, r);
  return round_filled_polygon (points, blot, -1);
}
