/*
 * Draws one or more evenly spaced dashes between two syllables and reserves the room for them.
 * set_spacing_rods sets minimum distances between the columns, and print fits the dashes into the
 * gap that results. The two share the length, padding and after-line-breaking settings, so a
 * change to how one reads them must be matched in the other.
 */
#include "lyric-hyphen.hh"

#include "axis-group-interface.hh"
#include "grob-interface.hh"
#include "item.hh"
#include "lookup.hh"
#include "moment.hh"
#include "lyric-extender.hh"
#include "paper-column.hh"
#include "rod.hh"
#include "spanner.hh"
#include "stencil.hh"
#include "system.hh"

#include <algorithm>
#include <cmath>

namespace
{
// Tells whether a hyphen may be shown at the start of a line directly before its syllable; print
// draws it and set_spacing_rods makes room for it on this answer.
bool
after_line_breaking (Grob *me)
{
  return scm_is_eq (get_property (me, "after-line-breaking"), SCM_BOOL_T);
}
} // namespace

VO_MAKE_SCHEME_CALLBACK (Lyric_hyphen, print, 1);
SCM
Lyric_hyphen::print (SCM smob)
{
  Spanner *me = to_spanner (vo_smob_arg<Grob> (smob, 1, "Lyric_hyphen::print"));
  if (!me)
    return SCM_EOL;
  Drul_array<Item *> bounds (me->get_bound (LEFT), me->get_bound (RIGHT));
  if (!bounds[LEFT] || !bounds[RIGHT])
    return SCM_EOL;

  // If the line starts at the same moment as the right syllable, the hyphen would stand alone
  // before the first syllable, so it is left out unless asked for.
  Item *right_column = bounds[RIGHT]->get_column ();
  if (bounds[LEFT]->break_status_dir () && right_column
      && Paper_column::when_mom (bounds[LEFT])
           == Paper_column::when_mom (right_column)
      && !after_line_breaking (me))
    return SCM_EOL;

  Grob *common = bounds[LEFT]->common_refpoint (bounds[RIGHT], X);
  if (!common)
    return SCM_EOL;
  Interval span_points;
  for (Direction d : {LEFT, RIGHT})
    {
      // Takes the inner edges, the right edge of the left bound and the left edge of the right
      // one. A bound without extent counts as a point.
      Interval const e
        = Axis_group_interface::generic_bound_extent (bounds[d], common, X);
      span_points[d] = e.is_empty ()
                         ? bounds[d]->relative_coordinate (common, X)
                         : e[-d];
    }

  double const lt
    = grob_layout_dimension (me, vo_symbol2scm ("line-thickness"), 0.0);
  SCM const thickness_scm = get_property (me, "thickness");
  double const th = scm_is_real (thickness_scm)
                        && std::isfinite (scm_to_double (thickness_scm))
                      ? scm_to_double (thickness_scm) * lt
                      : lt;
  double const h
    = lyric_finite_real (get_property (me, "height"), 0.5)
      * std::pow (2.0,
                  lyric_finite_real (get_property (me, "font-size"), 0.0) / 6);
  double dp = lyric_finite_real (get_property (me, "dash-period"), 1.0);
  double dl = lyric_finite_real (get_property (me, "length"), 0.5);
  double const padding = lyric_finite_real (get_property (me, "padding"), 0.1);
  double const whiteout = lyric_finite_real (get_property (me, "whiteout"), -1);

  // Keeps dashes from running into each other: a dash of 2 with a period of 1 gets a period of 3.
  if (dl > dp)
    dp = 1.5 * dl;
  // Also keeps the divisor below positive, whatever the settings.
  dp = std::max (dp, min_dash_period);

  double const l = span_points.length ();
  if (!std::isfinite (l))
    return SCM_EOL;
  // Rounds the gap to whole periods, with halves going down: 5.2 over a period of 1 gives
  // ceil(4.7) = 5. The cap is applied while the value is still a double, because converting one
  // too large for int is undefined.
  double const count = std::min (std::ceil (l / dp - 0.5), 1e6);
  int const n = count < 1 ? 1 : static_cast<int> (count);

  bool const ends_line = bounds[RIGHT]->break_status_dir ();
  // In a tight gap the dash shrinks to keep its padding, but not below minimum-length. A gap of
  // 0.6 with padding 0.1 turns a dash of 0.5 into 0.4.
  if (dl + 2 * padding > l && !ends_line)
    dl = std::max (
      lyric_finite_real (get_property (me, "minimum-length"), 0.3),
      l - 2 * padding);

  // What remains is split evenly between the two sides. For a gap of 5.2, a dash of 0.5 and five
  // dashes at period 1, 0.7 remains, so the row starts 0.35 in and ends 0.35 before the right
  // edge.
  double space_left = l - dl - (n - 1) * dp;
  // Without room the hyphen is omitted, except at the end of a line, where it tells the reader
  // that the word goes on; there it starts directly at the left edge.
  if (space_left < 0)
    {
      if (!ends_line)
        return SCM_EOL;
      space_left = 0;
    }

  Stencil const dash = Lookup::round_filled_box (
    Box (Interval (0, dl), Interval (h, h + th)), 0.8 * lt, me);
  Stencil total;
  for (int i = 0; i < n; i++)
    {
      double const x = span_points[LEFT] + i * dp + space_left / 2;
      Stencil d = dash;
      d.translate_axis (x, X);
      total.add_stencil (d);
      // The white box is larger than the dash by W on all four sides. The default of -1 turns it
      // off.
      if (whiteout > 0)
        {
          double const w = whiteout * lt;
          Stencil white
            = Lookup::round_filled_box (
                Box (Interval (0, dl + 2 * w), Interval (h - w, h + th + w)),
                0.8 * lt, me)
                .in_color (1, 1, 1);
          white.translate_axis (x - w, X);
          total.add_stencil (white);
        }
    }
  total.translate_axis (-me->relative_coordinate (common, X), X);
  return total.smobbed_copy ();
}

