/*
 * Answers two questions about the staves listed in a group's "elements": whether the group goes on
 * after a given staff, and which live staff lies outermost within a horizontal range. Both walk
 * the array in order and pass over null entries.
 */
#include "staff-grouper-interface.hh"

#include "grob-interface.hh"
#include "hara-kiri-group-spanner.hh"
#include "page-layout-problem.hh"
#include "pointer-group-interface.hh"

#include <algorithm>

// The first surviving spaceable element after STAFF decides alone. It must also name ME as its
// "staff-grouper", since being listed in the elements is not enough. A STAFF that is not listed,
// or has no survivor after it, gives false.
bool
Staff_grouper_interface::maybe_pure_within_group (Grob *me, Grob *staff,
                                                  bool pure, vsize start,
                                                  vsize end)
{
  std::vector<Grob *> const elts = extract_grob_array (me, "elements");
  auto it = std::find (elts.begin (), elts.end (), staff);
  if (it == elts.end ())
    return false;
  for (++it; it != elts.end (); ++it)
    {
      Grob *g = *it;
      if (!g || !Page_layout_problem::is_spaceable (g))
        continue;
      // The pure case asks about the columns from START to END and does not look at whether the
      // grob is live now.
      bool const survives
        = pure ? !Hara_kiri_group_spanner::request_suicide (g, start, end)
               : g->is_live ();
      if (survives)
        return unsmob<Grob> (get_object (g, "staff-grouper")) == me;
    }
  return false;
}

Grob *
Staff_grouper_interface::get_extremal_staff (Grob *me, Grob *refpoint,
                                             Direction dir,
                                             Interval const &range)
{
  std::vector<Grob *> const elts = extract_grob_array (me, "elements");
  for (vsize k = 0; k < elts.size (); k++)
    {
      Grob *g = elts[dir == UP ? k : elts.size () - 1 - k];
      if (!g)
        continue;
      // Has to come before is_live is read below, so that a staff removed by this call is passed
      // over.
      if (has_interface<Hara_kiri_group_spanner> (g))
        Hara_kiri_group_spanner::consider_suicide (g);
      Interval ext = g->extent (refpoint, X);
      ext.intersect (range);
      if (g->is_live () && !ext.is_empty ())
        return g;
    }
  return nullptr;
}

ADD_INTERFACE (Staff_grouper_interface,
               "A grob that collects staves together.",
               "staff-staff-spacing staffgroup-staff-spacing ");
