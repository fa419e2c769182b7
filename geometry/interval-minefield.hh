#ifndef INTERVAL_MINEFIELD_HH
#define INTERVAL_MINEFIELD_HH

#include <vector>

#include "interval.hh"

// The nearest placements below and above a start at which an object of
// size bulk touches none of the forbidden intervals.
class Interval_minefield
{
  std::vector<Interval> forbidden_intervals_;
  Interval feasible_;
  double bulk_;

public:
  Interval_minefield (Interval feasible, double bulk);

  void add_forbidden_interval (Interval forbid);
  void solve ();
  Interval feasible_placements () const { return feasible_; }
};

#endif // INTERVAL_MINEFIELD_HH
