#ifndef PAGE_SPACING_HH
#define PAGE_SPACING_HH

#include "constrained-breaking.hh"

class Page_breaking;

// One page being filled with lines, at its bottom or its top, and the
// force its springs take to fill it.
class Page_spacing
{
public:
  Page_spacing (double page_height, Page_breaking const *breaker);

  void calc_force ();
  void resize (double new_height);
  void append_system (Line_details const &line);
  void prepend_system (Line_details const &line);
  double account_for_footnotes (Line_details const &line);
  void clear ();

  double force_ = 0;
  double page_height_;
  double rod_height_ = 0;
  double spring_len_ = 0;
  double inverse_spring_k_ = 0;
  bool has_footnotes_ = false;
  Line_details last_line_;
  Line_details first_line_;
  Page_breaking const *breaker_;
};

#endif // PAGE_SPACING_HH
