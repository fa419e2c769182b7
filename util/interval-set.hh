#ifndef INTERVAL_SET_HH
#define INTERVAL_SET_HH

#include "interval.hh"

#include <vector>

// A union of disjoint closed intervals, sorted by left end.
class Interval_set
{
public:
  std::vector<Interval> intervals_;

  Interval_set () = default;

  static Interval_set interval_union (std::vector<Interval> list);
  Interval_set complement () const;
  std::vector<Interval>::const_iterator upper_bound (double x) const;
  double nearest_point (double x, Direction d) const;
};

#endif // INTERVAL_SET_HH
