#ifndef SEMI_TIE_HH
#define SEMI_TIE_HH

#include "vora-guile-macros.hh"

class Grob;
class Item;

// A tie attached to a note head on one side only.
class Semi_tie
{
public:
  static Item *head (Item *semi_tie);
  static int get_position (Item *semi_tie);
  static int get_column_rank (Item *semi_tie);
  static bool less (Grob *a, Grob *b);
  VO_DECLARE_SCHEME_CALLBACK (calc_control_points, (SCM smob));
};

#endif // SEMI_TIE_HH
