#ifndef AXIS_GROUP_INTERFACE_HH
#define AXIS_GROUP_INTERFACE_HH

#include "grob.hh"

// Groups other grobs: becomes their parent on its axes.
class Axis_group_interface
{
public:
  // Parent of E on each of ME's axes where E has none; E joins
  // ME's elements.
  static void add_element (Grob *me, Grob *e);
};

#endif // AXIS_GROUP_INTERFACE_HH
