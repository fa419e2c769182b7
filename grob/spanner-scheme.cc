// The Scheme primitives of spanners.

#include "spanner.hh"

#include "item.hh"
#include "vora-guile-macros.hh"

VO_DEFINE (vo_spanner_p, "vo:spanner?", 1, 0, 0, (SCM g),
           "Is @var{g} a spanner object?")
{
  return scm_from_bool (unsmob<Spanner> (g));
}

VO_DEFINE (vo_spanner_broken_into, "vo:spanner-broken-into", 1, 0, 0,
           (SCM spanner), "Return broken-into list for @var{spanner}.")
{
  Spanner *me = unsmob<Spanner> (spanner);
  if (!me)
    vo_wrong_type_arg (__func__, 1, spanner, "spanner");
  SCM ret = SCM_EOL;
  Spanner_pieces const &pieces = me->broken_intos ();
  for (vsize i = pieces.size (); i--;)
    ret = scm_cons (pieces[i]->self_cell (), ret);
  return ret;
}

namespace
{
Spanner *
spanner_arg (SCM s, char const *fname)
{
  Spanner *me = unsmob<Spanner> (s);
  // Raises for anything but a spanner, so callers use the result unchecked.
  if (!me)
    vo_wrong_smob_arg (Grob::is_smob, s, 1, fname);
  return me;
}
} // namespace

VO_DEFINE (vo_spanner_set_bound_x, "vo:spanner-set-bound!", 3, 0, 0,
           (SCM spanner, SCM dir, SCM item),
           "Set grob @var{item} as bound in direction @var{dir} for"
           " @var{spanner}.")
{
  Spanner *me = spanner_arg (spanner, __func__);
  VO_ASSERT_TYPE (is_scm<Direction>, dir, 2);
  Item *it = unsmob<Item> (item);
  if (!it)
    vo_wrong_smob_arg (Grob::is_smob, item, 3, __func__);
  // set_bound may still turn the item down, with a programming error and the old bound left in
  // place; the caller isn't told.
  me->set_bound (from_scm<Direction> (dir), it);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_spanner_bound, "vo:spanner-bound", 2, 0, 0,
           (SCM spanner, SCM dir),
           "Get one of the bounds of @var{spanner}.  @var{dir} is"
           " @w{@code{-1}} for left, and @code{1} for right.")
{
  Spanner *me = spanner_arg (spanner, __func__);
  VO_ASSERT_TYPE (is_scm<Direction>, dir, 2);
  Item *b = me->get_bound (from_scm<Direction> (dir));
  // A bound not set yet reads as the empty list.
  return b ? b->self_cell () : SCM_EOL;
}
