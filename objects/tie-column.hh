#ifndef TIE_COLUMN_HH
#define TIE_COLUMN_HH

#include "vora-guile-macros.hh"

class Grob;
class Spanner;

// The ties leaving one chord, positioned together.
class Tie_column
{
public:
  static void add_tie (Grob *column, Spanner *tie);
  VO_DECLARE_SCHEME_CALLBACK (calc_positioning_done, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (before_line_breaking, (SCM smob));
};

#endif // TIE_COLUMN_HH
