/*
 * Gives the double, int and size_t intervals their infinite ends, midpoints and text, and holds
 * the rounding helper.
 */
#include "interval.hh"

#include "std-string.hh"

#include <cmath>
#include <limits>

template <>
double
Interval_t<double>::infinity ()
{
  return HUGE_VAL;
}

template <>
double
Interval_t<double>::center () const
{
  // An interval fresh from set_empty gives NaN here, the sum of opposite infinities.
  return (at (LEFT) + at (RIGHT)) * 0.5;
}

template <>
std::string
Interval_t<double>::T_to_string (double const &x)
{
  return ::to_string ("%f", x);
}

template <>
int
Interval_t<int>::infinity ()
{
  return std::numeric_limits<int>::max ();
}

// Wider arithmetic: the sum of two ints may not fit in one.
template <>
int
Interval_t<int>::center () const
{
  return static_cast<int> ((static_cast<long long> (at (LEFT)) + at (RIGHT)) / 2);
}

template <>
std::string
Interval_t<int>::T_to_string (int const &x)
{
  return std::to_string (x);
}

template <>
size_t
Interval_t<size_t>::infinity ()
{
  return std::numeric_limits<size_t>::max ();
}

template <>
size_t
Interval_t<size_t>::center () const
{
  // The sum can need 65 bits, hence the wider type.
  return static_cast<size_t> ((static_cast<unsigned __int128> (at (LEFT)) + at (RIGHT)) >> 1);
}

template <>
std::string
Interval_t<size_t>::T_to_string (size_t const &x)
{
  return std::to_string (x);
}

double
round_halfway_up (double x)
{
  // 2.5 gives floor (2.0) + 1 = 3, and -2.5 gives floor (-3.0) + 1 = -2.
  return std::floor (x - 0.5) + 1;
}
