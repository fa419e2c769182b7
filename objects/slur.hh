#ifndef SLUR_HH
#define SLUR_HH

#include "bezier.hh"
#include "grob-interface.hh"
#include "vora-guile-macros.hh"

#include <vector>

class Grob;
class Grob_info;

// Slurs and phrasing slurs: direction, drawing, heights and skylines of
// the curve that the candidate search chose, and the offsets that keep
// other objects outside it.
class Slur
{
public:
  VO_DECLARE_SCHEME_CALLBACK (calc_control_points, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_direction, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (height, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (pure_height, (SCM smob, SCM start, SCM end));
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (outside_slur_callback, (SCM grob, SCM offset));
  VO_DECLARE_SCHEME_CALLBACK (pure_outside_slur_callback,
                              (SCM grob, SCM start, SCM end, SCM offset));
  VO_DECLARE_SCHEME_CALLBACK (outside_slur_cross_staff,
                              (SCM smob, SCM previous));
  VO_DECLARE_SCHEME_CALLBACK (calc_cross_staff, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (vertical_skylines, (SCM smob));

  static void add_column (Grob *slur, Grob *column);
  static void add_extra_encompass (Grob *slur, Grob *object);
  static void auxiliary_acknowledge_extra_object (
    Grob_info const &info, std::vector<Grob *> &slurs,
    std::vector<Grob *> &end_slurs);
  static void replace_breakable_encompass_objects (Grob *slur);
  static Bezier get_curve (Grob *slur);
};

#endif // SLUR_HH
