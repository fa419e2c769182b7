#ifndef MEASURE_SPANNER_HH
#define MEASURE_SPANNER_HH

#include "vora-guile-macros.hh"

// A bracket from bar line to bar line, with a text in its middle.
class Measure_spanner
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_connect_to_neighbors, (SCM smob));
};

#endif // MEASURE_SPANNER_HH
