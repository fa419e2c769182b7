#ifndef SPANNER_HH
#define SPANNER_HH

#include "grob.hh"

#include <stdexcept>
#include <vector>

class Item;
class Grob_array;
class Moment;
class Paper_column;
class Spanner;

// A spanner's pieces in memory that the collector scans, as a
// Grob_vector keeps its grobs: each pointer is to the start of a piece's
// block, which holds the piece's cell, so the pieces stay alive without a
// mark hook and the spanner owns no native memory.
class Spanner_pieces
{
public:
  Spanner_pieces () = default;
  Spanner_pieces (Spanner_pieces const &) = delete;
  Spanner_pieces &operator= (Spanner_pieces const &) = delete;

  Spanner **begin () { return data_; }
  Spanner **end () { return data_ + size_; }
  Spanner *const *begin () const { return data_; }
  Spanner *const *end () const { return data_ + size_; }
  vsize size () const { return size_; }
  bool empty () const { return !size_; }
  Spanner *operator[] (vsize i) const { return data_[i]; }
  Spanner *at (vsize i) const
  {
    if (i >= size_)
      throw std::out_of_range ("Spanner_pieces::at");
    return data_[i];
  }
  Spanner *front () const { return data_[0]; }
  Spanner *back () const { return data_[size_ - 1]; }
  void push_back (Spanner *s)
  {
    if (size_ == capacity_)
      grow ();
    data_[size_++] = s;
  }
  operator std::vector<Spanner *> () const { return {begin (), end ()}; }

private:
  void grow ();

  Spanner **data_ = nullptr;
  vsize size_ = 0;
  vsize capacity_ = 0;
};

// Set before the grob part is built, so that its callbacks find valid
// bounds and cache.
class Preinit_Spanner
{
protected:
  Item *spanned_drul_[2] = {nullptr, nullptr};
  SCM pure_property_cache_ = SCM_UNDEFINED;
};

// A grob that runs between two items, its bounds; cut into one piece per
// line when it crosses line breaks.
class Spanner : private Preinit_Spanner, public Grob
{
public:
  explicit Spanner (SCM basic_props);
  // A copy has no bounds and no pieces.
  Spanner (Spanner const &src);
  char const *class_name () const override { return "Spanner"; }
  Grob *clone () const override { return new Spanner (*this); }
  Spanner *as_spanner () const override
  {
    return const_cast<Spanner *> (this);
  }
  static Spanner *smob_cast (Grob *g)
  {
    return g ? g->as_spanner () : nullptr;
  }
  System *get_system () const override;
  void do_break_processing () override;
  Grob *find_broken_piece (System *line) const override;
  Interval_t<int> spanned_rank_interval () const override;
  virtual bool accepts_as_bound_item (Item const *) const { return true; }
  virtual bool accepts_as_bound_paper_column (Paper_column const *) const
  {
    return Spanner::accepts_as_bound_item (nullptr);
  }

  void set_bound (Direction d, Grob *g);
  Item *get_bound (Direction d) const { return spanned_drul_[d > 0 ? 1 : 0]; }
  void set_my_columns ();
  bool is_broken () const { return !broken_intos_.empty (); }
  vsize get_break_index () const { return break_index_; }
  Spanner *broken_neighbor (Direction d) const;
  Spanner_pieces const &broken_intos () const { return broken_intos_; }
  static bool less (Spanner *const &a, Spanner *const &b);
  Interval_t<Moment> spanned_time () const;
  double spanner_length () const;

  SCM get_cached_pure_property (SCM sym, vsize start, vsize end);
  void cache_pure_property (SCM sym, vsize start, vsize end, SCM value);

  void substitute_one_mutable_property (SCM sym, SCM value);
  bool fast_substitute_grob_array (SCM sym, Grob_array *array);

  VO_DECLARE_SCHEME_CALLBACK (set_spacing_rods, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (kill_zero_spanned_time, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (calc_normalized_endpoints, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (bounds_width, (SCM));

protected:
  vsize break_index_ = 0;
  Spanner_pieces broken_intos_;
};

void add_bound_item (Spanner *s, Grob *g);

#endif // SPANNER_HH
