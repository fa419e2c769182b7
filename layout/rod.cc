/*
 * Converts a minimum distance between two items into one between their columns and registers it
 * there.
 */
#include "rod.hh"

#include "paper-column.hh"
#include "spaceable-grob.hh"

void
Rod::add_to_cols ()
{
  if (!item_drul_[LEFT] || !item_drul_[RIGHT])
    return;
  Paper_column *cols[2] = {nullptr, nullptr};
  for (Direction d : {LEFT, RIGHT})
    {
      Item *i = item_drul_[d];
      Paper_column *c = i->get_column ();
      // With the left item 2 right of its column and the right item 1, a distance of 5 becomes 5 +
      // 2 - 1 = 6.
      if (c)
        distance_ += (d == LEFT ? 1 : -1) * i->relative_coordinate (c, X);
      cols[d > 0] = c;
      item_drul_[d] = c;
    }
  if (cols[0] && cols[1] && cols[0] != cols[1])
    Spaceable_grob::add_rod (cols[0], cols[1], distance_);
}

double
Rod::bounds_protrusion () const
{
  double p = 0.0;
  if (Item *l = item_drul_[LEFT])
    p += l->extent (l, X)[RIGHT];
  if (Item *r = item_drul_[RIGHT])
    p -= r->extent (r, X)[LEFT];
  return p;
}
