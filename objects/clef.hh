#ifndef CLEF_HH
#define CLEF_HH

#include "vora-guile-macros.hh"

// The clef sign: its glyph and its drawing.
class Clef
{
public:
  VO_DECLARE_SCHEME_CALLBACK (calc_glyph_name, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM));
};

// The transposition number above or below a clef.
class Clef_modifier
{
public:
  VO_DECLARE_SCHEME_CALLBACK (calc_parent_alignment, (SCM));
};

#endif // CLEF_HH
