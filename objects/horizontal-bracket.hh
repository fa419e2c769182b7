#ifndef HORIZONTAL_BRACKET_HH
#define HORIZONTAL_BRACKET_HH

#include "vora-guile-macros.hh"

// A bracket under or over a group of note columns, as in analysis.
class Horizontal_bracket
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
};

#endif // HORIZONTAL_BRACKET_HH
