#ifndef PERCENT_REPEAT_ITEM_HH
#define PERCENT_REPEAT_ITEM_HH

#include "stencil.hh"
#include "vora-guile-macros.hh"

class Grob;

// The signs of abbreviated repeats: beat slashes and percent signs.
class Percent_repeat_item_interface
{
public:
  VO_DECLARE_SCHEME_CALLBACK (beat_slash, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (double_percent, (SCM smob));
  // COUNT slashes side by side, centred vertically on 0.
  static Stencil brew_slash (Grob *me, int count);
  // COUNT slashes between two dots.
  static Stencil x_percent (Grob *me, int count);
};

#endif // PERCENT_REPEAT_ITEM_HH
