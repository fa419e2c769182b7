#ifndef OTTAVA_BRACKET_HH
#define OTTAVA_BRACKET_HH

#include "vora-guile-macros.hh"

// The text and dashed line over music played octaves away from its notes.
class Ottava_bracket
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
};

#endif // OTTAVA_BRACKET_HH
