// Stands in for axis groups until they exist: the interface is
// registered.

#include "axis-group-interface.hh"

#include "grob-interface.hh"

// Registers the axis group interface with its description and the names of the properties that
// belong to it; the single macro call does no measuring or placing of grobs itself.
ADD_INTERFACE (Axis_group_interface,
               "An object that groups other layout objects.",
               "adjacent-pure-heights axes bound-alignment-interfaces "
               "default-staff-staff-spacing elements no-alignment "
               "nonstaff-nonstaff-spacing nonstaff-relatedstaff-spacing "
               "nonstaff-unrelatedstaff-spacing pure-relevant-grobs "
               "pure-relevant-items pure-relevant-spanners pure-Y-common "
               "staff-affinity staff-grouper staff-staff-spacing "
               "system-Y-offset X-common Y-common ");
