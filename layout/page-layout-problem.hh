#ifndef PAGE_LAYOUT_PROBLEM_HH
#define PAGE_LAYOUT_PROBLEM_HH

class Grob;

// The vertical spacing of staves on a page.
class Page_layout_problem
{
public:
  // Whether G takes part in staff spacing: its staff-affinity is no number.
  static bool is_spaceable (Grob *g);
};

#endif // PAGE_LAYOUT_PROBLEM_HH
