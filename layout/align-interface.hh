#ifndef ALIGN_INTERFACE_HH
#define ALIGN_INTERFACE_HH

#include "grob.hh"

#include <vector>

// Stacks grobs along an axis: staves in a vertical alignment.
class Align_interface
{
public:
  // ELEMENT joins ALIGNMENT, which positions it on its axis.
  static void add_element (Grob *alignment, Grob *element);
  // Marks the elements array of ALIGNMENT as ordered.
  static void set_ordered (Grob *alignment);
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
};

#endif // ALIGN_INTERFACE_HH
