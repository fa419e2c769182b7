#ifndef DOT_FORMATTING_PROBLEM_HH
#define DOT_FORMATTING_PROBLEM_HH

#include "box.hh"
#include "skyline.hh"

#include <vector>

// What the dots of a column must clear: for each staff position, the
// right edge of the heads, stems and flags there.
class Dot_formatting_problem
{
public:
  Dot_formatting_problem (std::vector<Box> const &boxes,
                          Interval base_interval);
  double height (double position) const { return skyline_.height (position); }

private:
  Skyline skyline_;
};

#endif // DOT_FORMATTING_PROBLEM_HH
