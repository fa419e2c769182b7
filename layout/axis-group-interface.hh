#ifndef AXIS_GROUP_INTERFACE_HH
#define AXIS_GROUP_INTERFACE_HH

#include "grob.hh"

#include <vector>

// Groups other grobs: becomes their parent on its axes.
class Axis_group_interface
{
public:
  static void add_element (Grob *me, Grob *element);
  static bool has_axis (Grob *me, Axis a);
  static SCM generic_group_extent (Grob *me, Axis a);
  static Interval relative_group_extent (std::vector<Grob *> const &elts,
                                         Grob *common, Axis a);
  static Interval begin_of_line_pure_height (Grob *me, vsize start);
  static Interval rest_of_line_pure_height (Grob *me, vsize start,
                                            vsize end);

  VO_DECLARE_SCHEME_CALLBACK (width, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (height, (SCM));
};

#endif // AXIS_GROUP_INTERFACE_HH
