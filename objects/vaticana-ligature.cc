/*
 * Builds the stencil of one ligature head from its grob properties. The callback unwraps the grob
 * and hands it to vaticana_brew_primitive, which makes a font glyph, a curved flexa or blank room,
 * shifts it by x-offset, then adds the cauda, stem and join that the properties ask for. The head
 * must come first, because the stem and join are placed by its width. The helpers keep no state
 * and return stencils drawn from their own origin, which the caller moves into place.
 */
#include "vaticana-ligature.hh"

#include "bezier.hh"
#include "font-interface.hh"
#include "font-metric.hh"
#include "grob-interface.hh"
#include "grob.hh"
#include "guarded-callback.hh"
#include "international.hh"
#include "lookup.hh"
#include "staff-symbol-referencer.hh"
#include "stencil.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <algorithm>
#include <cmath>

namespace
{
double
real_or (Grob *me, SCM sym, double fallback)
{
  SCM const v = me->internal_get_property (sym);
  return scm_is_real (v) ? scm_to_double (v) : fallback;
}

// A box of zero size stands in where nothing can be drawn, so callers still get a stencil they can
// move and combine.
Stencil
nothing ()
{
  return Lookup::blank (Box (Interval (0, 0), Interval (0, 0)));
}

SCM
no_drawing (SCM)
{
  return SCM_EOL;
}

SCM
blank_drawing (SCM)
{
  return nothing ().smobbed_copy ();
}

bool
is_true (Grob *me, SCM sym)
{
  return scm_is_eq (me->internal_get_property (sym), SCM_BOOL_T);
}
} // namespace

// Draws a stroke downward from y 0, its length chosen by the pitch step and by whether the head is
// on a staff line. A step of -3 gives 1.85 on a line and 1.5 off it; -4 and below give 1.85. The
// step must be negative: others are reported and treated as -1.
Stencil
vaticana_brew_cauda (Grob *me, int pos, int delta_pitch, double thickness,
                     double blot)
{
  if (delta_pitch >= 0)
    {
      me->programming_error ("flexa cauda: invalid delta_pitch; assuming -1");
      delta_pitch = -1;
    }
  bool const on_line = Staff_symbol_referencer::on_line (me, pos);
  double length;
  switch (delta_pitch)
    {
    case -1:
      {
        Interval const span = Staff_symbol_referencer::staff_span (me);
        // With an empty staff span there is no top edge to compare with, so the position does not
        // count as above.
        bool const above = !span.is_empty () && pos > span[UP];
        length = on_line || above ? 1.3 : 1.0;
        break;
      }
    case -2:
      length = 1.35;
      break;
    case -3:
      length = on_line ? 1.85 : 1.5;
      break;
    default:
      length = 1.85;
      break;
    }
  return Lookup::round_filled_box (
    Box (Interval (0, thickness), Interval (-length, 0)), blot, me);
}

// One pitch step is half a staff space, so a step of 3 gives a bar 1.5 staff spaces high. A zero
// step has no height to draw and is reported.
Stencil
vaticana_brew_join (Grob *me, int delta_pitch, double thickness, double blot)
{
  if (!delta_pitch)
    {
      me->programming_error ("Vaticana_ligature: zero join (delta_pitch == 0)");
      return nothing ();
    }
  double const h
    = delta_pitch * 0.5 * Staff_symbol_referencer::staff_space (me);
  // The lower end must come first, or a falling join would produce an empty interval.
  Interval const y = h > 0 ? Interval (0, h) : Interval (h, 0);
  return Lookup::round_filled_box (Box (Interval (0, thickness), y), blot, me);
}

Stencil
vaticana_brew_flexa (Grob *me, double)
{
  double const s = Staff_symbol_referencer::staff_space (me);
  double const band = 0.6 * s;
  SCM const fh = get_property (me, "flexa-height");
  int h = 0;
  if (is_scm<int> (fh))
    h = from_scm<int> (fh);
  else
    me->warning (_ ("Vaticana_ligature: flexa-height undefined; assuming 0"));
  // This is only a warning: the shape is still drawn, also for height 0, which is what an
  // undefined height becomes.
  if (h >= 0)
    me->warning (_ ("ascending vaticana style flexa"));
  double const w = real_or (me, vo_symbol2scm ("flexa-width"), 2.0);
  // The left end thickens with the height, by at most 0.3 staff spaces, a limit reached from
  // height 3 on. With staff space 1 and height -2, t is 0.6 + 0.24 = 0.84.
  double const t = band + std::min (0.3, 0.12 * std::abs (h)) * s;
  int const sg = (h > 0) - (h < 0);
  // The corrections c and d cancel at the right end, which lands at half of s * h. For s 1 and h
  // -2, m is -1.1 and d is 0.1, so the curve runs from 0.1 to -1.0.
  double const c = 0.2 * s * sg;
  double const d = -0.1 * s * sg;
  double const m = (s * h + c) / 2;
  static double const xs[4] = {0.0, 0.33, 0.66, 1.0};
  Bezier top, bottom;
  for (int k = 0; k < 4; k++)
    {
      // Half the thickness at this control point, blended from t at the left to band at the right,
      // so the stroke tapers.
      double const hk = ((3 - k) * t + k * band) * 0.33 * 0.5;
      double const y = k ? m : 0.0;
      top.control_[k] = Offset (xs[k] * w, y + hk);
      bottom.control_[k] = Offset (xs[k] * w, y - hk);
    }
  Stencil out = Lookup::bezier_sandwich (top, bottom, 0.0);
  out.translate_axis (d, Y);
  return out;
}

