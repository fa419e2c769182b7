#include "page-spacing-result.hh"

double
Page_spacing_result::average_force () const
{
  double total = 0;
  for (double f : force_)
    total += f;
  return total / static_cast<double> (force_.size ());
}
