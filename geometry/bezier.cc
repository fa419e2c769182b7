/*
 * Evaluates, solves, cuts and transforms cubic Bezier curves held as four control points. To find
 * where a curve has a given coordinate or slope, it builds a polynomial for each axis from a
 * shared Bernstein basis and keeps the roots from 0 to 1. Points, directions and cuts are computed
 * straight from the control points. extent and minmax use both ways: they solve for turning points
 * and then evaluate the curve there.
 */
#include "bezier.hh"

#include <algorithm>

#include "vora-guile.hh"
#include "warn.hh"

double const binomial_coefficient_3[4] = {1, 3, 3, 1};

namespace
{
// The Bernstein basis of degree 3, made once.
struct Polynomial_cache
{
  Polynomial basis[4];

  Polynomial_cache ()
  {
    for (int i = 0; i < 4; i++)
      {
        // For i = 1 the product is 3 t (1 - t)^2.
        Polynomial const down = Polynomial::power (3 - i, Polynomial (1, -1));
        Polynomial up = Polynomial::power (i, Polynomial (0, 1));
        up.scalarmultiply (binomial_coefficient_3[i]);
        up *= down;
        basis[i] = up;
      }
  }
};

Polynomial_cache const poly_cache;

std::vector<double>
filter_solutions (std::vector<double> sol)
{
  // Roots outside 0 to 1 lie on the cubic's continuation, not on the curve; both ends are kept.
  sol.erase (std::remove_if (sol.begin (), sol.end (),
                             [] (double t) { return t < 0 || t > 1; }),
             sol.end ());
  return sol;
}

Offset
unit_along (Axis a)
{
  Offset o (0, 0);
  o[a] = 1;
  return o;
}
} // namespace

// Reading stops at the end of the list or at the first element that is not an offset, and the
// remaining control points stay as constructed.
Bezier::Bezier (SCM points)
{
  for (int k = 0; k < 4 && scm_is_pair (points); k++, points = scm_cdr (points))
    {
      SCM const p = scm_car (points);
      if (!is_scm<Offset> (p))
        break;
      control_[k] = from_scm<Offset> (p);
    }
}

double
Bezier::curve_coordinate (double t, Axis a) const
{
  double tj = 1;
  double one_min_tj[4];
  one_min_tj[0] = 1;
  for (int i = 1; i < 4; i++)
    one_min_tj[i] = one_min_tj[i - 1] * (1 - t);

  // Sums the four weighted coordinates while tj runs through the powers of t. Coordinates 0, 1, 1,
  // 0 at t = 0.5 give 0.375 + 0.375 = 0.75.
  double r = 0;
  for (int j = 0; j < 4; j++)
    {
      r += control_[j][a] * binomial_coefficient_3[j] * tj * one_min_tj[3 - j];
      tj *= t;
    }
  return r;
}

Offset
Bezier::curve_point (double t) const
{
  return Offset (curve_coordinate (t, X), curve_coordinate (t, Y));
}

Offset
Bezier::dir_at_point (double t) const
{
  Offset q[3];
  for (int i = 0; i < 3; i++)
    q[i] = control_[i] + (control_[i + 1] - control_[i]) * t;
  Offset const r0 = q[0] + (q[1] - q[0]) * t;
  Offset const r1 = q[1] + (q[2] - q[1]) * t;
  // The difference is a third of the derivative at t; the factor does not matter for a direction.
  return (r1 - r0).direction ();
}

Polynomial
Bezier::polynomial (Axis a) const
{
  Polynomial p (0, 0);
  for (int i = 0; i < 4; i++)
    {
      Polynomial q = poly_cache.basis[i];
      q.scalarmultiply (control_[i][a]);
      p += q;
    }
  return p;
}

std::vector<double>
Bezier::solve_point (Axis a, double v) const
{
  Polynomial p = polynomial (a);
  // Lowering the constant term by v turns the places where the coordinate equals v into roots.
  p.coefficients_[0] -= v;
  return filter_solutions (p.solve ());
}

std::vector<double>
Bezier::solve_derivative (Offset d) const
{
  Polynomial xp = polynomial (X);
  Polynomial yp = polynomial (Y);
  xp.differentiate ();
  yp.differentiate ();
  Polynomial const cross = Polynomial::multiply (xp, Polynomial (d[Y], 0));
  Polynomial p = Polynomial::multiply (yp, Polynomial (d[X], 0));
  // r is x' d[Y] - y' d[X], which is zero where the tangent is parallel to d, in either sense.
  Polynomial r = cross;
  r -= p;
  return filter_solutions (r.solve ());
}

double
Bezier::get_other_coordinate (Axis a, double v) const
{
  std::vector<double> const ts = solve_point (a, v);
  if (ts.empty ())
    {
      programming_error ("no solution found for Bezier intersection");
      return 0.0;
    }
  // The curve may pass v more than once; this uses the first solution, and get_other_coordinates
  // gives them all.
  return curve_coordinate (ts[0], a == X ? Y : X);
}

