#ifndef PERCENT_REPEAT_ITEM_HH
#define PERCENT_REPEAT_ITEM_HH

#include "stencil.hh"

class Grob;

// The shapes of repeat signs: beat slashes and percent signs.
class Percent_repeat_item_interface
{
public:
  // COUNT slashes side by side, centred on 0 vertically.
  static Stencil brew_slash (Grob *me, int count);
  // COUNT slashes between two dots.
  static Stencil x_percent (Grob *me, int count);
};

#endif // PERCENT_REPEAT_ITEM_HH
