#ifndef BREATHING_SIGN_HH
#define BREATHING_SIGN_HH

#include "vora-guile-macros.hh"

// A breath mark, or in chant a division of the melody drawn as strokes
// through the staff.
class Breathing_sign
{
public:
  VO_DECLARE_SCHEME_CALLBACK (offset_callback, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (divisio_minima, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (divisio_maior, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (divisio_maxima, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (finalis, (SCM smob));
};

#endif // BREATHING_SIGN_HH
