/*
 * Draws the horizontal extender line of a bass figure and centres it vertically on its figures.
 * print spans the line between the two bounds of the spanner and returns an empty stencil whenever
 * a bound, a common reference point or the room for a line is lacking. center_on_figures yields
 * the vertical offset separately, so print draws at height 0.
 */
#include "axis-group-interface.hh"
#include "grob-interface.hh"
#include "item.hh"
#include "line-interface.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "stencil.hh"

#include <cmath>
#include <vector>

// The line that continues a bass figure to the right.
class Figured_bass_continuation
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (center_on_figures, (SCM));
};

namespace
{
double
real_or (SCM x, double fallback)
{
  // Infinite and NaN values take the fallback as well, so they cannot get into the coordinates.
  return scm_is_real (x) && std::isfinite (scm_to_double (x))
           ? scm_to_double (x)
           : fallback;
}
} // namespace

VO_MAKE_SCHEME_CALLBACK (Figured_bass_continuation, print, 1);
SCM
Figured_bass_continuation::print (SCM smob)
{
  Spanner *me = to_spanner (
    vo_smob_arg<Grob> (smob, 1, "Figured_bass_continuation::print"));
  if (!me)
    return Stencil ().smobbed_copy ();
  Item *left = me->get_bound (LEFT);
  Item *right = me->get_bound (RIGHT);
  if (!left || !right)
    return Stencil ().smobbed_copy ();

  double const lt
    = grob_layout_dimension (me, vo_symbol2scm ("line-thickness"), 0.1);
  // The thickness property is a multiple of the layout's line thickness.
  double const th = lt * real_or (get_property (me, "thickness"), 1.0);
  Grob *common = left->common_refpoint (right, X);
  if (!common)
    return Stencil ().smobbed_copy ();
  double const own = me->relative_coordinate (common, X);
  Interval const le = robust_relative_extent (left, common, X);
  // The line starts after the left figure, or at its left edge if that figure is implicit. With
  // bounds 0 to 1 and 5 to 6, the spanner at 0 and padding 0.2, it runs from 1.2 to 5.8.
  double x0 = (scm_is_eq (get_property (left, "implicit"), SCM_BOOL_T)
                 ? le[LEFT]
                 : le[RIGHT])
              - own;
  double x1 = robust_relative_extent (right, common, X)[RIGHT] - own;
  double const pad = real_or (get_property (me, "padding"), 0.2);
  x0 += pad;
  x1 -= pad;
  // Written as a negation so that NaN also counts as no line.
  if (!(x0 <= x1))
    return Stencil ().smobbed_copy ();
  return Line_interface::make_line (th, Offset (x0, 0), Offset (x1, 0))
    .smobbed_copy ();
}

VO_MAKE_SCHEME_CALLBACK (Figured_bass_continuation, center_on_figures, 1);
SCM
Figured_bass_continuation::center_on_figures (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (
    smob, 1, "Figured_bass_continuation::center_on_figures");
  std::vector<Grob *> const figures = extract_grob_array (me, "figures");
  if (figures.empty ())
    return vo_from_double (0.0);
  // The offset is measured from the line's parent: the line's own
  // coordinate is what this computes.
  Grob *parent = me->get_parent (Y);
  Grob *common = common_refpoint_of_array (figures, parent ? parent : me, Y);
  if (!common)
    return vo_from_double (0.0);
  Interval const e
    = Axis_group_interface::relative_group_extent (figures, common, Y);
  if (e.is_empty ())
    return vo_from_double (0.0);
  // Figures from -3 to -1 have their centre at -2; with the parent at -1 the offset is -1.
  double const base = parent ? parent->relative_coordinate (common, Y) : 0.0;
  return vo_from_double (e.center () - base);
}

ADD_INTERFACE (Figured_bass_continuation,
               "Simple extender line between bounds.",
               "thickness padding figures ");
