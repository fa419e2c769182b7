#ifndef SPANNER_HH
#define SPANNER_HH

#include "grob.hh"

#include <vector>

class Item;

// Set before the grob part is built, so that its callbacks find valid
// bounds and cache.
class Preinit_Spanner
{
protected:
  Item *spanned_drul_[2] = {nullptr, nullptr};
  SCM pure_property_cache_ = SCM_UNDEFINED;
};

// A grob that runs between two items, its bounds.
class Spanner : private Preinit_Spanner, public Grob
{
public:
  explicit Spanner (SCM basic_props) : Grob (basic_props) {}
  // A copy has no bounds and no pieces.
  Spanner (Spanner const &src) : Grob (src) {}
  char const *class_name () const override { return "Spanner"; }
  Grob *clone () const override { return new Spanner (*this); }
  void derived_mark () const override;
  // The line both bounds lie on, null otherwise.
  System *get_system () const override;

  Item *get_bound (Direction d) const { return spanned_drul_[d > 0 ? 1 : 0]; }
  void set_bound (Direction d, Item *i);

protected:
  std::size_t break_index_ = 0;
  std::vector<Spanner *> broken_intos_;
};

#endif // SPANNER_HH
