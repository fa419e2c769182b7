#ifndef NOTE_SPACING_HH
#define NOTE_SPACING_HH

#include "spring.hh"

class Grob;
class Item;

// The spacing wish of one voice from its notes to the next column.
struct Note_spacing
{
  static Spring get_spacing (Grob *me, Item *right_col, Spring base,
                             double increment);
  // Adds to *SPACE the optical correction for the stem directions of the
  // notes on either side.
  static void stem_dir_correction (Grob *me, Item *rcolumn, double increment,
                                   double *space);
};

#endif // NOTE_SPACING_HH
