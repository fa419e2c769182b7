#include "tie.hh"

#include "item.hh"
#include "rhythmic-head.hh"
#include "spanner.hh"

Grob *
Tie::head (Grob *tie, Direction d)
{
  Spanner *me = dynamic_cast<Spanner *> (tie);
  Item *b = me ? me->get_bound (d) : nullptr;
  return has_named_interface (b, "note-head-interface") ? b : nullptr;
}
