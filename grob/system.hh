#ifndef SYSTEM_HH
#define SYSTEM_HH

#include "spanner.hh"

class Grob_array;
class Paper_score;

// The root of the grobs of one rendering, later one line of it.
class System : public Spanner
{
public:
  explicit System (SCM basic_props);
  // A copy never shares the elements.
  System (System const &src);
  char const *class_name () const override { return "System"; }
  Grob *clone () const override { return new System (*this); }
  void derived_mark () const override;
  System *get_system () const override { return const_cast<System *> (this); }

  // Keeps G (marked from here on) and releases its protection.
  void typeset_grob (Grob *g);
  Grob_array *all_elements () const { return all_elements_; }
  Paper_score *paper_score () const { return pscore_; }
  void set_paper_score (Paper_score *p) { pscore_ = p; }
  int get_rank () const { return rank_; }

private:
  void init_elements ();

  short rank_ = 0;
  Grob_array *all_elements_ = nullptr;
  Paper_score *pscore_ = nullptr;
};

#endif // SYSTEM_HH
