/*
 * Draws the bracket over an alternative ending in three stages that must keep their order. print
 * first measures how far the clef and key at a line start push the left end inward. It then lets
 * modify_edge_height rewrite the edge-height property, or kill the piece, and only afterwards
 * reads that property back to build the stencil. The two methods share nothing but the grob and
 * its properties, so print has to check that the grob is still live in between.
 */
#include "volta-bracket.hh"

#include "bracket.hh"

#include "directional-element-interface.hh"
#include "grob-array.hh"
#include "grob-interface.hh"
#include "item.hh"
#include "line-interface.hh"
#include "music.hh"
#include "output-def.hh"
#include "paper-column.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "stencil.hh"
#include "text-interface.hh"
#include "vora-modules.hh"

#include <algorithm>
#include <cmath>

namespace Vora
{
extern Scm_module module;
// Defined by the data files; #f where they are not loaded.
Scm_variable volta_bracket_calc_hook_visibility (
  module, "volta-bracket::calc-hook-visibility", SCM_BOOL_F);
} // namespace Vora

void
Volta_bracket_interface::add_bar (Spanner *me, Grob *bar)
{
  // Bars have to be added in musical order, because modify_edge_height takes the last entry of
  // this array as the bar that ends the bracket.
  Pointer_group_interface::add_grob (me, vo_symbol2scm ("bars"), bar);
  add_bound_item (me, bar);
}

// A bracket split over three lines, with hooks of height 1, gets (1 . 0), (0 . 0) and (0 . 1) on
// its pieces: the hooks stay only at the true start and end. An unbroken bracket has both flags
// false here and can lose only its right hook, through the callback below.
void
Volta_bracket_interface::modify_edge_height (Spanner *me)
{
  Spanner *orig = dynamic_cast<Spanner *> (me->original ());
  bool const broken = orig && orig->broken_intos ().size ();
  bool const first = broken && orig->broken_intos ().front () == me;
  bool const last = broken && orig->broken_intos ().back () == me;
  bool const no_start = broken && !first;
  bool no_end = broken && !last;

  Grob_vector const *bars = nullptr;
  if (Grob_array *a = Pointer_group_interface::get_grob_array (
        me, vo_symbol2scm ("bars")))
    bars = &a->array ();
  Grob *end_bar = bars && !bars->empty () ? bars->back () : nullptr;
  SCM glyph = end_bar ? get_property (end_bar, "glyph-name") : SCM_EOL;
  if (!scm_is_string (glyph))
    glyph = vo_string2scm ("|");

  SCM const proc = Vora::volta_bracket_calc_hook_visibility;
  if (vo_is_procedure (proc))
    {
      // The unbound test has to stand beside the truth test: an undefined result is not #f and
      // would otherwise count as a yes.
      SCM const r = call_user_procedure_warning (me, proc, scm_list_1 (glyph));
      if (!SCM_UNBNDP (r) && scm_is_true (r))
        no_end = true;
    }

  // The property is written only when a hook goes, so an untouched bracket keeps its setting as it
  // was.
  if (no_start || no_end)
    {
      Drul_array<double> eh
        = Bracket::shape_pair (get_property (me, "edge-height"), {1.0, 1.0});
      if (no_start)
        eh[LEFT] = 0.0;
      if (no_end)
        eh[RIGHT] = 0.0;
      set_property (me, "edge-height",
                    scm_cons (vo_from_double (eh[LEFT]),
                              vo_from_double (eh[RIGHT])));
    }
  // A middle piece also has no hooks, but it stays as the plain line that carries the bracket on.
  // Only a last piece whose end hook is hidden too is removed.
  if (last && no_start && no_end)
    me->suicide ();
}

VO_MAKE_SCHEME_CALLBACK (Volta_bracket_interface, print, 1);
SCM
Volta_bracket_interface::print (SCM smob)
{
  Spanner *me = to_spanner (
    vo_smob_arg<Grob> (smob, 1, "Volta_bracket_interface::print"));
  if (!me)
    return SCM_EOL;
  Spanner *orig = dynamic_cast<Spanner *> (me->original ());
  bool const broken = orig && orig->broken_intos ().size ();
  bool const is_first = broken && orig->broken_intos ().front () == me;

  double left = 0.0;
  Item *bound = me->get_bound (LEFT);
  // A bound with break direction RIGHT begins a line. Other bounds leave the offset at 0.
  if (bound && bound->break_status_dir () == RIGHT)
    if (Paper_column *col = bound->get_column ())
      {
        Interval const w = Paper_column::break_align_width (
          col, vo_symbol2scm ("break-alignment"));
        if (!w.is_empty ())
          {
            // The line's round end starts clear of the clef and key.
            SCM const t = get_property (me, "thickness");
            double const gap
              = (scm_is_real (t) ? scm_to_double (t) : 1.0)
                * grob_layout_dimension (me, vo_symbol2scm ("line-thickness"),
                                         0.0);
            // Taking off the bound's own coordinate makes the offset relative to that bound. With
            // a right edge at 8, the bound at 2 and a gap of 0.1, the bracket starts 6.1 in. A
            // negative or non-finite gap counts as 0.
            left = w[RIGHT]
                   - bound->relative_coordinate (col->get_parent (X), X)
                   + (std::isfinite (gap) ? std::max (gap, 0.0) : 0.0);
          }
      }

  modify_edge_height (me);
  if (!me->is_live ())
    return SCM_EOL;

  Drul_array<double> eh
    = Bracket::shape_pair (get_property (me, "edge-height"), {1.0, 1.0});
  Drul_array<double> const flare
    = Bracket::shape_pair (get_property (me, "bracket-flare"), {0.0, 0.0});
  Drul_array<double> const shorten
    = Bracket::shape_pair (get_property (me, "shorten-pair"), {0.0, 0.0});
  // The sign turns the hooks back towards the staff: with direction 1, heights (1 . 1) become (-1
  // . -1).
  double const dir = static_cast<int> (get_grob_direction (me));
  eh[LEFT] *= -dir;
  eh[RIGHT] *= -dir;

  double const length = me->spanner_length () - left;
  if (!std::isfinite (length))
    return SCM_EOL;
  Stencil total
    = Bracket::make_bracket (me, Y, Offset (length, 0), eh, Interval (),
                             flare, shorten);

  // Later pieces of a broken bracket carry no text.
  if (!broken || is_first)
    if (Output_def *layout = me->layout ())
      {
        SCM const text = get_property (me, "text");
        SCM const num = Text_interface::interpret_markup (
          layout->self_cell (), me->get_property_alist_chain (SCM_EOL), text);
        if (Stencil *s = unsmob<Stencil> (num))
          if (!s->is_empty ())
            {
              Stencil n = *s;
              n.align_to (Y, UP);
              n.translate_axis (-0.5, Y);
              // The negative padding pulls the text inside the bracket: for a text 2.0 wide it is
              // -3.0, so the text begins 1.0 in from the left end.
              total.add_at_edge (X, LEFT, n, -n.extent (X).length () - 1.0);
            }
      }

  // The shift comes last so that line and text move together.
  total.translate_axis (left, X);
  return total.smobbed_copy ();
}

ADD_INTERFACE (Volta_bracket_interface, "Volta bracket with number.",
               "bars dashed-edge height shorten-pair thickness ");
