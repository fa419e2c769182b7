#ifndef ENCLOSING_BRACKET_HH
#define ENCLOSING_BRACKET_HH

#include "vora-guile-macros.hh"

// A pair of vertical brackets on either side of a group of grobs.
class Enclosing_bracket
{
public:
  VO_DECLARE_SCHEME_CALLBACK (width, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
};

#endif // ENCLOSING_BRACKET_HH
