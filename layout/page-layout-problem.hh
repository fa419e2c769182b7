#ifndef PAGE_LAYOUT_PROBLEM_HH
#define PAGE_LAYOUT_PROBLEM_HH

#include "grob.hh"

class Spring;

// The vertical spacing of staves on a page.
class Page_layout_problem
{
public:
  // Whether G takes part in staff spacing: its staff-affinity is no number.
  static bool is_spaceable (Grob *g);

  // Spacing specs: alists of basic-distance, minimum-distance, padding
  // and stretchability.
  static bool read_spacing_spec (SCM spec, double *dest, SCM sym);
  static void alter_spring_from_spacing_spec (SCM spec, Spring *spring);
  // The spec between two adjacent lines of a system, pure for the
  // columns START to END when PURE.
  static SCM get_spacing_spec (Grob *before, Grob *after, bool pure,
                               vsize start, vsize end);
  // A distance that the line break fixes between the two lines, or
  // minus infinity.
  static double get_fixed_spacing (Grob *before, Grob *after,
                                   int spaceable_index, bool pure,
                                   vsize start, vsize end);
  static void mark_as_spaceable (Grob *g);
};

#endif // PAGE_LAYOUT_PROBLEM_HH
