#ifndef PAGE_SPACING_RESULT_HH
#define PAGE_SPACING_RESULT_HH

#include "grob.hh"

#include <limits>
#include <vector>

// How the lines of a configuration lie on pages, and what that costs.
struct Page_spacing_result
{
  std::vector<vsize> systems_per_page_;
  std::vector<double> force_;
  double penalty_ = 0;
  double demerits_ = std::numeric_limits<double>::infinity ();
  // 1: some page has too many systems; 2: some page too few.
  int system_count_status_ = 0;

  vsize page_count () const { return systems_per_page_.size (); }
  double average_force () const;
  // The result at debug level in the log.
  void print () const;
};

#endif // PAGE_SPACING_RESULT_HH