std::vector<double>
Bezier::get_other_coordinates (Axis a, double v) const
{
  std::vector<double> const ts = solve_point (a, v);
  std::vector<double> out;
  out.reserve (ts.size ());
  for (double t : ts)
    out.push_back (curve_coordinate (t, a == X ? Y : X));
  return out;
}

// The curve lies within this extent but need not fill it: coordinates 0, 1, 1, 0 give 0 to 1 here,
// and 0 to 0.75 in extent.
Interval
Bezier::control_point_extent (Axis a) const
{
  Interval ext;
  for (Offset const &p : control_)
    ext.add_point (p[a]);
  return ext;
}

Interval
Bezier::extent (Axis a) const
{
  // A coordinate turns where the tangent runs along the other axis. Its extremes are at such
  // points or at the two ends, which are added next.
  std::vector<double> ts = solve_derivative (unit_along (a == X ? Y : X));
  ts.push_back (1.0);
  ts.push_back (0.0);
  Interval iv;
  for (double t : ts)
    iv.add_point (curve_point (t)[a]);
  return iv;
}

double
Bezier::minmax (Axis a, double l, double r, Direction d) const
{
  Axis const o = a == X ? Y : X;
  std::vector<double> ts = solve_derivative (unit_along (a));
  ts.push_back (0.999);
  ts.push_back (0.001);
  Interval iv;
  for (double t : ts)
    {
      Offset const p = curve_point (t);
      if (l <= p[a] && p[a] <= r)
        iv.add_point (p[o]);
    }
  // Within the region the extreme may also lie where the curve crosses an edge, so the crossings
  // at l and r join the turning points.
  for (double v : get_other_coordinates (a, l))
    iv.add_point (v);
  for (double v : get_other_coordinates (a, r))
    iv.add_point (v);
  if (iv.is_empty ())
    {
      programming_error ("Bezier curve does not cross region of concern");
      return 0.0;
    }
  return d > 0 ? iv[RIGHT] : iv[LEFT];
}

void
Bezier::subdivide (double t, Bezier *left, Bezier *right) const
{
  Offset q[3];
  for (int i = 0; i < 3; i++)
    q[i] = control_[i] + (control_[i + 1] - control_[i]) * t;
  Offset const r0 = q[0] + (q[1] - q[0]) * t;
  Offset const r1 = q[1] + (q[2] - q[1]) * t;
  Offset const s = r0 + (r1 - r0) * t;
  // All results are computed before anything is stored, so left or right may be this curve itself.
  // Either may be null.
  Offset const c0 = control_[0];
  Offset const c3 = control_[3];
  if (left)
    {
      left->control_[0] = c0;
      left->control_[1] = q[0];
      left->control_[2] = r0;
      left->control_[3] = s;
    }
  if (right)
    {
      right->control_[0] = s;
      right->control_[1] = r1;
      right->control_[2] = q[2];
      right->control_[3] = c3;
    }
}

Bezier
Bezier::extract (double t_min, double t_max) const
{
  // Bad limits are only reported; the curve is computed from them all the same.
  if (t_min < 0 || t_max > 1)
    programming_error (
      "bezier extract arguments outside of limits: curve may have bad shape");
  if (t_min >= t_max)
    programming_error ("lower bezier extract value not less than upper value:"
                       " curve may have bad shape");
  Bezier one = *this;
  if (t_min != 0.0)
    subdivide (t_min, nullptr, &one);
  if (t_max == 1.0)
    return one;
  Bezier two;
  // After the first cut, t_max has to be rescaled to the remaining piece: for 0.25 to 0.75 it
  // becomes 0.5 / 0.75, or 2/3.
  one.subdivide ((t_max - t_min) / (1 - t_min), &two, nullptr);
  return two;
}

void
Bezier::reverse ()
{
  // The path stays the same, but the point at t is now found at 1 - t.
  std::swap (control_[0], control_[3]);
  std::swap (control_[1], control_[2]);
}

void
Bezier::scale (double x, double y)
{
  for (Offset &p : control_)
    {
      p[X] *= x;
      p[Y] *= y;
    }
}

void
Bezier::rotate (double degrees)
{
  // Multiplying by this direction as a complex number turns each point about the origin.
  Offset const z = offset_directed (degrees);
  for (Offset &p : control_)
    p = complex_multiply (z, p);
}

void
Bezier::translate (Offset o)
{
  for (Offset &p : control_)
    p += o;
}

void
scale (std::vector<Offset> *points, double x, double y)
{
  for (Offset &p : *points)
    {
      p[X] *= x;
      p[Y] *= y;
    }
}

void
rotate (std::vector<Offset> *points, double degrees)
{
  Offset const z = offset_directed (degrees);
  for (Offset &p : *points)
    p = complex_multiply (z, p);
}

void
translate (std::vector<Offset> *points, Offset o)
{
  for (Offset &p : *points)
    p += o;
}
