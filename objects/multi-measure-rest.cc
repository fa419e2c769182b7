#include "multi-measure-rest.hh"

#include "grob-interface.hh"
#include "item.hh"
#include "moment.hh"
#include "paper-column.hh"
#include "percent-repeat-item.hh"
#include "rod.hh"
#include "spacing-options.hh"
#include "spanner.hh"
#include "stencil.hh"
#include "warn.hh"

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
} // namespace

Interval
Multi_measure_rest::bar_width (Spanner *me)
{
  SCM const pair = get_property (me, "spacing-pair");
  SCM const staff_bar = vo_symbol2scm ("staff-bar");
  Drul_array<SCM> syms (staff_bar, staff_bar);
  if (scm_is_pair (pair))
    syms = Drul_array<SCM> (scm_car (pair), scm_cdr (pair));

  Interval iv (0, 0);
  for (Direction d : {LEFT, RIGHT})
    {
      Item *bound = me->get_bound (d);
      Paper_column *col = bound ? bound->get_column () : nullptr;
      if (!col)
        continue;
      Interval const w = Paper_column::break_align_width (col, syms[d]);
      if (!w.is_empty ())
        iv[d] = w[-d];
    }
  return iv;
}

VO_MAKE_SCHEME_CALLBACK (Multi_measure_rest, percent, 1);
SCM
Multi_measure_rest::percent (SCM smob)
{
  Spanner *me
    = to_spanner (vo_smob_arg<Grob> (smob, 1, "Multi_measure_rest::percent"));
  if (!me || !me->get_bound (LEFT) || !me->get_bound (RIGHT))
    return SCM_EOL;
  Stencil m = Percent_repeat_item_interface::x_percent (me, 1);
  m.translate_axis (-m.extent (X).center (), X);

  Item *const left = me->get_bound (LEFT);
  Grob *common = left->common_refpoint (me->get_bound (RIGHT), X);
  Interval const sp = bar_width (me);
  double const x_off = std::max (
    0.0, sp[LEFT] - left->relative_coordinate (common, X));
  double const shift = x_off + sp.length () / 2;
  if (!std::isfinite (shift))
    return SCM_EOL;
  m.translate_axis (shift, X);
  return m.smobbed_copy ();
}

void
Multi_measure_rest::calculate_spacing_rods (Grob *g, double width)
{
  Spanner *me = to_spanner (g);
  if (!me || !me->get_bound (LEFT) || !me->get_bound (RIGHT))
    {
      programming_error ("Multi measure rest seems misplaced.");
      return;
    }
  Item *const l = me->get_bound (LEFT)->get_column ();
  Item *const r = me->get_bound (RIGHT)->get_column ();
  if (!l || !r)
    {
      programming_error ("Multi measure rest seems misplaced.");
      return;
    }
  Item *const lb = l->find_prebroken_piece (RIGHT);
  Item *const rb = r->find_prebroken_piece (LEFT);

  double x = width;
  if (unsmob<Grob> (get_object (l, "spacing"))
      || unsmob<Grob> (get_object (r, "spacing")))
    {
      Spacing_options options;
      options.init_from_grob (me);
      Moment const *ml = unsmob<Moment> (get_property (l, "measure-length"));
      Rational const len = ml ? ml->main_part_ : Rational (1);
      double const count
        = std::max (1.0, real_or (get_property (me, "measure-count"), 1.0));
      x += options.get_duration_space (len)
           + real_or (get_property (l, "full-measure-extra-space"), 0.0)
           + std::log2 (count)
               * real_or (get_property (me, "space-increment"), 0.0);
    }
  x += 2 * real_or (get_property (me, "bound-padding"), 0.0);
  double const minimum = real_or (get_property (me, "minimum-length"), 0.0);

  Item *const lefts[] = {l, lb, l, lb};
  Item *const rights[] = {r, r, rb, rb};
  for (int i = 0; i < 4; i++)
    if (lefts[i] && rights[i])
      {
        Rod rod;
        rod.item_drul_[LEFT] = lefts[i];
        rod.item_drul_[RIGHT] = rights[i];
        rod.distance_ = std::max (
          minimum,
          Paper_column::minimum_distance (lefts[i], rights[i]) + x);
        rod.add_to_cols ();
      }
}

VO_MAKE_SCHEME_CALLBACK (Multi_measure_rest, set_spacing_rods, 1);
SCM
Multi_measure_rest::set_spacing_rods (SCM smob)
{
  Grob *me
    = vo_smob_arg<Grob> (smob, 1, "Multi_measure_rest::set_spacing_rods");
  // A sign without a measure count draws no rest symbol.
  calculate_spacing_rods (me, 0.0);
  return SCM_UNSPECIFIED;
}

ADD_INTERFACE (Multi_measure_rest,
               "A rest that spans a whole number of measures.",
               "bound-padding expand-limit hair-thickness"
               " max-symbol-separation measure-count minimum-length"
               " round-up-exceptions round-up-to-longer-rest space-increment"
               " spacing-pair thick-thickness usable-duration-logs ");
