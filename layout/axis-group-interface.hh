#ifndef AXIS_GROUP_INTERFACE_HH
#define AXIS_GROUP_INTERFACE_HH

#include "grob.hh"

// Groups other grobs: becomes their parent on its axes.
class Axis_group_interface
{
};

#endif // AXIS_GROUP_INTERFACE_HH
