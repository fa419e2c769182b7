#ifndef HAIRPIN_HH
#define HAIRPIN_HH

#include "vora-guile-macros.hh"

#include <libguile.h>

// The wedge of a crescendo or decrescendo.
class Hairpin
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (pure_height, (SCM, SCM, SCM));
  VO_DECLARE_SCHEME_CALLBACK (broken_bound_padding, (SCM));
};

#endif // HAIRPIN_HH
