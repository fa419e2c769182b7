#ifndef DIRECTION_ARITHMETIC_HH
#define DIRECTION_ARITHMETIC_HH

#include "direction.hh"

// Directions as signs in arithmetic with reals, for the code that
// computes with them a lot (the slur search).  Not in direction.hh: these
// overloads make some mixed integer expressions ambiguous.
inline double
operator* (Direction d, double x)
{
  return static_cast<int> (d) * x;
}

inline double
operator* (double x, Direction d)
{
  return x * static_cast<int> (d);
}

inline double
operator+ (Direction d, double x)
{
  return static_cast<int> (d) + x;
}

inline double
operator/ (Direction d, double x)
{
  return static_cast<int> (d) / x;
}

#endif // DIRECTION_ARITHMETIC_HH
