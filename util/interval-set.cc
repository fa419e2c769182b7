/*
 * Builds sets of closed intervals and answers questions about them. interval_union yields the
 * sorted, disjoint list that the other methods rely on: the binary search needs the order, and
 * complement reads the gaps between neighbours.
 */
#include "interval-set.hh"

#include <algorithm>
#include <cfloat>
#include <cmath>

Interval_set
Interval_set::interval_union (std::vector<Interval> list)
{
  std::sort (list.begin (), list.end (), Interval::left_less);
  Interval_set ret;
  for (Interval const &i : list)
    {
      // An empty interval adds nothing, also when it sorts first.
      if (i.is_empty ())
        continue;
      // Closed intervals that share an end merge, so [1,3] and [3,5] become [1,5].
      if (!ret.intervals_.empty () && ret.intervals_.back ()[RIGHT] >= i[LEFT])
        ret.intervals_.back ()[RIGHT]
          = std::max (ret.intervals_.back ()[RIGHT], i[RIGHT]);
      else
        ret.intervals_.push_back (i);
    }
  return ret;
}

Interval_set
Interval_set::complement () const
{
  Interval_set ret;
  if (intervals_.empty ())
    {
      ret.intervals_.push_back (Interval (-HUGE_VAL, HUGE_VAL));
      return ret;
    }
  // A left end at minus infinity leaves no gap below it.
  if (intervals_.front ()[LEFT] >= -DBL_MAX)
    ret.intervals_.push_back (Interval (-HUGE_VAL, intervals_.front ()[LEFT]));
  for (size_t i = 1; i < intervals_.size (); i++)
    ret.intervals_.push_back (Interval (intervals_[i - 1][RIGHT], intervals_[i][LEFT]));
  if (intervals_.back ()[RIGHT] <= DBL_MAX)
    ret.intervals_.push_back (Interval (intervals_.back ()[RIGHT], HUGE_VAL));
  return ret;
}

std::vector<Interval>::const_iterator
Interval_set::upper_bound (double x) const
{
  // Finds the first interval that starts after x, so only the one before it can contain x.
  return std::upper_bound (intervals_.begin (), intervals_.end (), x,
                           [] (double v, Interval const &i) { return v < i[LEFT]; });
}

double
Interval_set::nearest_point (double x, Direction d) const
{
  auto u = upper_bound (x);
  double above = u == intervals_.end () ? HUGE_VAL : (*u)[LEFT];
  double below = -HUGE_VAL;
  if (u != intervals_.begin ())
    {
      below = (*(u - 1))[RIGHT];
      if (below >= x)
        return x;
    }
  if (d == UP)
    return above;
  if (d == DOWN)
    return below;
  // A tie goes down: between [0,2] and [4,5], x = 3 gives 2.
  return above - x < x - below ? above : below;
}
