/*
 * Decides whether a group has anything worth keeping between two columns and, when it has not,
 * kills the group with its children. The interesting items are turned once into a sorted vector of
 * column ranks, which a binary search tests against a line's first and last rank. The extent,
 * skyline and forced callbacks judge the group by its real bounds and may kill it, while the pure
 * height callback puts the same question for a supposed line and only reports an empty height.
 * Other groups can overrule a group's own answer either way.
 */
#include "hara-kiri-group-spanner.hh"

#include "axis-group-interface.hh"
#include "grob-interface.hh"
#include "item.hh"
#include "paper-column.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "system.hh"

#include <algorithm>

void
Hara_kiri_group_spanner::add_interesting_item (Grob *me, Grob *item)
{
  Pointer_group_interface::add_unordered_grob (
    me, vo_symbol2scm ("items-worth-living"), item);
}

// Halves the range until a probe falls within MIN to MAX, both included. With elements 2, 5, 9 and
// a range of 3 to 4, the probe 5 is too high, then 2 is too low, and nothing is left. An element
// that is no valid index reads as 0.
bool
find_in_range (SCM vector, vsize lo, vsize hi, vsize min, vsize max)
{
  while (lo < hi)
    {
      vsize const mid = lo + (hi - lo) / 2;
      SCM x = scm_c_vector_ref (vector, mid);
      vsize const v = is_scm<vsize> (x) ? from_scm<vsize> (x) : 0;
      if (min <= v && v <= max)
        return true;
      if (v < min)
        lo = mid + 1;
      else
        hi = mid;
    }
  return false;
}

namespace
{
// Every rank an interesting item spans, ascending, each once.
SCM
important_column_ranks (Grob *me)
{
  // The ranks are worked out at the first query and then kept on the grob, so the interesting
  // items have to be registered before it.
  SCM stored = get_property (me, "important-column-ranks");
  if (scm_is_vector (stored))
    return stored;
  // A span reaches no farther than the score's columns.
  System *root = get_root_system (me);
  long const columns
    = root ? long (extract_grob_array (root, "columns").size ()) : 0;
  std::vector<long> ranks;
  for (Grob *g : extract_grob_array (me, "items-worth-living"))
    {
      if (!g)
        continue;
      // An item spanning ranks 3 to 5 adds 3, 4 and 5; an empty span, its left end above its
      // right, adds nothing.
      Interval_t<int> const span = g->spanned_rank_interval ();
      long const lo = std::max (0L, long (span[LEFT]));
      long const hi = root ? std::min (long (span[RIGHT]), columns - 1)
                           : long (span[RIGHT]);
      for (long r = lo; r <= hi; r++)
        ranks.push_back (r);
    }
  // Items may share columns and come in no set order, while find_in_range needs ascending ranks.
  std::sort (ranks.begin (), ranks.end ());
  ranks.erase (std::unique (ranks.begin (), ranks.end ()), ranks.end ());
  SCM vec = scm_c_make_vector (ranks.size (), SCM_EOL);
  for (vsize i = 0; i < ranks.size (); i++)
    scm_c_vector_set_x (vec, i, scm_from_long (ranks[i]));
  set_property (me, "important-column-ranks", vec);
  return vec;
}

bool
alone_stays (Grob *g, vsize start, vsize end)
{
  return !Hara_kiri_group_spanner::request_suicide_alone (g, start, end);
}

vsize
bound_rank (Spanner *me, Direction d, vsize fallback)
{
  Item *b = me->get_bound (d);
  Paper_column *col = b ? b->get_column () : nullptr;
  return col && col->get_rank () >= 0 ? vsize (col->get_rank ()) : fallback;
}
} // namespace

bool
Hara_kiri_group_spanner::request_suicide_alone (Grob *me, vsize start,
                                                vsize end)
{
  if (!scm_is_eq (get_property (me, "remove-empty"), SCM_BOOL_T))
    return false;
  // A line from column 0 is the score's first, and there an empty group stays unless remove-first
  // is exactly true.
  if (!scm_is_eq (get_property (me, "remove-first"), SCM_BOOL_T) && start == 0)
    return false;
  SCM ranks = important_column_ranks (me);
  return !find_in_range (ranks, 0, scm_c_vector_length (ranks), start, end);
}

