#include "percent-repeat-item.hh"

#include "font-interface.hh"
#include "font-metric.hh"
#include "grob-interface.hh"
#include "grob.hh"
#include "lookup.hh"
#include "stream-event.hh"

#include <algorithm>
#include <cmath>

namespace
{
double
real_or (SCM x, double fallback)
{
  if (!scm_is_real (x))
    return fallback;
  double const d = scm_to_double (x);
  return std::isfinite (d) ? d : fallback;
}

// A count from Scheme must not make an unbounded row.
constexpr int max_slashes = 64;
} // namespace

Stencil
Percent_repeat_item_interface::brew_slash (Grob *me, int count)
{
  double slope = real_or (get_property (me, "slope"), 1.0);
  // The slash is 2 high whatever its slope; a flat one has no width.
  if (!(slope > 0))
    slope = 1.0;
  double const thickness = real_or (get_property (me, "thickness"), 1.0);
  double const kern = real_or (get_property (me, "slash-negative-kern"), 1.6);
  count = std::clamp (count, 1, max_slashes);

  Stencil const slash = Lookup::repeat_slash (2.0 / slope, slope, thickness);
  Stencil m = slash;
  for (int i = 1; i < count; i++)
    m.add_at_edge (X, RIGHT, slash, -kern);
  m.translate_axis (-m.extent (Y).center (), Y);
  return m;
}

Stencil
Percent_repeat_item_interface::x_percent (Grob *me, int count)
{
  Stencil m = brew_slash (me, count);
  double const kern = real_or (get_property (me, "dot-negative-kern"), 0.75);
  Font_metric *fm = Font_interface::get_default_font (me);
  Stencil const dot = fm ? fm->find_by_name ("dots.dot") : Stencil ();
  Stencil upper = dot;
  Stencil lower = dot;
  upper.translate_axis (0.5, Y);
  lower.translate_axis (-0.5, Y);
  m.add_at_edge (X, LEFT, upper, -kern);
  m.add_at_edge (X, RIGHT, lower, -kern);
  return m;
}

VO_MAKE_SCHEME_CALLBACK (Percent_repeat_item_interface, double_percent, 1);
SCM
Percent_repeat_item_interface::double_percent (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (
    smob, 1, "Percent_repeat_item_interface::double_percent");
  Stencil m = x_percent (me, 2);
  m.translate_axis (-m.extent (X).center (), X);
  return m.smobbed_copy ();
}

VO_MAKE_SCHEME_CALLBACK (Percent_repeat_item_interface, beat_slash, 1);
SCM
Percent_repeat_item_interface::beat_slash (SCM smob)
{
  Grob *me
    = vo_smob_arg<Grob> (smob, 1, "Percent_repeat_item_interface::beat_slash");
  Stream_event *cause = me->event_cause ();
  SCM const count = cause ? get_property (cause, "slash-count") : SCM_EOL;
  Stencil m;
  if (!is_scm<int> (count))
    m = brew_slash (me, 1);
  else if (int const n = from_scm<int> (count))
    m = brew_slash (me, n);
  else
    m = x_percent (me, 2);
  return m.smobbed_copy ();
}

ADD_INTERFACE (Percent_repeat_item_interface,
               "Repeats that look like percent signs.",
               "dot-negative-kern slash-negative-kern slope thickness ");
