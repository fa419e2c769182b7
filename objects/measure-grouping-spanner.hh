#ifndef MEASURE_GROUPING_SPANNER_HH
#define MEASURE_GROUPING_SPANNER_HH

#include "vora-guile-macros.hh"

// The bracket or triangle over one beat group of a measure.
class Measure_grouping
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
};

#endif // MEASURE_GROUPING_SPANNER_HH
