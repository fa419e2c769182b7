#ifndef TUPLET_NUMBER_HH
#define TUPLET_NUMBER_HH

#include "drul-array.hh"
#include "vora-guile-macros.hh"

#include <vector>

class Grob;

// The number of a tuplet: in its bracket's gap, or against a kneed beam.
class Tuplet_number
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_x_offset, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_y_offset, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_cross_staff, (SCM smob));

  static Grob *select_reference_stem (Grob *number,
                                      std::vector<Grob *> const &columns);
  static Drul_array<Grob *> adjacent_note_columns (Grob *number,
                                                   Grob *ref_stem);
  static bool knee_position_against_beam (Grob *number, Grob *ref_stem);
};

#endif // TUPLET_NUMBER_HH
