#include "item.hh"

System *
Item::get_system () const
{
  Grob *g = get_parent (X);
  return g ? g->get_system () : nullptr;
}

