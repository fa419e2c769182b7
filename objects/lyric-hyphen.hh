#ifndef LYRIC_HYPHEN_HH
#define LYRIC_HYPHEN_HH

#include "vora-guile-macros.hh"

// The dashes centred between two syllables of one word.
class Lyric_hyphen
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (set_spacing_rods, (SCM smob));
  // A shorter dash period counts as this: a long line keeps a bounded
  // number of dashes.
  static constexpr double min_dash_period = 0.05;
};

#endif // LYRIC_HYPHEN_HH
