#ifndef PAGE_LAYOUT_PROBLEM_HH
#define PAGE_LAYOUT_PROBLEM_HH

#include "vora-guile.hh"

class Grob;

// The vertical spacing of staves on a page.
class Page_layout_problem
{
public:
  // Whether G takes part in staff spacing: its staff-affinity is no number.
  static bool is_spaceable (Grob *g);
  // The number under KEY of the spacing alist SPEC into *OUT; false, and
  // *OUT unchanged, when there is none.
  static bool read_spacing_spec (SCM spec, double *out, SCM key);
};

#endif // PAGE_LAYOUT_PROBLEM_HH
