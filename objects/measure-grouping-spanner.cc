/*
 * Draws a bracket or triangle over a group of beats, spanning its two bounds. A missing bound or
 * an unknown style gives an empty stencil, not an empty list.
 */
#include "measure-grouping-spanner.hh"

#include "grob-interface.hh"
#include "item.hh"
#include "lookup.hh"
#include "spanner.hh"
#include "staff-symbol-referencer.hh"
#include "stencil.hh"

#include <cmath>

VO_MAKE_SCHEME_CALLBACK (Measure_grouping, print, 1);
SCM
Measure_grouping::print (SCM smob)
{
  Spanner *me
    = to_spanner (vo_smob_arg<Grob> (smob, 1, "Measure_grouping::print"));
  if (!me)
    return Stencil ().smobbed_copy ();
  Item *left = me->get_bound (LEFT);
  Item *right = me->get_bound (RIGHT);
  if (!left || !right)
    return Stencil ().smobbed_copy ();

  SCM const style = get_property (me, "style");
  SCM const h_scm = get_property (me, "height");
  // A missing or non-finite height counts as 1.
  double height = scm_is_real (h_scm) ? scm_to_double (h_scm) : 1.0;
  if (!std::isfinite (height))
    height = 1.0;
  // The thickness setting is a factor on the staff's line thickness, so the mark follows the
  // staff; an unusable value leaves the factor at 1.
  double t = Staff_symbol_referencer::line_thickness (me);
  SCM const th = get_property (me, "thickness");
  if (scm_is_real (th) && std::isfinite (scm_to_double (th)))
    t *= scm_to_double (th);

  Grob *common = left->common_refpoint (right, X);
  // The two ends differ: the right one is the centre of its bound's extent, the left one its
  // bound's reference point.
  double const right_end = robust_relative_extent (right, common, X).center ();
  double const left_end = left->relative_coordinate (common, X);
  Interval const iv (left_end, right_end);

  Stencil m;
  if (scm_is_eq (style, vo_symbol2scm ("bracket")))
    m = Lookup::bracket (X, iv, t, -height, t);
  else if (scm_is_eq (style, vo_symbol2scm ("triangle")))
    m = Lookup::triangle (iv, t, height);
  else
    return Stencil ().smobbed_copy ();
  // Rests the lower edge at height 0 for both shapes, whichever way they were drawn, so that
  // positioning does not depend on the style.
  m.align_to (Y, DOWN);
  // Positions so far were relative to the common reference point; the stencil must be relative to
  // the spanner.
  m.translate_axis (-me->relative_coordinate (common, X), X);
  return m.smobbed_copy ();
}

ADD_INTERFACE (Measure_grouping,
               "This object indicates groups of beats.  Valid choices for"
               " @code{style} are @code{bracket} and @code{triangle}.",
               "thickness style height ");
