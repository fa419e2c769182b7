/*
 * Builds one bracket stencil for a pedal spanner, or for one piece of it after line breaking. The
 * callback reads the bracket's shape from properties, finds the span between the two bounds, lets
 * an optional text push the start to the right, and hands the result to Bracket::make_bracket. X
 * positions are taken in one common refpoint and made relative to the spanner at the end.
 */
#include "axis-group-interface.hh"
#include "bracket.hh"
#include "grob-interface.hh"
#include "item.hh"
#include "spanner.hh"
#include "stencil.hh"
#include "vora-guile-macros.hh"

#include <cmath>

// The line that shows how long a piano pedal is held.
class Piano_pedal_bracket
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
};

VO_MAKE_SCHEME_CALLBACK (Piano_pedal_bracket, print, 1);
SCM
Piano_pedal_bracket::print (SCM smob)
{
  Spanner *me
    = to_spanner (vo_smob_arg<Grob> (smob, 1, "Piano_pedal_bracket::print"));
  if (!me)
    return SCM_EOL;
  Drul_array<Item *> bounds (me->get_bound (LEFT), me->get_bound (RIGHT));
  if (!bounds[LEFT] || !bounds[RIGHT])
    return SCM_EOL;

  Drul_array<double> height
    = Bracket::shape_pair (get_property (me, "edge-height"), {0.0, 0.0});
  Drul_array<double> const shorten
    = Bracket::shape_pair (get_property (me, "shorten-pair"), {0.0, 0.0});
  Drul_array<double> flare
    = Bracket::shape_pair (get_property (me, "bracket-flare"), {0.0, 0.0});

  Grob *common = bounds[LEFT]->common_refpoint (bounds[RIGHT], X);
  Grob *text = unsmob<Grob> (get_object (me, "pedal-text"));
  if (text)
    common = common->common_refpoint (text, X);

  Spanner *orig = dynamic_cast<Spanner *> (me->original ());
  vsize const pieces = orig ? orig->broken_intos ().size () : 0;
  Interval span (0, 0);
  for (Direction d : {LEFT, RIGHT})
    {
      Item *b = bounds[d];
      if (b->break_status_dir () != CENTER)
        {
          // An end at a break inside the pedal loses its upright edge; the outermost end keeps the
          // edge but loses its flare. Of three pieces, the middle one with breaks at both ends
          // gets both heights 0. Testing pieces first matters, since pieces - 1 would wrap at 0.
          vsize const i = me->get_break_index ();
          if (pieces
              && ((d == RIGHT && i != pieces - 1) || (d == LEFT && i != 0)))
            height[d] = 0.0;
          else
            flare[d] = 0.0;
          span[d]
            = Axis_group_interface::generic_bound_extent (b, common, X)[RIGHT];
        }
      else
        span[d] = b->relative_coordinate (common, X);
    }

  if (text)
    {
      // The text replaces the left edge, so the line starts at the text's right side plus the
      // padding, whatever the left bound gave above.
      height[LEFT] = 0.0;
      SCM const pad = get_property (me, "bound-padding");
      double const padding
        = scm_is_real (pad) && std::isfinite (scm_to_double (pad))
            ? scm_to_double (pad)
            : 0.0;
      span[LEFT] = robust_relative_extent (text, common, X)[RIGHT] + padding;
    }

  Stencil m;
  // A span that is reversed, infinite or no longer than 0.001 leaves the stencil empty.
  if (!span.is_empty () && span.length () > 0.001
      && std::isfinite (span.length ()))
    m = Bracket::make_bracket (me, Y, Offset (span.length (), 0), height,
                               Interval (), flare, shorten);
  m.translate_axis (span[LEFT] - me->relative_coordinate (common, X), X);
  return m.smobbed_copy ();
}

ADD_INTERFACE (Piano_pedal_bracket,
               "The bracket of the piano pedal.  It can be tuned through the"
               " regular bracket properties.",
               "bound-padding bracket-flare dashed-edge edge-height pedal-text"
               " shorten-pair ");
