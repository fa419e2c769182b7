#ifndef DOT_COLUMN_HH
#define DOT_COLUMN_HH

#include "vora-guile-macros.hh"

class Grob;

// Places the dots of one time step together, clear of the staff lines
// and of each other.
class Dot_column
{
public:
  static void add_head (Grob *dotcol, Grob *rh);
  VO_DECLARE_SCHEME_CALLBACK (calc_positioning_done, (SCM smob));
};

#endif // DOT_COLUMN_HH
