/*
 * Builds the skyline over staff positions; a non-empty base interval sets its minimum height.
 */
#include "dot-formatting-problem.hh"

Dot_formatting_problem::Dot_formatting_problem (std::vector<Box> const &boxes,
                                                Interval base_interval)
  : skyline_ (boxes, Y, UP)
{
  if (!base_interval.is_empty ())
    skyline_.set_minimum_height (base_interval[RIGHT]);
}
