#ifndef ACCIDENTAL_HH
#define ACCIDENTAL_HH

#include "vora-guile-macros.hh"

#include <libguile.h>

#include <string>

class Grob;
class Stencil;

// The sign of one altered note: drawn by alteration, with an optional
// restored natural and parentheses.
class Accidental_interface
{
public:
  VO_DECLARE_SCHEME_CALLBACK (horizontal_skylines, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (height, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (remove_tied, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));

  // The glyph name that `glyph-name-alist` gives for `alteration`, #f
  // when it gives no string.
  static SCM glyph_name (Grob *me);
};

#endif // ACCIDENTAL_HH