// The first rod keeps the syllables minimum-distance apart, measured beyond what the bounds
// themselves stick out.
VO_MAKE_SCHEME_CALLBACK (Lyric_hyphen, set_spacing_rods, 1);
SCM
Lyric_hyphen::set_spacing_rods (SCM smob)
{
  Spanner *me = to_spanner (
    vo_smob_arg<Grob> (smob, 1, "Lyric_hyphen::set_spacing_rods"));
  if (!me)
    return SCM_UNSPECIFIED;
  Item *left = me->get_bound (LEFT);
  Item *right = me->get_bound (RIGHT);
  System *root = get_root_system (me);
  if (!left || !right || !root)
    return SCM_UNSPECIFIED;
  std::vector<Item *> const cols
    = root->broken_col_range (left, right);

  Rod rod;
  rod.item_drul_[LEFT] = left;
  rod.item_drul_[RIGHT] = right;
  rod.distance_
    = lyric_finite_real (get_property (me, "minimum-distance"), 0.0)
      + rod.bounds_protrusion ();
  rod.add_to_cols ();

  // A break at the last column between the syllables would put the hyphen before the right one.
  // This rod runs from the piece of that column that starts a line, and holds room for a full dash
  // with padding on both sides: 0.5 + 2 * 0.1 = 0.7 with the defaults, plus the protrusion.
  if (!cols.empty () && after_line_breaking (me))
    if (Item *start = cols.back ()->find_prebroken_piece (RIGHT))
      {
        Rod after;
        after.item_drul_[LEFT] = start;
        after.item_drul_[RIGHT] = right;
        after.distance_
          = lyric_finite_real (get_property (me, "length"), 0.5)
            + 2 * lyric_finite_real (get_property (me, "padding"), 0.1)
            + after.bounds_protrusion ();
        after.add_to_cols ();
      }
  return SCM_UNSPECIFIED;
}

ADD_INTERFACE (Lyric_hyphen,
               "A centered hyphen is simply a line between lyrics used to"
               " divide syllables.",
               "dash-period height length minimum-distance minimum-length"
               " padding thickness ");
