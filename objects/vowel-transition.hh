#ifndef VOWEL_TRANSITION_HH
#define VOWEL_TRANSITION_HH

#include "vora-guile-macros.hh"

// The room a vowel transition needs between its syllables.
class Vowel_transition
{
public:
  VO_DECLARE_SCHEME_CALLBACK (set_spacing_rods, (SCM smob));
};

#endif // VOWEL_TRANSITION_HH
