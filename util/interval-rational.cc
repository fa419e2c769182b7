/*
 * Supplies the Rational members of the interval template, with 1/0 as the infinite end.
 */
#include "interval.hh"

template <>
Rational
Interval_t<Rational>::infinity ()
{
  return Rational (1, 0);
}

template <>
Rational
Interval_t<Rational>::center () const
{
  return (at (LEFT) + at (RIGHT)) / Rational (2);
}

template <>
std::string
Interval_t<Rational>::T_to_string (Rational const &x)
{
  return x.to_string ();
}
