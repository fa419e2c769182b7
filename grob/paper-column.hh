#ifndef PAPER_COLUMN_HH
#define PAPER_COLUMN_HH

#include "item.hh"

// The grob of one moment: the top-most X parent of items.
class Paper_column : public Item
{
public:
  explicit Paper_column (SCM basic_props) : Item (basic_props) {}
  // A copy keeps the rank and lies on no line.
  Paper_column (Paper_column const &src) : Item (src), rank_ (src.rank_) {}
  Grob *clone () const override { return new Paper_column (*this); }
  System *get_system () const override { return system_; }

  int get_rank () const { return rank_; }
  void set_rank (int r) { rank_ = r; }
  void set_system (System *s) { system_ = s; }

private:
  int rank_ = -1;
  System *system_ = nullptr;
};

#endif // PAPER_COLUMN_HH
