#include "lookup.hh"

#include <algorithm>
#include <cmath>

#include "international.hh"
#include "line-interface.hh"
#include "warn.hh"

namespace
{
SCM
flat_coordinates (std::vector<Offset> const &points)
{
  SCM l = SCM_EOL;
  for (auto p = points.rbegin (); p != points.rend (); ++p)
    l = scm_cons2 (scm_from_double ((*p)[X]),
                   scm_from_double ((*p)[Y]), l);
  return l;
}

SCM
polygon_expr (SCM coordinates, double blot)
{
  return scm_list_4 (vo_symbol2scm ("polygon"), coordinates,
                     scm_from_double (blot), SCM_BOOL_T);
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
  double const r = blot / 2;
  std::vector<Offset> const points = {
    Offset (width - r, m + h - r),
    Offset (width - r, m - h + r),
    Offset (r, -h + r),
    Offset (r, h - r),
  };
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
                               scm_from_double (th),
                               scm_from_double (w[LEFT]), zero,
                               scm_from_double (w[RIGHT]), zero, SCM_UNDEFINED);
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
  SCM const expr = scm_list_4 (vo_symbol2scm ("circle"), scm_from_double (rad),
                               scm_from_double (th), scm_from_bool (filled));
  return Stencil (Box (Interval (-rad, rad), Interval (-rad, rad)), expr);
}

Stencil
Lookup::round_filled_box (Box b, double blot)
{
  double const width = b[X][RIGHT] - b[X][LEFT];
  double const height = b[Y][RIGHT] - b[Y][LEFT];
  blot = std::min ({blot, width, height});
  if (blot < 0)
    {
      // An empty interval makes the dimension infinite: nothing to say.
      if (std::isfinite (blot))
        warning (_f ("Not drawing a box with negative dimension, %.2f by %.2f.",
                     width, height));
      return Stencil (b, SCM_EOL);
    }
  SCM const expr = scm_list_n (
    vo_symbol2scm ("round-filled-box"), scm_from_double (-b[X][LEFT]),
    scm_from_double (b[X][RIGHT]), scm_from_double (-b[Y][LEFT]),
    scm_from_double (b[Y][RIGHT]), scm_from_double (blot), SCM_UNDEFINED);
  return Stencil (b, expr);
}

Stencil
Lookup::filled_box (Box b)
{
  return round_filled_box (b, 0.0);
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
        edge[a] = Interval (e - std::fabs (h), e + std::fabs (h));
        edge[o] = Interval (b[o][LEFT] - h, b[o][RIGHT] + h);
        m.add_stencil (round_filled_box (edge, blot));
      }
  return m;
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
  scale_interval (across, sign);

  Box end;
  end[o] = across;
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
          if (std::fabs (c) < 0.03)
            c = (c < 0) ? -0.03 : 0.03;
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
  given.unite (shrunk);

  std::vector<Offset> const reversed (moved.rbegin (), moved.rend ());
  return Stencil (given, polygon_expr (flat_coordinates (reversed), blot));
}

Stencil
Lookup::rotated_box (double slope, double width, double th, double blot)
{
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
