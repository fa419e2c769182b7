/*
 * Builds repeat signs from a row of equal slashes, which x_percent completes with a dot on either
 * side. Numeric settings pass through real_or, so missing or non-finite ones take a default.
 */
#include "percent-repeat-item.hh"

#include "font-interface.hh"
#include "font-metric.hh"
#include "grob.hh"
#include "lookup.hh"

#include <cmath>

namespace
{
double
real_or (SCM x, double fallback)
{
  if (!scm_is_real (x))
    return fallback;
  double const v = scm_to_double (x);
  return std::isfinite (v) ? v : fallback;
}
} // namespace

Stencil
Percent_repeat_item_interface::brew_slash (Grob *me, int count)
{
  double slope = real_or (get_property (me, "slope"), 1.0);
  // A level slash would be endless.
  if (slope == 0.0)
    slope = 1.0;
  double const thickness = real_or (get_property (me, "thickness"), 1.0);
  double const kern = real_or (get_property (me, "slash-negative-kern"), 1.6);

  // Dividing by the slope keeps width times slope at 2: a slope of 0.5 gives width 4, a slope of 2
  // gives width 1.
  Stencil const slash = Lookup::repeat_slash (2.0 / slope, slope, thickness);
  Stencil m = slash;
  // The first slash is already in place, so a count below 2 still yields one.
  for (int i = 1; i < count; i++)
    m.add_at_edge (X, RIGHT, slash, -kern);
  m.align_to (Y, CENTER);
  return m;
}

Stencil
Percent_repeat_item_interface::x_percent (Grob *me, int count)
{
  Stencil m = brew_slash (me, count);
  Font_metric *font = Font_interface::get_default_font (me);
  Stencil dot = font ? font->find_by_name ("dots.dot") : Stencil ();
  if (dot.is_empty ())
    return m;
  double const kern = real_or (get_property (me, "dot-negative-kern"), 0.75);
  Stencil above = dot;
  above.translate_axis (0.5, Y);
  Stencil below = dot;
  below.translate_axis (-0.5, Y);
  // The kern is negated, so a positive value pulls the dots in towards the slashes.
  m.add_at_edge (X, LEFT, above, -kern);
  m.add_at_edge (X, RIGHT, below, -kern);
  return m;
}
