#ifndef SEPARATION_ITEM_HH
#define SEPARATION_ITEM_HH

class Grob;
class Item;

// A column as the separation item of its time position: the items that
// occupy it, and those that count only against some left neighbours.
struct Separation_item
{
  static void add_item (Grob *me, Item *item);
  static void add_conditional_item (Grob *me, Grob *item);
};

#endif // SEPARATION_ITEM_HH