Stencil
vaticana_brew_primitive (Grob *me)
{
  SCM const glyph = get_property (me, "glyph-name");
  if (!scm_is_string (glyph))
    {
      me->programming_error (
        "Vaticana_ligature: undefined glyph-name -> ignoring grob");
      return nothing ();
    }
  std::string const name = vo_scm2string (glyph);
  double const thickness
    = grob_layout_dimension (me, vo_symbol2scm ("line-thickness"), 0.1)
      * real_or (me, vo_symbol2scm ("thickness"), 1.0);
  double const blot
    = grob_layout_dimension (me, vo_symbol2scm ("blot-diameter"), 0.0);
  int const pos = Staff_symbol_referencer::get_rounded_position (me);
  SCM const dp = get_property (me, "delta-position");
  // An unset step becomes 0, which the cauda replaces with -1 and the join answers with a blank,
  // both with a programming error.
  int const delta_pitch = is_scm<int> (dp) ? from_scm<int> (dp) : 0;
  double const x_offset = real_or (me, vo_symbol2scm ("x-offset"), 0.0);

  Stencil out;
  // The empty name and flexa are handled first because their stencils are made here; another name
  // gets the font prefix, so abc is looked up as noteheads.sabc.
  if (name.empty ())
    {
      // Drawn by the previous head's flexa; only its room is here.
      double const w = real_or (me, vo_symbol2scm ("flexa-width"), 2.0);
      out = Lookup::blank (
        Box (Interval (0, 0.5 * w * Staff_symbol_referencer::staff_space (me)),
             Interval (0, 0)));
    }
  else if (name == "flexa")
    out = vaticana_brew_flexa (me, thickness);
  else if (Font_metric *fm = Font_interface::get_default_font (me))
    out = fm->find_by_name ("noteheads.s" + name);
  out.translate_axis (x_offset, X);
  // Measured before strokes are added, so they cannot widen it. An empty head counts as width 0.0.
  Interval const x = out.extent (X);
  double const width = x.is_empty () ? 0.0 : x.length ();

  if (is_true (me, vo_symbol2scm ("add-cauda")))
    out.add_stencil (
      vaticana_brew_cauda (me, pos, delta_pitch, thickness, blot));
  if (is_true (me, vo_symbol2scm ("add-stem")))
    {
      // The stem is a cauda with a fixed step of -1, so its length does not depend on
      // delta-position. Moving it by width - thickness keeps the stroke within the head's width:
      // 1.2 and 0.1 give 1.1.
      Stencil stem = vaticana_brew_cauda (me, pos, -1, thickness, blot);
      stem.translate_axis (width - thickness, X);
      out.add_stencil (stem);
    }
  if (is_true (me, vo_symbol2scm ("add-join")))
    {
      Stencil join = vaticana_brew_join (me, delta_pitch, thickness, blot);
      join.translate_axis (width - thickness, X);
      out.add_stencil (join);
    }
  return out;
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Vaticana_ligature, brew_ligature_primitive, 1,
                                 blank_drawing);
SCM
Vaticana_ligature::brew_ligature_primitive (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1,
                                "Vaticana_ligature::brew_ligature_primitive");
  return vaticana_brew_primitive (me).smobbed_copy ();
}

// Draws nothing itself; the visible shapes come from brew_ligature_primitive.
VO_MAKE_GUARDED_SCHEME_CALLBACK (Vaticana_ligature, print, 1, no_drawing);
SCM
Vaticana_ligature::print (SCM smob)
{
  vo_smob_arg<Grob> (smob, 1, "Vaticana_ligature::print");
  return SCM_EOL;
}

ADD_INTERFACE (Vaticana_ligature, "A vaticana style Gregorian ligature.",
               "glyph-name flexa-height flexa-width thickness add-cauda "
               "add-stem add-join delta-position x-offset ");