bool
Hara_kiri_group_spanner::request_suicide (Grob *me, vsize start, vsize end)
{
  // The order of the tests is their precedence: a live group here that stays removes ME even if ME
  // has interesting items; next, ME's own answer can keep it; only then can keep-alive-with save
  // it. The others are asked through alone_stays, which ignores their own lists, so groups naming
  // each other do not recurse.
  for (Grob *g : extract_grob_array (me, "make-dead-when"))
    if (g && g->is_live () && alone_stays (g, start, end))
      return true;
  if (alone_stays (me, start, end))
    return false;
  for (Grob *g : extract_grob_array (me, "keep-alive-with"))
    if (g && g->is_live () && alone_stays (g, start, end))
      return false;
  return true;
}

void
Hara_kiri_group_spanner::consider_suicide (Grob *me)
{
  Spanner *sp = dynamic_cast<Spanner *> (me);
  if (!sp)
    {
      me->programming_error ("only a spanner can remove itself as empty");
      return;
    }
  if (!request_suicide (me, bound_rank (sp, LEFT, 0),
                        bound_rank (sp, RIGHT, PURE_END_OF_SCORE)))
    return;
  // The children are gathered before the first one dies, and the group itself goes last.
  std::vector<Grob *> children;
  Axis_group_interface::get_children (me, &children);
  for (Grob *g : children)
    g->suicide ();
  me->suicide ();
}

VO_MAKE_SCHEME_CALLBACK (Hara_kiri_group_spanner, y_extent, 1);
SCM
Hara_kiri_group_spanner::y_extent (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, __func__);
  consider_suicide (me);
  return Axis_group_interface::generic_group_extent (me, Y);
}

VO_MAKE_SCHEME_CALLBACK (Hara_kiri_group_spanner, calc_skylines, 1);
SCM
Hara_kiri_group_spanner::calc_skylines (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, __func__);
  consider_suicide (me);
  return Axis_group_interface::calc_skylines (smob);
}

VO_MAKE_SCHEME_CALLBACK (Hara_kiri_group_spanner, pure_height, 3);
SCM
Hara_kiri_group_spanner::pure_height (SCM smob, SCM start_scm, SCM end_scm)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, __func__);
  vsize const start = pure_rank_arg (start_scm, 0);
  vsize const end = pure_rank_arg (end_scm, PURE_END_OF_SCORE);
  // An empty interval, unlike one from 0 to 0, adds nothing when united with other heights.
  if (request_suicide (me, start, end))
    return interval_to_scm (Interval ());
  return interval_to_scm (
    Axis_group_interface::pure_group_height (me, start, end));
}

VO_MAKE_SCHEME_CALLBACK (Hara_kiri_group_spanner, force_hara_kiri_callback, 1);
SCM
Hara_kiri_group_spanner::force_hara_kiri_callback (SCM smob)
{
  consider_suicide (vo_smob_arg<Grob> (smob, 1, __func__));
  return vo_from_double (0.0);
}

VO_MAKE_SCHEME_CALLBACK (Hara_kiri_group_spanner,
                         force_hara_kiri_in_y_parent_callback, 1);
SCM
Hara_kiri_group_spanner::force_hara_kiri_in_y_parent_callback (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, __func__);
  if (Grob *parent = me->get_parent (Y))
    force_hara_kiri_callback (parent->self_cell ());
  else
    me->programming_error ("no Y parent to remove as empty");
  return vo_from_double (0.0);
}

ADD_INTERFACE (Hara_kiri_group_spanner,
               "A group spanner that keeps track of interesting items.  If it"
               " doesn't contain any after line breaking, it removes itself"
               " and all its children.  Greater control can be exercised via"
               " @code{remove-layer} which can prioritize layers so only the"
               " lowest-numbered non-empty layer is retained; make the layer"
               " independent of the group; or make it dependent on any other"
               " member of the group",
               "items-worth-living important-column-ranks keep-alive-with "
               "make-dead-when remove-empty remove-first remove-layer ");
