#ifndef ALIGN_INTERFACE_HH
#define ALIGN_INTERFACE_HH

#include "grob.hh"

#include <vector>

// Stacks grobs along an axis: staves in a vertical alignment.
class Align_interface
{
public:
  // The estimated Y translation of CHILD within ALIGNMENT for the columns
  // START to END.
  static double get_pure_child_y_translation (Grob *alignment, Grob *child,
                                              vsize start, vsize end);
  // The estimated translations of ELEMENTS along A for the columns START
  // to END, one per element; empty when unknown.
  static std::vector<double>
  get_pure_minimum_translations (Grob *alignment,
                                 std::vector<Grob *> const &elements, Axis a,
                                 vsize start, vsize end);
  // The translations of ELEMENTS along A after line breaking, one per
  // element, with and without the minimum distances.
  static std::vector<double>
  get_minimum_translations (Grob *alignment,
                            std::vector<Grob *> const &elements, Axis a);
  static std::vector<double>
  get_minimum_translations_without_min_dist (
    Grob *alignment, std::vector<Grob *> const &elements, Axis a);
  // Places the staves of ALIGNMENT's system where a page of that system
  // alone puts them.
  static void align_elements_to_ideal_distances (Grob *alignment);
  VO_DECLARE_SCHEME_CALLBACK (align_to_ideal_distances, (SCM));
};

#endif // ALIGN_INTERFACE_HH
