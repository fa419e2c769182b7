/*
 * Evaluates, combines and solves polynomials held as coefficient vectors. solve trims negligible
 * leading terms with clean and then picks a closed formula by degree. minmax builds on that by
 * solving the derivative. The arithmetic leaves zero leading coefficients in place until clean
 * removes them.
 */
#include "polynomial.hh"

#include "international.hh"
#include "warn.hh"

#include <algorithm>
#include <cmath>
#include <utility>

Polynomial::Polynomial (double a, double b)
{
  coefficients_.push_back (a);
  if (b)
    coefficients_.push_back (b);
}

double
Polynomial::eval (double x) const
{
  double p = 0;
  // Horner's scheme from the top coefficient: 1 + 2x + 3x^2 at 2 runs through 3, 8 and 17. An
  // empty polynomial gives 0.
  for (auto i = coefficients_.rbegin (); i != coefficients_.rend (); i++)
    p = p * x + *i;
  return p;
}

void
Polynomial::scalarmultiply (double f)
{
  for (double &c : coefficients_)
    c *= f;
}

void
Polynomial::set_negate (Polynomial const &p)
{
  if (coefficients_.size () < p.coefficients_.size ())
    coefficients_.resize (p.coefficients_.size (), 0.0);
  for (size_t i = 0; i < p.coefficients_.size (); i++)
    coefficients_[i] = -p.coefficients_[i];
}

void
Polynomial::differentiate ()
{
  if (coefficients_.empty ())
    return;
  // Going upwards reads each coefficient before it is overwritten: {1, 2, 3} becomes {2, 6} once
  // the last slot is dropped. A constant ends up empty.
  for (size_t i = 1; i < coefficients_.size (); i++)
    coefficients_[i - 1] = static_cast<double> (i) * coefficients_[i];
  coefficients_.pop_back ();
}

void
Polynomial::operator+= (Polynomial const &p)
{
  if (coefficients_.size () < p.coefficients_.size ())
    coefficients_.resize (p.coefficients_.size (), 0.0);
  for (size_t i = 0; i < p.coefficients_.size (); i++)
    coefficients_[i] += p.coefficients_[i];
}

void
Polynomial::operator-= (Polynomial const &p)
{
  if (coefficients_.size () < p.coefficients_.size ())
    coefficients_.resize (p.coefficients_.size (), 0.0);
  for (size_t i = 0; i < p.coefficients_.size (); i++)
    coefficients_[i] -= p.coefficients_[i];
}

Polynomial
Polynomial::multiply (Polynomial const &p1, Polynomial const &p2)
{
  // A separate result lets both operands be the same object, as in base *= base.
  Polynomial dest;
  int deg = p1.degree () + p2.degree ();
  if (deg < 0)
    return dest;
  dest.coefficients_.assign (deg + 1, 0.0);
  for (int i = 0; i <= p1.degree (); i++)
    for (int j = 0; j <= p2.degree () && i + j <= deg; j++)
      dest.coefficients_[i + j] += p1.coefficients_[i] * p2.coefficients_[j];
  return dest;
}

void
Polynomial::operator*= (Polynomial const &p)
{
  *this = multiply (*this, p);
}

Polynomial
Polynomial::power (int n, Polynomial const &p)
{
  Polynomial result (1, 0);
  Polynomial base = p;
  // Repeated squaring: n = 5 multiplies in p, squares twice to p^4, then multiplies again for p^5.
  // With n <= 0 the result is 1.
  while (n > 0)
    {
      if (n % 2)
        {
          result *= base;
          n--;
        }
      else
        {
          base *= base;
          n /= 2;
        }
    }
  return result;
}

void
Polynomial::clean ()
{
  while (degree () >= 1)
    {
      double c = lc ();
      double below = coefficients_[coefficients_.size () - 2];
      // Dividing by a tiny leading coefficient would yield huge roots, so {1, 1, 1e-9} loses its
      // last term and is solved as linear.
      if (c != 0 && !(1e-8 * std::fabs (below) > std::fabs (c)))
        break;
      coefficients_.pop_back ();
    }
}

