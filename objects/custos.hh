#ifndef CUSTOS_HH
#define CUSTOS_HH

#include "vora-guile-macros.hh"

#include <string>

class Grob;

// The sign at a line's end that shows the pitch of the next note.
class Custos
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  // The glyph for ME's style, position and the staff lines.
  static std::string glyph_name (Grob *me);
};

#endif // CUSTOS_HH
