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
};

#endif // NOTE_SPACING_HH
