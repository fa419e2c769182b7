#ifndef ARPEGGIO_HH
#define ARPEGGIO_HH

#include "vora-guile-macros.hh"

class Grob;

// The sign before a chord to be spread: a wave, a bracket or a slur
// over the range of the heads of its stems.
class Arpeggio
{
public:
  static Grob *get_common_y (Grob *me);
  VO_DECLARE_SCHEME_CALLBACK (calc_cross_staff, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_positions, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (brew_chord_bracket, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (brew_chord_slur, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (width, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (pure_height, (SCM smob, SCM start, SCM end));
};

#endif // ARPEGGIO_HH
