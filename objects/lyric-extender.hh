#ifndef LYRIC_EXTENDER_HH
#define LYRIC_EXTENDER_HH

#include "vora-guile-macros.hh"

// The line at the baseline of a syllable held over several notes.
class Lyric_extender
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
};

// The value of X when it is a finite real, else FALLBACK.
double lyric_finite_real (SCM x, double fallback);

#endif // LYRIC_EXTENDER_HH
