#ifndef MELODY_SPANNER_HH
#define MELODY_SPANNER_HH

#include "vora-guile-macros.hh"

class Grob;

// Neutral stems of a melodic line take the direction of the stems around
// them.
class Melody_spanner
{
public:
  static void add_stem (Grob *me, Grob *stem);
  VO_DECLARE_SCHEME_CALLBACK (calc_neutral_stem_direction, (SCM stem));
};

#endif // MELODY_SPANNER_HH
