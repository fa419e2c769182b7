#ifndef CLUSTER_HH
#define CLUSTER_HH

#include "offset.hh"
#include "vora-guile-macros.hh"

#include <vector>

class Grob;
class Stencil;

// A cluster: one filled shape over the pitch ranges of its beacons.
class Cluster
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_cross_staff, (SCM smob));
};

// The pitch range of a cluster at one time step.
class Cluster_beacon
{
public:
  VO_DECLARE_SCHEME_CALLBACK (height, (SCM smob));
};

// The shape of GROB's style over the outlines BOTTOM and TOP (equally
// long, left to right).
Stencil brew_cluster_piece (Grob *grob, std::vector<Offset> const &bottom,
                            std::vector<Offset> const &top);

#endif // CLUSTER_HH
