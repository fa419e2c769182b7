#ifndef STAFF_GROUPER_INTERFACE_HH
#define STAFF_GROUPER_INTERFACE_HH

#include "grob.hh"

// Collects staves into a group, for the spacing between and after them.
class Staff_grouper_interface
{
public:
  // Whether the next surviving spaceable staff after STAFF belongs to ME.
  static bool maybe_pure_within_group (Grob *me, Grob *staff, bool pure,
                                       vsize start, vsize end);
  // The first (UP) or last (DOWN) live staff of ME whose X extent
  // relative to REFPOINT meets RANGE; null when none.
  static Grob *get_extremal_staff (Grob *me, Grob *refpoint, Direction dir,
                                   Interval const &range);
};

#endif // STAFF_GROUPER_INTERFACE_HH
