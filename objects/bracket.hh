#ifndef BRACKET_HH
#define BRACKET_HH

#include "drul-array.hh"
#include "interval.hh"
#include "offset.hh"
#include "stencil.hh"

#include <vector>

class Grob;

// Straight lines with a hook at each end, optionally with a gap for a
// text: the drawing shared by every bracket-like grob.
class Bracket
{
public:
  static Stencil make_bracket (Grob *me, Axis protrusion_axis, Offset dz,
                               Drul_array<double> height, Interval gap,
                               Drul_array<double> flare,
                               Drul_array<double> shorten);
  static Stencil make_axis_constrained_bracket (Grob *me, double length,
                                                Axis a, Direction dir,
                                                Interval gap);
  static Stencil make_enclosing_bracket (Grob *me, Grob *refpoint,
                                         std::vector<Grob *> grobs, Axis a,
                                         Direction dir);
  // A shape property such as `edge-height', `bracket-flare' or
  // `shorten-pair': a pair of finite reals, else FALLBACK.
  static Drul_array<double> shape_pair (SCM p, Drul_array<double> fallback);
};

#endif // BRACKET_HH
