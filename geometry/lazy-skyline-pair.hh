#ifndef LAZY_SKYLINE_PAIR_HH
#define LAZY_SKYLINE_PAIR_HH

#include <vector>

#include "skyline-pair.hh"
#include "transform.hh"

// The target length of the straight pieces that curves are cut into.
extern double const QUANTIZATION_UNIT;

// Gathers the segments of a drawing, already in its coordinates, and
// builds each skyline once from all of them.
class Lazy_skyline_pair
{
public:
  using Segment = Drul_array<Offset>;

  Axis horizon_axis_;
  // Segments that shape both skylines.
  std::vector<Segment> shared_segments_;
  // Segments that shape only the DOWN, respectively the UP skyline.
  Drul_array<std::vector<Segment>> directed_segments_;
  Skyline_pair skylines_;

  explicit Lazy_skyline_pair (Axis horizon_axis);

  void add_segment (Transform const &tr, Offset p1, Offset p2,
                    double thickness);
  void add_box (Transform const &tr, Box const &b);
  // Stores the transformed edge from P1 to P2 for one side by the box
  // rule.
  void add_box_edge (Transform const &tr, Offset p1, Offset p2);
  void merge ();
};

#endif // LAZY_SKYLINE_PAIR_HH
