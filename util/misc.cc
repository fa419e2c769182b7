/*
 * Offers small stateless numeric helpers for logarithms, rounding and curve shapes.
 */
#include "misc.hh"

#include <algorithm>
#include <cmath>

double
log_2 (double x)
{
  return std::log (x) / 0.6931471805599453;
}

double
directed_round (double x, Direction d)
{
  return d < 0 ? std::floor (x) : std::ceil (x);
}

double
peak_around (double a, double b, double x)
{
  if (x < 0)
    return 1.0;
  return std::max (a * (b - x) / (b * (x + a)), 0.0);
}

// Rises from 0 at x = 0 to 1 at x = a; b must not be 0.
double
convex_amplifier (double a, double b, double x)
{
  return (std::exp (x * b / a) - 1.0) / (std::exp (b) - 1.0);
}
