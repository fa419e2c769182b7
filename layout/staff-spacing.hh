#ifndef STAFF_SPACING_HH
#define STAFF_SPACING_HH

#include "interval.hh"
#include "spring.hh"

class Grob;
class Item;

// The spacing wish of one staff after prefatory material.
struct Staff_spacing
{
  static Spring get_spacing (Grob *me, Grob *right_col,
                             double situational_space);
  // The vertical span of a bar line in staff spaces; empty for anything
  // else, and for bar glyphs not starting with "|" or ".".
  static Interval bar_y_positions (Grob *bar);
  static double next_notes_correction (Grob *me, Grob *last_grob);
  static double optical_correction (Grob *me, Grob *g, Interval bar_height);
};

#endif // STAFF_SPACING_HH
