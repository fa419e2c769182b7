/*
 * Sums up a finished page spacing as the mean force over its pages and as a debug listing.
 */
#include "page-spacing-result.hh"

#include "international.hh"
#include "warn.hh"

double
Page_spacing_result::average_force () const
{
  double total = 0;
  for (double f : force_)
    total += f;
  return total / static_cast<double> (force_.size ());
}

void
Page_spacing_result::print () const
{
  debug_output (_f ("penalty %lf, demerits %lf", penalty_, demerits_));
  // Pages are numbered from 0 here, and one without a stored force prints 0.
  for (vsize i = 0; i < systems_per_page_.size (); i++)
    debug_output (_f (" %d:  #sys=%d, force=%lf", static_cast<int> (i),
                      static_cast<int> (systems_per_page_[i]),
                      i < force_.size () ? force_[i] : 0.0));
}
