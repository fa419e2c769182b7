#ifndef PAPER_COLUMN_HH
#define PAPER_COLUMN_HH

#include "item.hh"

class Moment;

// The grob of one moment: the top-most X parent of items.
class Paper_column : public Item
{
public:
  explicit Paper_column (SCM basic_props) : Item (basic_props) {}
  // A copy keeps the rank and lies on no line.
  Paper_column (Paper_column const &src) : Item (src), rank_ (src.rank_) {}
  Grob *clone () const override { return new Paper_column (*this); }
  Paper_column *as_column () const override
  {
    return const_cast<Paper_column *> (this);
  }
  static Paper_column *smob_cast (Grob *g)
  {
    Item *i = g ? g->as_item () : nullptr;
    return i ? i->as_column () : nullptr;
  }
  System *get_system () const override { return system_; }
  bool internal_set_as_bound_of_spanner (Spanner *s, Direction d) override;
  Paper_column *get_column () const override
  {
    return const_cast<Paper_column *> (this);
  }

  int get_rank () const { return rank_; }
  void set_rank (int r) { rank_ = r; }
  void set_system (System *s) { system_ = s; }

  static Moment when_mom (Grob *g);
  static bool is_musical (Grob *g);
  static bool is_breakable (Grob *g);
  // Whether a line and a page may both end at G: what a page turn needs.
  static bool is_page_breakable (Grob *g);
  static bool is_used (Grob *g);
  static bool is_extraneous_column_from_ligature (Grob *g);
  static Interval get_interface_extent (Grob *g, SCM iface, Axis a);
  static Interval break_align_width (Grob *me, SCM align_syms);
  // How close RIGHT may come to LEFT by their outlines; never below 0.
  static double minimum_distance (Grob *left, Grob *right);

  VO_DECLARE_SCHEME_CALLBACK (before_line_breaking, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM));

private:
  int rank_ = -1;
  System *system_ = nullptr;
};

#endif // PAPER_COLUMN_HH
