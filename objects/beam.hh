#ifndef BEAM_HH
#define BEAM_HH

#include "direction.hh"
#include "vora-guile-macros.hh"

class Grob;

// The measurements that stems, tremolos and the beam's own code ask of a
// beam.
class Beam
{
public:
  VO_DECLARE_SCHEME_CALLBACK (calc_normal_stems, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_cross_staff, (SCM smob));

  static int get_beam_count (Grob *me);
  static int get_direction_beam_count (Grob *me, Direction d);
  static double get_beam_thickness (Grob *me);
  static double get_beam_translation (Grob *me);
  static unsigned normal_stem_count (Grob *me);
  static Grob *first_normal_stem (Grob *me);
  static Grob *last_normal_stem (Grob *me);
  static bool is_knee (Grob *me);
  static bool is_cross_staff (Grob *me);
};

#endif // BEAM_HH
