#ifndef STEM_HH
#define STEM_HH

#include "drul-array.hh"
#include "interval.hh"

class Grob;
class Item;

// The stem of a chord: the hub that holds its heads.
class Stem
{
public:
  // DOWN the lowest head, UP the highest; null without heads.
  static Drul_array<Grob *> extremal_heads (Grob *me);
  // The head at the root of the stem, and the one at its end.
  static Grob *first_head (Grob *me);
  static Grob *last_head (Grob *me);
  // The unrounded positions of the lowest and highest heads.
  static Interval head_positions (Grob *me);
  static Grob *flag (Grob *me);
};

#endif // STEM_HH
