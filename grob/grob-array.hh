#ifndef GROB_ARRAY_HH
#define GROB_ARRAY_HH

#include "smobs.hh"

#include "grob-vector.hh"

#include <cstddef>

// The grobs held in one object property of a grob, kept alive by the
// array (see Grob_vector).
class Grob_array : public Simple_smob<Grob_array>
{
public:
  static char const *const type_p_name_;
  int print_smob (SCM port, scm_print_state *) const;

  static SCM make_array ();

  Grob_vector &array_reference () { return grobs_; }
  Grob_vector const &array () const { return grobs_; }
  Grob *grob (std::size_t i) const { return grobs_.at (i); }
  std::size_t size () const { return grobs_.size (); }
  bool empty () const { return grobs_.empty (); }
  void clear () { grobs_.clear (); }
  // Appends G; null is refused with a programming error.
  void add (Grob *g);
  bool ordered () const { return ordered_; }
  void set_ordered (bool b) { ordered_ = b; }

  void filter (bool (*predicate) (Grob const *));
  void filter_map (Grob *(*function) (Grob *));
  void filter_map2 (Grob *(*function) (SCM, Grob *), SCM parameter);
  void filter_map_assign (Grob_array const &source,
                          Grob *(*function) (Grob *));
  void filter_map_assign2 (Grob_array const &source,
                           Grob *(*function) (SCM, Grob *), SCM parameter);
  void remove_duplicates ();

private:
  Grob_vector grobs_;
  bool ordered_ = true;
};

// A new array of the grobs of LIST, in order; elements that are no grobs
// are left out with a programming error.
SCM grob_list_to_grob_array (SCM list);
SCM grob_array_to_list (Grob_array *array);
// Keeps the first copy of each grob of DATA[0, N), in order, at the
// front; the number kept.
std::size_t keep_first_occurrences (Grob **data, std::size_t n);

#endif // GROB_ARRAY_HH
