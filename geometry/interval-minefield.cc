/*
 * Pushes the two ends of a start interval outward until an object centred on either end is clear
 * of the stored intervals. The ends move independently of each other. Passes over the list repeat,
 * because stepping clear of one interval can land on another that was already tested.
 */
#include "interval-minefield.hh"

#include <cfloat>

namespace
{
bool
touches (Interval const &forbid, Interval const &bead)
{
  // The last two tests catch a forbidden interval lying wholly inside the bead.
  return forbid.contains (bead[LEFT]) || forbid.contains (bead[RIGHT])
         || bead.contains (forbid[LEFT]) || bead.contains (forbid[RIGHT]);
}
} // namespace

Interval_minefield::Interval_minefield (Interval feasible, double bulk)
  : feasible_ (feasible), bulk_ (bulk)
{
}

void
Interval_minefield::add_forbidden_interval (Interval forbid)
{
  forbidden_intervals_.push_back (forbid);
}

void
Interval_minefield::solve ()
{
  double const margin = 1e-10;
  double const half = bulk_ * 0.5;
  bool moved;
  do
    {
      moved = false;
      for (Interval const &forbid : forbidden_intervals_)
        {
          for (Direction d : {DOWN, UP})
            {
              double &end = feasible_[d];
              if (double (d) * forbid[d] > DBL_MAX)
                {
                  end = forbid[d];
                  continue;
                }
              Interval const bead (end - half, end + half);
              if (!touches (forbid, bead))
                continue;
              // With bulk 2, a start at 0 and [-1, 3] forbidden, DOWN goes to just below -2 and UP
              // to just above 4.
              double const to = d == DOWN ? forbid[DOWN] - (half + margin)
                                          : half + margin + forbid[UP];
              // Only a real move outward counts: far from zero the margin
              // can round away, and the passes must end.
              if (double (d) * (to - end) > 0)
                {
                  end = to;
                  moved = true;
                }
            }
        }
    }
  while (moved);
}
