#ifndef ROD_HH
#define ROD_HH

#include "drul-array.hh"

class Item;

// A minimum distance between two items, recorded on their columns.
struct Rod
{
  Drul_array<Item *> item_drul_;
  double distance_ = 0.0;

  Rod () : item_drul_ (nullptr, nullptr) {}
  void add_to_cols ();
  double bounds_protrusion () const;
};

#endif // ROD_HH
