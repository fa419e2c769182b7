/*
 * Draws a main line with a hook at each end, built from plain line stencils. Control narrows from
 * make_enclosing_bracket, which measures a set of grobs, through make_axis_constrained_bracket,
 * which reads the shape properties of the grob, to make_bracket, which does the drawing. The lines
 * take their look from the grob's `style', which make_bracket may change between the main line and
 * the hooks, so the order of drawing matters.
 */
#include "bracket.hh"

#include "axis-group-interface.hh"
#include "grob.hh"
#include "line-interface.hh"
#include "warn.hh"

#include <cmath>

namespace
{
// A pair of reals, or FALLBACK on both sides.
Drul_array<double>
number_pair_or (SCM x, Drul_array<double> fallback)
{
  if (scm_is_pair (x) && scm_is_real (scm_car (x)) && scm_is_real (scm_cdr (x)))
    return Drul_array<double> (scm_to_double (scm_car (x)),
                               scm_to_double (scm_cdr (x)));
  return fallback;
}
} // namespace

Stencil
Bracket::make_bracket (Grob *me, Axis protrusion_axis, Offset dz,
                       Drul_array<double> height, Interval gap,
                       Drul_array<double> flare, Drul_array<double> shorten)
{
  Axis const bracket_axis = other_axis (protrusion_axis);
  double const length = dz.length ();
  // Without a length there is no direction to shorten or split along:
  // only the edges, from the start point.
  Offset const unit = length > 0 ? dz * (1.0 / length) : Offset (0, 0);

  // Shortening runs along DZ, whatever its slope: for dz = (10, 0) and shorten (1, 2) the corners
  // lie at 1 and 8.
  Drul_array<Offset> corners (unit * shorten[LEFT],
                              dz - unit * shorten[RIGHT]);
  // The tips must be copied before the flare moves the corners, so that the hooks lean outward.
  // With corners at 1 and 8, a flare of 0.5 on both sides makes the main line run from 1.5 to 7.5,
  // while the tips stay at 1 and 8.
  Drul_array<Offset> tips = corners;
  for (Direction d : {LEFT, RIGHT})
    tips[d][protrusion_axis] += height[d];

  corners[LEFT][bracket_axis] += flare[LEFT];
  corners[RIGHT][bracket_axis] -= flare[RIGHT];

  Stencil m;
  if (length > 0)
    {
      if (!gap.is_empty ())
        {
          // GAP counts from the middle of the unshortened DZ, so uneven ends don't shift it: at
          // length 10 a gap of (-2, 2) leaves 3 to 7 open.
          Offset const middle = dz * 0.5;
          for (Direction d : {LEFT, RIGHT})
            m.add_stencil (Line_interface::line (me, corners[d],
                                                 middle + unit * gap[d]));
        }
      else
        m.add_stencil (Line_interface::line (me, corners[LEFT],
                                             corners[RIGHT]));
    }

  // The main line keeps its dashes; the edges are solid unless asked.
  if (scm_is_eq (get_property (me, "style"), vo_symbol2scm ("dashed-line"))
      && !scm_is_eq (get_property (me, "dashed-edge"), SCM_BOOL_T))
    set_property (me, "style", vo_symbol2scm ("line"));

  for (Direction d : {LEFT, RIGHT})
    m.add_stencil (Line_interface::line (me, corners[d], tips[d]));
  return m;
}

Stencil
Bracket::make_axis_constrained_bracket (Grob *me, double length, Axis a,
                                        Direction dir, Interval gap)
{
  Drul_array<double> edge_height
    = number_pair_or (get_property (me, "edge-height"),
                      Drul_array<double> (1.0, 1.0));
  Drul_array<double> flare = number_pair_or (get_property (me, "bracket-flare"),
                                             Drul_array<double> (0.0, 0.0));
  Drul_array<double> shorten = number_pair_or (
    get_property (me, "shorten-pair"), Drul_array<double> (0.0, 0.0));
  // The hooks point away from DIR: with UP, an edge height of 1 becomes -1.
  double const sd = dir;
  Drul_array<double> height (-sd * edge_height[LEFT],
                             -sd * edge_height[RIGHT]);

  Offset dz;
  dz[a] = length;
  dz[other_axis (a)] = 0;

  // A connected side loses hook, flare and shortening, so its line runs to the very end of LENGTH.
  // Unless both values are booleans, the property is ignored for both sides.
  SCM const connect = get_property (me, "connect-to-neighbor");
  if (scm_is_pair (connect) && scm_is_bool (scm_car (connect))
      && scm_is_bool (scm_cdr (connect)))
    for (Direction d : {LEFT, RIGHT})
      if (scm_is_eq (d == LEFT ? scm_car (connect) : scm_cdr (connect),
                     SCM_BOOL_T))
        height[d] = flare[d] = shorten[d] = 0.0;

  return make_bracket (me, other_axis (a), dz, height, gap, flare, shorten);
}

Stencil
Bracket::make_enclosing_bracket (Grob *me, Grob *refpoint,
                                 std::vector<Grob *> grobs, Axis a,
                                 Direction dir)
{
  Grob *common = common_refpoint_of_array (grobs, refpoint, a);
  Interval const ext
    = common ? Axis_group_interface::relative_group_extent (grobs, common, a)
             : Interval ();
  if (ext.is_empty ())
    {
      me->programming_error ("Can't enclose empty extents with bracket");
      return Stencil ();
    }
  Stencil b = make_axis_constrained_bracket (me, ext.length (), a, dir,
                                             Interval ());
  // The bracket starts at 0 and EXT is measured from COMMON. An extent from 12 to 20 with REFPOINT
  // at 5 gives a shift of 7.
  b.translate_axis (ext[LEFT] - refpoint->relative_coordinate (common, a), a);
  return b;
}

Drul_array<double>
Bracket::shape_pair (SCM p, Drul_array<double> fallback)
{
  if (scm_is_pair (p) && scm_is_real (scm_car (p)) && scm_is_real (scm_cdr (p)))
    {
      double const l = scm_to_double (scm_car (p));
      double const r = scm_to_double (scm_cdr (p));
      // Infinities and NaN also count as real in Scheme; one such side rejects the whole pair.
      if (std::isfinite (l) && std::isfinite (r))
        return Drul_array<double> (l, r);
    }
  return fallback;
}
