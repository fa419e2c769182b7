#ifndef SCRIPT_INTERFACE_HH
#define SCRIPT_INTERFACE_HH

#include "direction.hh"
#include "vora-guile-macros.hh"

#include <libguile.h>

class Grob;
class Stencil;

// An articulation sign above or below a note: its glyph from the music
// font, its side, its attachment to the head at the stem's start.
class Script_interface
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_direction, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_cross_staff, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_positioning_done, (SCM smob));

  // The glyph of `script-stencil` for the side D.
  static Stencil get_stencil (Grob *me, Direction d);
  // The side that the direction source gives, 0 without a source.
  static Direction get_direction (Grob *me);
};

// Text scripts: registered for their properties only.
class Text_script
{
};

#endif // SCRIPT_INTERFACE_HH
