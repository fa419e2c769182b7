#ifndef MULTI_MEASURE_REST_HH
#define MULTI_MEASURE_REST_HH

#include "interval.hh"
#include "vora-guile-macros.hh"

class Grob;
class Spanner;

// A sign that fills the measures between two bar lines.
class Multi_measure_rest
{
public:
  VO_DECLARE_SCHEME_CALLBACK (percent, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (set_spacing_rods, (SCM smob));
  // The free space between the items that bound ME's measures.
  static Interval bar_width (Spanner *me);
  // Rods keeping a symbol WIDTH wide between ME's bounds.
  static void calculate_spacing_rods (Grob *me, double width);
};

#endif // MULTI_MEASURE_REST_HH
