#ifndef DRUL_ARRAY_HH
#define DRUL_ARRAY_HH

#include "direction.hh"

// Two values of one type, addressed by a Direction: the first by LEFT or
// DOWN, the second by RIGHT or UP.
template <class T>
struct Drul_array
{
  T array_[2];

  Drul_array () : array_ () {}
  Drul_array (T const &left, T const &right) : array_ { left, right } {}

  T &at (Direction d) { return array_[d > 0]; }
  T const &at (Direction d) const { return array_[d > 0]; }
  T &operator[] (Direction d) { return at (d); }
  T const &operator[] (Direction d) const { return at (d); }
  T &front () { return array_[0]; }
  T const &front () const { return array_[0]; }
  T &back () { return array_[1]; }
  T const &back () const { return array_[1]; }
};

#endif // DRUL_ARRAY_HH
