#ifndef LINE_SPANNER_HH
#define LINE_SPANNER_HH

#include "direction.hh"
#include "vora-guile-macros.hh"

#include <libguile.h>

class Spanner;

// A straight line between two objects, with optional arrows and symbols
// at its ends.
class Line_spanner
{
public:
  VO_DECLARE_SCHEME_CALLBACK (calc_left_bound_info, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (calc_right_bound_info, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (calc_left_bound_info_and_text, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (calc_cross_staff, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM));

  static SCM calc_bound_info (Spanner *me, Direction dir);
};

#endif // LINE_SPANNER_HH
