#ifndef GRID_LINE_INTERFACE_HH
#define GRID_LINE_INTERFACE_HH

#include "vora-guile-macros.hh"

class Grob;

// A thin vertical line through the grid points of one moment.
class Grid_line_interface
{
public:
  static void add_grid_point (Grob *me, Grob *point);
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (width, (SCM smob));
};

// Marks the places a grid line passes.
class Grid_point_interface
{
};

#endif // GRID_LINE_INTERFACE_HH
