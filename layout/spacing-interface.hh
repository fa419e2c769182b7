#ifndef SPACING_INTERFACE_HH
#define SPACING_INTERFACE_HH

#include "drul-array.hh"
#include "interval.hh"
#include "skyline.hh"

#include <vector>

class Grob;
class Item;

// A spacing wish: the columns it connects and the outlines of its sides.
struct Spacing_interface
{
  static Item *left_column (Grob *me);
  static Item *right_column (Grob *me);
  // The break-aligned item on side D that reaches furthest towards the
  // other side; its extent in *LAST_EXT.
  static Item *extremal_break_aligned_grob (Grob *me, Direction d,
                                            Direction break_dir,
                                            Interval *last_ext);
  // LEFT: a right-facing outline of the left items; RIGHT: a
  // left-facing one of the right items.
  static Drul_array<Skyline> skylines (Grob *me, Grob *right_col);
  static double minimum_distance (Grob *me, Grob *right_col);
  static std::vector<Item *> left_note_columns (Grob *me);
  static std::vector<Item *> right_note_columns (Grob *me);
};

#endif // SPACING_INTERFACE_HH
