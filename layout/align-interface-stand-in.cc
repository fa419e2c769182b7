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
