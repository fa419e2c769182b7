#ifndef SEPARATION_ITEM_HH
#define SEPARATION_ITEM_HH

#include "box.hh"
#include "grob-interface.hh"
#include "skyline.hh"
#include "vora-guile-macros.hh"

#include <vector>

class Grob;
class Item;

// A column as the outline of what it holds: the items that occupy it
// and those that count only next to a given left neighbour.
struct Separation_item
{
  static void add_item (Grob *me, Item *item);
  static void add_conditional_item (Grob *me, Grob *item);
  static bool is_empty (Grob *me);
  // The outlines of ME's items; with LEFT, the conditional ones as they
  // apply next to LEFT.
  static std::vector<Box> boxes (Grob *me, Grob *left);
  static Skyline conditional_skyline (Grob *me, Grob *left);
  // The least distance from L to R, also stored as a rod when positive.
  static double set_distance (Item *l, Item *r, double padding);

  VO_DECLARE_SCHEME_CALLBACK (calc_skylines, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM));
};

#endif // SEPARATION_ITEM_HH
