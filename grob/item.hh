#ifndef ITEM_HH
#define ITEM_HH

#include "grob.hh"

// A grob that sits in one paper column.
class Item : public Grob
{
public:
  explicit Item (SCM basic_props) : Grob (basic_props) {}
  Item (Item const &src) : Grob (src) {}
  char const *class_name () const override { return "Item"; }
  Grob *clone () const override { return new Item (*this); }
  // The system of the X parent, null without one.
  System *get_system () const override;

protected:
  Item *broken_to_drul_[2] = {nullptr, nullptr};
  bool pure_height_valid_ = false;
  Interval cached_pure_height_;
};

#endif // ITEM_HH
