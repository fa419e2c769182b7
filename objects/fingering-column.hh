#ifndef FINGERING_COLUMN_HH
#define FINGERING_COLUMN_HH

#include "vora-guile-macros.hh"

class Grob;

// Fingerings beside a chord, spread so that they do not collide and
// lined up when they nearly are.
class Fingering_column
{
public:
  static void add_fingering (Grob *column, Grob *fingering);
  // A column left of the heads moves clear of the chord's accidentals.
  static void clear_accidentals (Grob *column);
  static void do_y_positioning (Grob *column);
  static void do_x_positioning (Grob *column);
  VO_DECLARE_SCHEME_CALLBACK (calc_positioning_done, (SCM smob));
};

struct Fingering_and_offset
{
  Grob *fingering;
  double offset;
  Fingering_and_offset (Grob *f, double o) : fingering (f), offset (o) {}
};

bool fingering_and_offset_less (Fingering_and_offset const &a,
                                Fingering_and_offset const &b);

#endif // FINGERING_COLUMN_HH
