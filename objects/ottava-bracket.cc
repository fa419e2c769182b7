/*
 * Draws a line with hooked ends between two bound items, with a text in front of it. print first
 * finds a reference point shared by the bounds, their heads and their dots, then measures the span
 * against it, makes room for the text, and finally moves the whole drawing into the spanner's own
 * coordinates. An end at a line break gets neither hook nor shortening.
 */
#include "ottava-bracket.hh"

#include "axis-group-interface.hh"
#include "bracket.hh"
#include "directional-element-interface.hh"
#include "font-interface.hh"
#include "grob-interface.hh"
#include "item.hh"
#include "note-column.hh"
#include "output-def.hh"
#include "pointer-group-interface.hh"
#include "rhythmic-head.hh"
#include "spanner.hh"
#include "stencil.hh"
#include "text-interface.hh"

#include <algorithm>
#include <cmath>

VO_MAKE_SCHEME_CALLBACK (Ottava_bracket, print, 1);
SCM
Ottava_bracket::print (SCM smob)
{
  Spanner *me
    = to_spanner (vo_smob_arg<Grob> (smob, 1, "Ottava_bracket::print"));
  if (!me)
    return SCM_EOL;
  Drul_array<Item *> bounds (me->get_bound (LEFT), me->get_bound (RIGHT));
  if (!bounds[LEFT] || !bounds[RIGHT])
    return SCM_EOL;

  Grob *common = bounds[LEFT]->common_refpoint (bounds[RIGHT], X);
  Drul_array<bool> broken (false, false);
  for (Direction d : {LEFT, RIGHT})
    {
      Item *b = bounds[d];
      broken[d] = b->break_status_dir () != CENTER;
      // The extents further down are measured against this reference point, so it has to cover the
      // heads and dots beforehand.
      if (has_interface<Note_column> (b))
        {
          Grob_vector const &heads = extract_grob_array (b, "note-heads");
          common = common_refpoint_of_array (heads, common, X);
          for (Grob *h : heads)
            if (Grob *dots = Rhythmic_head::get_dots (h))
              common = dots->common_refpoint (common, X);
        }
    }

  Stencil text;
  SCM const markup = get_property (me, "text");
  if (Text_interface::is_markup (markup) && me->layout ())
    if (Stencil *s = unsmob<Stencil> (Text_interface::interpret_markup (
          me->layout ()->self_cell (), Font_interface::text_font_alist_chain (me),
          markup)))
      text = *s;

  Drul_array<double> shorten
    = Bracket::shape_pair (get_property (me, "shorten-pair"), {0.0, 0.0});
  Interval span;
  for (Direction d : {LEFT, RIGHT})
    {
      Item *b = bounds[d];
      Interval ext;
      if (has_interface<Note_column> (b))
        for (Grob *h : extract_grob_array (b, "note-heads"))
          {
            ext.unite (h->extent (common, X));
            // Dots widen the extent only at the right end, where its right edge is the one used.
            if (d == RIGHT)
              if (Grob *dots = Rhythmic_head::get_dots (h))
                ext.unite (dots->extent (common, X));
          }
      if (ext.is_empty ())
        ext = robust_relative_extent (b, common, X);
      if (broken[d])
        {
          // The right edge of the bound is taken on both sides of a break, unlike the outer edges
          // used for notes.
          span[d] = Axis_group_interface::generic_bound_extent (b, common, X)[RIGHT];
          shorten[d] = 0.0;
        }
      else
        span[d] = ext[d];
      // LEFT is -1 and RIGHT is 1, so positive values move both ends inwards: 2 to 10 shortened by
      // 0.5 and 0.25 becomes 2.5 to 9.75.
      span[d] -= static_cast<int> (d) * shorten[d];
    }

  Interval const text_x = text.extent (X);
  double const s = text_x.is_empty () ? 0.0 : text_x[RIGHT] + 0.3;
  SCM const ml = get_property (me, "minimum-length");
  // With the fallback of -1 the line may come out with negative length; it is then left out and
  // the text stands alone.
  double const min_length = scm_is_real (ml) && std::isfinite (scm_to_double (ml))
                              ? scm_to_double (ml)
                              : -1.0;
  // A short bracket starts further left so that its text fits; a piece
  // after a line break stays clear of the clef.
  if (!broken[LEFT])
    span[LEFT] = std::min (span[LEFT], span[RIGHT] - s - min_length);

  // For notes from 0 to 1.3, text room of 2 and a minimum length of 0.5, the start has moved to
  // -1.2 and the line runs from 0.8 to 1.3.
  Interval const bracket_span (span[LEFT] + s, span[RIGHT]);
  Drul_array<double> height
    = Bracket::shape_pair (get_property (me, "edge-height"), {1.0, 1.0});
  Drul_array<double> const flare
    = Bracket::shape_pair (get_property (me, "bracket-flare"), {0.0, 0.0});
  // The sign is turned so that hooks point back towards the notes: with direction UP, an edge
  // height of 1 becomes -1.
  double const dir = static_cast<int> (get_grob_direction (me));
  for (Direction d : {LEFT, RIGHT})
    height[d] = broken[d] ? 0.0 : height[d] * -dir;

  Stencil b;
  if (!bracket_span.is_empty () && bracket_span.length () > 0.001
      && std::isfinite (bracket_span.length ()))
    b = Bracket::make_bracket (me, Y, Offset (bracket_span.length (), 0),
                               height, Interval (), flare, {0.0, 0.0});
  Interval const bx = b.extent (X);
  // The drawing stays the same, but its reported height shrinks to a flat band at 0.1, so the
  // hooks take up no vertical room.
  b = Stencil (Box (bx, Interval (0.1, 0.1)), b.expr ());
  b.translate_axis (bracket_span[LEFT], X);
  if (!text.is_empty ())
    {
      text.translate_axis (span[LEFT], X);
      text.align_to (Y, 0);
      b.add_stencil (text);
    }
  b.translate_axis (-me->relative_coordinate (common, X), X);
  return b.smobbed_copy ();
}

ADD_INTERFACE (Ottava_bracket, "An ottava bracket.",
               "bracket-flare dashed-edge edge-height minimum-length"
               " shorten-pair ");
