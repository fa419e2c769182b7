// Stands in for the pure heights of axis groups, the pure stacking of
// alignments and the removal of empty staves until they exist: nothing
// has a pure height, nothing is stacked, no staff is removed.

#include "align-interface.hh"
#include "axis-group-interface.hh"
#include "hara-kiri-group-spanner.hh"

Interval
Axis_group_interface::begin_of_line_pure_height (Grob *, vsize)
{
  return Interval ();
}

Interval
Axis_group_interface::rest_of_line_pure_height (Grob *, vsize, vsize)
{
  return Interval ();
}

std::vector<double>
Align_interface::get_pure_minimum_translations (Grob *, std::vector<Grob *> const &,
                                                Axis, vsize, vsize)
{
  return {};
}

void
Hara_kiri_group_spanner::consider_suicide (Grob *)
{
}