std::vector<double>
Polynomial::solve ()
{
  clean ();
  switch (degree ())
    {
    case 1:
      return solve_linear ();
    case 2:
      return solve_quadric ();
    case 3:
      return solve_cubic ();
    // Constants and degrees above three give no roots.
    default:
      return {};
    }
}

std::vector<double>
Polynomial::solve_linear () const
{
  if (coefficients_[1] == 0)
    return {};
  return { -coefficients_[0] / coefficients_[1] };
}

// A double root (D exactly 0) is not reported: the curve code built on
// this relies on it.
std::vector<double>
Polynomial::solve_quadric () const
{
  double p = coefficients_[1] / (2 * coefficients_[2]);
  double q = coefficients_[0] / coefficients_[2];
  // For x^2 - 3x + 2, p = -1.5 and d = 0.25, so the roots are 2 and 1.
  double d = p * p - q;
  if (d <= 0)
    return {};
  d = std::sqrt (d);
  return { d - p, -d - p };
}

static double
cubic_root (double v)
{
  // pow gives NaN for a negative base with a fractional exponent, so the sign is handled apart.
  if (v > 0)
    return std::pow (v, 1.0 / 3);
  if (v < 0)
    return -std::pow (-v, 1.0 / 3);
  return 0;
}

std::vector<double>
Polynomial::solve_cubic () const
{
  double a = coefficients_[2] / coefficients_[3];
  double b = coefficients_[1] / coefficients_[3];
  double c = coefficients_[0] / coefficients_[3];

  // Shifting x by a / 3 removes the square term and leaves s^3 + 3ps + 2q = 0; the sign of d then
  // tells how many real roots there are.
  double sq_a = a * a;
  double p = (b - sq_a / 3) / 3;
  double q = (2 * a * sq_a / 27 - a * b / 3 + c) / 2;
  double cb_p = p * p * p;
  double d = q * q + cb_p;

  std::vector<double> sol;
  if (d == 0)
    {
      if (q == 0)
        sol = { 0, 0, 0 };
      else
        {
          // The double root -u is listed once: x^3 - 3x + 2 gives -2 and 1.
          double u = cubic_root (-q);
          sol = { 2 * u, -u };
        }
    }
  else if (d < 0)
    {
      // Three real roots. d < 0 implies p < 0 and q * q < -cb_p, which keeps the square roots real
      // and the acos argument in range.
      double phi = std::acos (-q / std::sqrt (-cb_p)) / 3;
      double t = 2 * std::sqrt (-p);
      constexpr double third_pi = 1.0471975511965976;
      sol = { t * std::cos (phi), -t * std::cos (phi + third_pi),
              -t * std::cos (phi - third_pi) };
    }
  else
    {
      double sqrt_d = std::sqrt (d);
      sol = { cubic_root (sqrt_d - q) - cubic_root (sqrt_d + q) };
    }

  for (double &s : sol)
    s -= a / 3;
  return sol;
}

double
Polynomial::minmax (double l, double r, bool take_max) const
{
  if (l > r)
    {
      programming_error (
        _ ("left bound greater than right bound for polynomial minmax.  flipping bounds."),
        "");
      std::swap (l, r);
    }
  // The extreme lies at a bound or where the slope changes sign, so a double root left out by
  // solve_quadric does not matter.
  std::vector<double> values = { eval (l), eval (r) };
  Polynomial deriv (*this);
  deriv.differentiate ();
  for (double x : deriv.solve ())
    if (l <= x && x <= r)
      values.push_back (eval (x));
  std::sort (values.begin (), values.end ());
  return take_max ? values.back () : values.front ();
}

void
Polynomial::check_sol (double x) const
{
  Polynomial deriv (*this);
  deriv.differentiate ();
  // The value divided by the slope estimates the distance to the root, so the tolerance is about
  // 1e-8 in x.
  if (std::fabs (eval (x)) > std::fabs (deriv.eval (x)) * 1e-8)
    programming_error (_ ("not a root of polynomial\n"), "");
}

void
Polynomial::check_sols (std::vector<double> roots) const
{
  for (double x : roots)
    check_sol (x);
}
