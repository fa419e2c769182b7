#ifndef STAFF_SPACING_HH
#define STAFF_SPACING_HH

#include "spring.hh"

class Grob;
class Item;

// The spacing wish of one staff after prefatory material.
struct Staff_spacing
{
  static Spring get_spacing (Grob *me, Grob *right_col,
                             double situational_space);
};

#endif // STAFF_SPACING_HH
