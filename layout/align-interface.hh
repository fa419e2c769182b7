#ifndef ALIGN_INTERFACE_HH
#define ALIGN_INTERFACE_HH

#include "grob.hh"

#include <vector>

// Stacks grobs along an axis, each as close to the one before as their
// outlines and spacing specs allow: staves in a vertical alignment.
class Align_interface
{
public:
  VO_DECLARE_SCHEME_CALLBACK (align_to_minimum_distances, (SCM));
  static void align_elements_to_minimum_distances (Grob *me, Axis a);

  // One translation per element of ELEMENTS along A.
  static std::vector<double>
  get_minimum_translations (Grob *me, std::vector<Grob *> const &elements,
                            Axis a);
  static std::vector<double>
  get_minimum_translations_without_min_dist (
    Grob *me, std::vector<Grob *> const &elements, Axis a);
  // The estimated translations for the columns START to END, cached per
  // range; empty for no elements.
  static std::vector<double>
  get_pure_minimum_translations (Grob *alignment,
                                 std::vector<Grob *> const &elements, Axis a,
                                 vsize start, vsize end);
  // The estimated Y translation of CHILD within ALIGNMENT for the columns
  // START to END.
  static double get_pure_child_y_translation (Grob *alignment, Grob *child,
                                              vsize start, vsize end);

  static void set_ordered (Grob *me);
  static Axis axis (Grob *me);
  static void add_element (Grob *me, Grob *element);

  // Places the staves of ALIGNMENT's system where a page of that system
  // alone puts them.
  static void align_elements_to_ideal_distances (Grob *alignment);
  VO_DECLARE_SCHEME_CALLBACK (align_to_ideal_distances, (SCM));

private:
  static std::vector<double> internal_get_minimum_translations (
    Grob *me, std::vector<Grob *> const &elements, Axis a,
    bool include_fixed_spacing, bool pure, vsize start, vsize end);
};

#endif // ALIGN_INTERFACE_HH
