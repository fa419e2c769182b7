/*
 * Offers only static operations on a grob passed in, whose object properties hold the links to
 * heads, rest and stem, so the class itself has no state.
 */
#ifndef NOTE_COLUMN_HH
#define NOTE_COLUMN_HH

#include "direction.hh"
#include "interval.hh"

class Grob;
class Item;

// What one voice sounds at one moment: heads or a rest, and their stem.
class Note_column
{
public:
  static void add_head (Grob *me, Grob *head);
  static void set_stem (Grob *me, Grob *stem);
  static bool has_rests (Grob *me);
  static Grob *get_rest (Grob *me);
  static Item *get_stem (Grob *me);
  static Item *get_flag (Grob *me);
  static Grob *first_head (Grob *me);
  static Interval_t<int> head_positions_interval (Grob *me);
  static Direction dir (Grob *me);
  // The parameters are references to pointers, so this fits directly as the comparison when
  // sorting a vector of grobs.
  static bool shift_less (Grob *const &a, Grob *const &b);
  static Interval calc_main_extent (Grob *me);
  static Grob *accidentals (Grob *me);
  static Grob *dot_column (Grob *me);
  static Interval cross_staff_extent (Grob *me, Grob *refp);
};

#endif // NOTE_COLUMN_HH
