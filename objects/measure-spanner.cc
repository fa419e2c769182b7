/*
 * Draws a bracket with an optional centred text between the bar lines at the two ends of a
 * spanner, and tells whether a line-broken piece of it continues into its neighbours. print finds
 * the two inner edges in one common frame, builds the text first so that the bracket can leave a
 * gap for it, and moves the result into the spanner's own frame. The second callback looks up the
 * sibling pieces through the unbroken original; the two share no state.
 */
#include "measure-spanner.hh"

#include "bracket.hh"
#include "directional-element-interface.hh"
#include "font-interface.hh"
#include "grob-interface.hh"
#include "item.hh"
#include "output-def.hh"
#include "paper-column.hh"
#include "spanner.hh"
#include "stencil.hh"
#include "text-interface.hh"

#include <cmath>

VO_MAKE_SCHEME_CALLBACK (Measure_spanner, print, 1);
SCM
Measure_spanner::print (SCM smob)
{
  Spanner *me
    = to_spanner (vo_smob_arg<Grob> (smob, 1, "Measure_spanner::print"));
  if (!me)
    return Stencil ().smobbed_copy ();
  Item *left = me->get_bound (LEFT);
  Item *right = me->get_bound (RIGHT);
  if (!left || !right)
    return Stencil ().smobbed_copy ();

  SCM const text = get_property (me, "text");
  SCM const visibility = get_property (me, "bracket-visibility");
  SCM const pair = get_property (me, "spacing-pair");
  Grob *common = left->common_refpoint (right, X);

  Drul_array<double> x (0.0, 0.0);
  for (Direction d : {LEFT, RIGHT})
    {
      Item *bound = me->get_bound (d);
      SCM const sym = scm_is_pair (pair)
                        ? (d == LEFT ? scm_car (pair) : scm_cdr (pair))
                        : vo_symbol2scm ("staff-bar");
      // A bound whose column is musical has no bar line to align to, so its own extent is used. In
      // both cases [-d] picks the inner edge: the right one at LEFT, the left one at RIGHT.
      Paper_column *col = bound->get_column ();
      if (!col || Paper_column::is_musical (col))
        {
          x[d] = robust_relative_extent (bound, common, X)[-d];
          continue;
        }
      Interval const e = Paper_column::break_align_width (col, sym);
      // The width is in the frame of the column's parent.
      Grob *frame = col->get_parent (X);
      double const shift
        = frame ? frame->relative_coordinate (common, X) : 0.0;
      x[d] = e[-d] + shift;
    }
  double const len = x[RIGHT] - x[LEFT];
  // An empty extent has infinite ends, which must not reach the bracket or the text offset.
  if (!std::isfinite (len))
    return Stencil ().smobbed_copy ();

  Stencil txt;
  Interval gap;
  if (Text_interface::is_markup (text))
    if (Output_def *layout = me->layout ())
      if (Stencil const *s = unsmob<Stencil> (Text_interface::interpret_markup (
            layout->self_cell (), Font_interface::text_font_alist_chain (me),
            text)))
        if (!s->is_empty ())
          {
            txt = *s;
            txt.align_to (X, CENTER);
            double const top = txt.extent (Y).is_empty () ? 0.0
                                                          : txt.extent (Y)[UP];
            // With len 10 and a text top of 2, the text moves by (5, -1).
            txt.translate (Offset (len / 2, -top / 2));
            double const w = txt.extent (X).length ();
            gap = Interval (-w / 2 - 0.6, w / 2 + 0.6);
          }

  Stencil bracket;
  // Just #f hides the bracket; the text is still drawn.
  if (!scm_is_eq (visibility, SCM_BOOL_F))
    bracket = Bracket::make_axis_constrained_bracket (
      me, len, X, get_grob_direction (me), gap);
  if (!txt.is_empty ())
    bracket.add_stencil (txt);

  Stencil m;
  m.add_stencil (bracket);
  // x[LEFT] counts from common but a stencil counts from its own grob, so the grob's coordinate is
  // taken off.
  m.translate_axis (x[LEFT] - me->relative_coordinate (common, X), X);
  return m.smobbed_copy ();
}

VO_MAKE_SCHEME_CALLBACK (Measure_spanner, calc_connect_to_neighbors, 1);
SCM
Measure_spanner::calc_connect_to_neighbors (SCM smob)
{
  Spanner *me = to_spanner (
    vo_smob_arg<Grob> (smob, 1, "Measure_spanner::calc_connect_to_neighbors"));
  Spanner *orig = me ? dynamic_cast<Spanner *> (me->original ()) : nullptr;
  if (!orig)
    return SCM_EOL;
  Spanner_pieces const &pieces = orig->broken_intos ();
  Drul_array<bool> connect (false, false);
  for (Direction d : {LEFT, RIGHT})
    {
      Item *bound = me->get_bound (d);
      Direction const b = bound ? bound->break_status_dir () : CENTER;
      if (!b)
        continue;
      // For piece 1, a left bound with break direction 1 gives neighbour 0 and a right bound with
      // -1 gives 2. The signed type lets piece 0 reach -1, which the range test rejects, instead
      // of wrapping round.
      long const n = static_cast<long> (me->get_break_index ()) - b;
      if (n < 0 || n >= static_cast<long> (pieces.size ()))
        continue;
      connect[d] = pieces[n]->is_live ();
    }
  if (connect[LEFT])
    return scm_cons (SCM_BOOL_T, scm_from_bool (connect[RIGHT]));
  if (connect[RIGHT])
    return scm_cons (SCM_BOOL_F, SCM_BOOL_T);
  return SCM_EOL;
}

ADD_INTERFACE (Measure_spanner, "A bracket aligned to a measure or measures.",
               "bracket-flare bracket-visibility connect-to-neighbor"
               " direction edge-height padding shorten-pair spacing-pair"
               " staff-padding thickness ");
