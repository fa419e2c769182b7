/*
 * Draws the extender as a rounded box from the end of the syllable to the last held note. print
 * measures everything from one X reference point and then moves the right end through a series of
 * minima and maxima, in which a later step overrides an earlier one. The order of those steps
 * therefore sets the priorities and must be kept.
 */
#include "lyric-extender.hh"

#include "grob-interface.hh"
#include "item.hh"
#include "lookup.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "stencil.hh"
#include "system.hh"

#include <cmath>
#include <limits>

// Keeps infinities and NaN from user settings out of the arithmetic; the hyphen code relies on it
// as well.
double
lyric_finite_real (SCM x, double fallback)
{
  if (!scm_is_real (x))
    return fallback;
  double const v = scm_to_double (x);
  return std::isfinite (v) ? v : fallback;
}

VO_MAKE_SCHEME_CALLBACK (Lyric_extender, print, 1);
SCM
Lyric_extender::print (SCM smob)
{
  Spanner *me = to_spanner (vo_smob_arg<Grob> (smob, 1, "Lyric_extender::print"));
  if (!me)
    return SCM_EOL;
  Item *left = me->get_bound (LEFT);
  Item *right = me->get_bound (RIGHT);
  Item *next = to_item (unsmob<Grob> (get_object (me, "next")));
  System *system = me->get_system ();
  if (!left || !right)
    return SCM_EOL;

  // The next syllable is optional, but the other parties must share a reference point or their
  // positions could not be compared.
  Grob *common = next ? left->common_refpoint (next, X) : left;
  if (common)
    common = common->common_refpoint (right, X);
  if (common && system)
    common = common->common_refpoint (system_as_grob (system), X);
  if (!common)
    return SCM_EOL;

  double const lt = grob_layout_dimension (me, vo_symbol2scm ("line-thickness"),
                                           0.0);
  std::vector<Grob *> const &heads = extract_grob_array (me, "heads");
  if (heads.empty ())
    return SCM_EOL;
  common = common_refpoint_of_array (heads, common, X);
  if (!common)
    return SCM_EOL;

  // Starts after the syllable if the left bound is one, otherwise at the first note head.
  double left_point
    = left->internal_has_interface (vo_symbol2scm ("lyric-syllable-interface"))
        ? left->extent (common, X)[RIGHT]
        : heads[0]->extent (common, X)[LEFT];
  if (!std::isfinite (left_point))
    return SCM_EOL;

  // With a start of 10 and a minimum length of 5 the end is 15; a system ending at 13 cuts it to
  // 13, and a last head reaching 20 pushes it to 20.
  double right_point
    = left_point + lyric_finite_real (get_property (me, "minimum-length"), 0.0);
  if (system)
    if (Item *end = system->get_bound (RIGHT))
      right_point = std::min (right_point, end->relative_coordinate (common, X));
  right_point
    = std::max (right_point, heads.back ()->extent (common, X)[RIGHT]);

  double const h = lyric_finite_real (get_property (me, "thickness"), 0.0) * lt;
  double const right_padding
    = lyric_finite_real (get_property (me, "right-padding"), h);
  double const left_padding
    = lyric_finite_real (get_property (me, "left-padding"), h);

  // Stops short of the next syllable, even if that makes the line shorter than the minimum.
  if (next)
    right_point = std::min (
      right_point, robust_relative_extent (next, common, X)[LEFT]
                     - right_padding);
  // At a line break the extender reaches at least to the break. Coming last, this wins over the
  // limit above.
  if (right->break_status_dir ())
    right_point = std::max (
      right_point, robust_relative_extent (right, common, X)[LEFT]
                     - right_padding);

  left_point += left_padding;
  double const w = right_point - left_point;
  // Drops a line too short for its thickness: with h at 0.1, anything under 0.15. Written as a
  // negation so that a NaN width also returns here.
  if (!(1.5 * h <= w))
    return SCM_EOL;

  Stencil mol = Lookup::round_filled_box (Box (Interval (0, w), Interval (0, h)),
                                          0.8 * h, me);
  mol.translate_axis (left_point - me->relative_coordinate (common, X),
                      X);
  return mol.smobbed_copy ();
}

ADD_INTERFACE (Lyric_extender,
               "The extender is a simple line at the baseline of the lyric"
               " that helps show the length of a melisma (a tied or slurred"
               " note).",
               "heads left-padding next right-padding thickness ");
