#ifndef ITEM_HH
#define ITEM_HH

#include "grob.hh"

class Moment;
class Paper_column;

// A grob that sits in one paper column.  Items of non-musical columns
// get two copies before line breaking: the version ending a line (left
// piece) and the one beginning a line (right piece).
class Item : public Grob
{
public:
  explicit Item (SCM basic_props);
  Item (Item const &src);
  char const *class_name () const override { return "Item"; }
  Grob *clone () const override { return new Item (*this); }
  Item *as_item () const override { return const_cast<Item *> (this); }
  // This item as a paper column, or null.
  virtual Paper_column *as_column () const { return nullptr; }
  static Item *smob_cast (Grob *g) { return g ? g->as_item () : nullptr; }
  // The system of the X parent, null without one.
  System *get_system () const override;
  Grob *find_broken_piece (System *line) const override;
  void break_breakable_item (System *system) override;
  void handle_prebroken_dependencies () override;
  bool internal_set_as_bound_of_spanner (Spanner *s, Direction d) override;
  Interval pure_y_extent (Grob *refp, vsize start, vsize end) override;
  Interval_t<int> spanned_rank_interval () const override;

  // The paper column at the top of the X-parent chain, null without one.
  virtual Paper_column *get_column () const;
  virtual void cache_pure_height (Interval height);

  bool is_broken () const;
  Direction break_status_dir () const;
  Item *find_prebroken_piece (Direction d) const
  {
    return broken_to_drul_[d > 0 ? 1 : 0];
  }

  static bool is_non_musical (Grob *g);
  static bool break_visible (Grob *g);

protected:
  // First, where it fits in the padding at the end of a grob.
  bool pure_height_valid_ = false;
  Item *broken_to_drul_[2] = {nullptr, nullptr};
  Interval cached_pure_height_;
};

Interval_t<Moment> spanned_time_interval (Item *l, Item *r);

extern "C"
{
  Item *to_item (Grob *g);
  class Spanner *to_spanner (Grob *g);
  class Paper_column *to_pc (Grob *g);
}

#endif // ITEM_HH
