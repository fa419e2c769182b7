#ifndef PURE_FROM_NEIGHBOR_INTERFACE_HH
#define PURE_FROM_NEIGHBOR_INTERFACE_HH

#include "grob.hh"

// Items whose height before line breaking comes from the items beside
// them (their `neighbors`), not from themselves.
class Pure_from_neighbor_interface
{
public:
  VO_DECLARE_SCHEME_CALLBACK (calc_pure_relevant_grobs, (SCM grob));
};

#endif // PURE_FROM_NEIGHBOR_INTERFACE_HH
