#ifndef MISC_HH
#define MISC_HH

#include "direction.hh"
#include "international.hh"
#include "warn.hh"

#include <string>

double log_2 (double x);
// floor for a negative direction, else ceil.
double directed_round (double x, Direction d);
// 1 up to x = 0, falling to 0 at x = b.
double peak_around (double a, double b, double x);
double convex_amplifier (double a, double b, double x);

// floor (log2 (d)).  Score text reaches this through durations, so a
// non-positive argument is an error, not a fatal one; it gives 0.
template <class T>
int
intlog2 (T d)
{
  if (d <= 0)
    {
      non_fatal_error (_ ("intlog2 with negative argument: ") + std::to_string (d), "");
      return 0;
    }
  int i = 0;
  while ((d /= 2))
    i++;
  return i;
}

#endif // MISC_HH
