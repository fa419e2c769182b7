#ifndef SEMI_TIE_COLUMN_HH
#define SEMI_TIE_COLUMN_HH

#include "vora-guile-macros.hh"

// The semi-ties of one chord, positioned together.
class Semi_tie_column
{
public:
  VO_DECLARE_SCHEME_CALLBACK (calc_positioning_done, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_head_direction, (SCM smob));
};

#endif // SEMI_TIE_COLUMN_HH
