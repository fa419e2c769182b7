#include "spanner.hh"

#include "item.hh"

void
Spanner::derived_mark () const
{
  if (!SCM_UNBNDP (pure_property_cache_))
    scm_gc_mark (pure_property_cache_);
}

System *
Spanner::get_system () const
{
  Item *l = spanned_drul_[0];
  Item *r = spanned_drul_[1];
  if (!l || !r)
    return nullptr;
  System *s = l->get_system ();
  return s == r->get_system () ? s : nullptr;
}

void
Spanner::set_bound (Direction d, Item *i)
{
  spanned_drul_[d > 0 ? 1 : 0] = i;
}
