#ifndef STEM_TREMOLO_HH
#define STEM_TREMOLO_HH

#include "direction.hh"
#include "grob-interface.hh"
#include "vora-guile-macros.hh"

class Grob;
class Stencil;

// The slashes across a stem that mark a single-note tremolo.
class Stem_tremolo
{
public:
  VO_DECLARE_SCHEME_CALLBACK (calc_slope, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_width, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_shape, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (pure_height, (SCM smob, SCM start, SCM end));
  VO_DECLARE_SCHEME_CALLBACK (width, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_y_offset, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (pure_calc_y_offset,
                              (SCM smob, SCM start, SCM end));
  VO_DECLARE_SCHEME_CALLBACK (calc_direction, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));

  static double y_offset (Grob *me, bool pure);
  // The distance between two slashes.
  static double get_beam_translation (Grob *me);
  // The height of the slash group drawn with slope 0.35.
  static double vertical_length (Grob *me);
  static Stencil raw_stencil (Grob *me, double slope, Direction dir);
  static Stencil untranslated_stencil (Grob *me, double slope);
};

#endif // STEM_TREMOLO_HH
