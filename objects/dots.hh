#ifndef DOTS_HH
#define DOTS_HH

#include "vora-guile-macros.hh"

// The augmentation dots of one rhythmic head.
class Dots
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  // More dots than this are drawn as this many.
  static constexpr int max_dot_count = 100;
};

#endif // DOTS_HH
