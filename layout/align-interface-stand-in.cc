// Stands in for vertical alignment until it exists: the interface is
// registered and no child is moved.

#include "align-interface.hh"

#include "grob-interface.hh"

double
Align_interface::get_pure_child_y_translation (Grob *, Grob *, vsize, vsize)
{
  return 0.0;
}

ADD_INTERFACE (Align_interface,
               "Order grobs from top to bottom, left to right, right to left"
               " or bottom to top.  For vertical alignments of staves, the"
               " @code{line-break-system-details} of the left"
               " @ref{NonMusicalPaperColumn} may be set to tune vertical"
               " spacing.",
               "align-dir axes elements minimum-translations-alist padding "
               "positioning-done stacking-dir ");

namespace
{
// The elements stacked touching, top to bottom, by their own extents.
std::vector<double>
stacked_translations (std::vector<Grob *> const &elements)
{
  // One entry per element, in the order given. With extents of -2 to 2 and -1 to 1, the second
  // lands at -2 - 1 = -3, where its top meets the first one's bottom at -2.
  std::vector<double> out;
  double y = 0;
  Interval previous;
  for (Grob *g : elements)
    {
      Interval const e = g->extent (g, Y);
      if (!out.empty () && !e.is_empty () && !previous.is_empty ())
        y += previous[DOWN] - e[UP];
      out.push_back (y);
      // An empty extent takes the current position but is not kept as previous, so the next
      // element touches the last one that has an extent.
      if (!e.is_empty ())
        previous = e;
    }
  return out;
}
} // namespace

// The group and the axis play no part here, and the variant below gives the same numbers.
std::vector<double>
Align_interface::get_minimum_translations (Grob *,
                                           std::vector<Grob *> const &elements,
                                           Axis)
{
  return stacked_translations (elements);
}

std::vector<double>
Align_interface::get_minimum_translations_without_min_dist (
  Grob *, std::vector<Grob *> const &elements, Axis)
{
  return stacked_translations (elements);
}
