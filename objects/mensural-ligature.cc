/*
 * Builds the drawing of one head of a mensural ligature from the bits of its primitive property.
 * internal_brew_primitive takes a font glyph for the square shapes or has brew_flexa construct
 * half of an oblique, then adds a stem at the left and a join at the right. Small property readers
 * replace missing or mistyped values with defaults before the arithmetic. The print callback
 * yields no stencil, since the heads are drawn one by one.
 */
#include "mensural-ligature.hh"

#include "font-interface.hh"
#include "font-metric.hh"
#include "grob-interface.hh"
#include "grob.hh"
#include "guarded-callback.hh"
#include "lookup.hh"
#include "staff-symbol-referencer.hh"
#include "stencil.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <cmath>

namespace
{
double
real_or (Grob *me, SCM sym, double fallback)
{
  SCM const v = me->internal_get_property (sym);
  return scm_is_real (v) ? scm_to_double (v) : fallback;
}

int
int_or (Grob *me, SCM sym, int fallback)
{
  SCM const v = me->internal_get_property (sym);
  return is_scm<int> (v) ? from_scm<int> (v) : fallback;
}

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

int
sign (double x)
{
  return (x > 0) - (x < 0);
}
} // namespace

double
flexa_width (Grob *me)
{
  SCM const v = get_property (me, "flexa-width");
  if (scm_is_real (v))
    {
      // A NaN fails the first comparison and infinity the second, so both end in the default.
      double const w = scm_to_double (v);
      // Zero would divide the slope by zero.
      if (w > 0 && std::isfinite (w))
        return w;
    }
  return 2.0;
}

// Draws the left half of a flexa (begin) or its right half. The width must not be zero, as the
// slopes are divided by it. The interval counts staff positions of half a staff space: with s = 1,
// width 2 and interval 2 the slope is 0.5, and the correction of 0.2 / 2 makes it 0.6. Interval 0
// has sign 0 and gets no correction.
Stencil
Mensural_ligature::brew_flexa (Grob *me, bool solid, double width,
                               double thickness, bool begin)
{
  double const s = Staff_symbol_referencer::staff_space (me);
  int const interval = int_or (me, vo_symbol2scm ("flexa-interval"), 0);
  double const slope = (interval / 2.0 * s) / width;
  int const sg = sign (slope);
  double const y_correction = -0.1 * s * sg;
  double const slope_correction = 0.2 * s * sg;
  double const corrected = slope + slope_correction / width;
  double const blot
    = grob_layout_dimension (me, vo_symbol2scm ("blot-diameter"), 0.0);
  double const full = width + 2 * blot;
  Stencil half;
  if (solid)
    half = Lookup::beam (corrected, full / 2, s, blot);
  else
    {
      // The hollow form is two bands of height h and one edge. With s = 1, h is 0.35 and the bands
      // move 0.325 down and up, leaving the middle open. The edge closes the outer end alone, so
      // no line shows where the halves meet.
      double const h = 0.35 * s;
      Stencil edge = Lookup::beam (corrected, thickness, s - h, blot);
      if (!begin)
        {
          edge.translate_axis (full / 2 - thickness, X);
          // Moved to the right end, the edge must also rise with the slope to stay on the slanted
          // bands.
          edge.translate_axis ((full / 2 - thickness) * corrected, Y);
        }
      half.add_stencil (edge);
      Stencil bottom = Lookup::beam (corrected, full / 2, h, blot);
      bottom.translate_axis (-(s - h) / 2, Y);
      half.add_stencil (bottom);
      Stencil top = Lookup::beam (corrected, full / 2, h, blot);
      top.translate_axis ((s - h) / 2, Y);
      half.add_stencil (top);
    }
  if (begin)
    half.translate_axis (y_correction, Y);
  else
    {
      half.translate_axis (thickness / 2 - blot, X);
      // This half starts at the middle of the flexa while its head belongs to the far end, so it
      // goes back by half the interval: 2 positions with s = 1 give -0.5.
      half.translate_axis (-interval / 4.0 * s, Y);
    }
  return half;
}

Stencil
Mensural_ligature::internal_brew_primitive (Grob *me)
{
  SCM const prim = get_property (me, "primitive");
  if (scm_is_null (prim))
    {
      programming_error ("Mensural_ligature: undefined primitive -> ignoring grob");
      return nothing ();
    }
  // A primitive that is no int counts as 0 and ends as a blank.
  int const p = is_scm<int> (prim) ? from_scm<int> (prim) : 0;
  double const s = Staff_symbol_referencer::staff_space (me);
  SCM const style = get_property (me, "style");
  double t = 0, w = 0;
  if (p & SHAPE)
    {
      t = real_or (me, vo_symbol2scm ("thickness"), 0.13);
      w = real_or (me, vo_symbol2scm ("head-width"), s);
    }
  double const fw = (p & FLEXA) ? flexa_width (me) * s : 0.0;
  bool const black = scm_is_eq (style, vo_symbol2scm ("blackpetrucci"));
  bool const semi = scm_is_eq (style, vo_symbol2scm ("semipetrucci"));
  std::string const colour = black ? "black" : semi ? "semi" : "";

  Stencil out;
  int const shape = p & SHAPE;
  switch (shape)
    {
    case 0:
      return nothing ();
    case BREVIS:
    case LONGA:
    case MAXIMA:
      {
        int const number = shape == BREVIS ? -1 : shape == LONGA ? -2 : -3;
        // A black longa becomes noteheads.s-2blackligmensural, a plain brevis
        // noteheads.s-1mensural.
        std::string const suffix = std::to_string (number) + colour
                                   + (shape == BREVIS ? "" : "lig")
                                   + "mensural";
        Font_metric *fm = Font_interface::get_default_font (me);
        std::string prefix = "noteheads.s";
        int const pos = int_or (me, vo_symbol2scm ("staff-position"), 0);
        // The r variant needs both a glyph in the font and a head that is off the staff lines.
        if (fm && !fm->find_by_name (prefix + "r" + suffix).is_empty ()
            && !Staff_symbol_referencer::on_line (me, pos))
          prefix = "noteheads.sr";
        if (fm)
          out = fm->find_by_name (prefix + suffix);
        break;
      }
    case FLEXA_BEGIN:
    case FLEXA_END:
      out = brew_flexa (me, black, fw, t, shape == FLEXA_BEGIN);
      break;
    // Two shape bits set at once match no case and end here.
    default:
      programming_error ("Mensural_ligature: unexpected case fall-through");
      return nothing ();
    }

  double const stem_length = 2.5 * s;
  if (p & STEMS)
    {
      // STEM_DOWN wins if both stem bits are set.
      Interval const y = (p & STEM_DOWN) ? Interval (-stem_length, 0)
                                         : Interval (0, stem_length);
      out.add_stencil (Lookup::round_filled_box (Box (Interval (0, t), y), t, me));
    }
  if (scm_is_eq (get_property (me, "add-join"), SCM_BOOL_T))
    {
      int const d = int_or (me, vo_symbol2scm ("delta-position"), 0);
      if (!d)
        me->programming_error ("Mensural_ligature: (join_right == 0)");
      else
        {
          double const y = d * 0.5 * s;
          Interval join_y (0, y);
          // An interval needs its lower end first. With d = -3, s = 1 and t = 0.13 the join covers
          // -1.5 to 0, and for a longa it reaches down to -4.0325.
          if (y < 0)
            {
              join_y = Interval (y, 0);
              if (p & LONGA)
                join_y[DOWN] -= 0.25 * t + stem_length;
            }
          out.add_stencil (
            Lookup::round_filled_box (Box (Interval (w - t, w), join_y), t, me));
        }
    }
  return out;
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Mensural_ligature, brew_ligature_primitive, 1,
                                 blank_drawing);
SCM
Mensural_ligature::brew_ligature_primitive (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1,
                                "Mensural_ligature::brew_ligature_primitive");
  return internal_brew_primitive (me).smobbed_copy ();
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Mensural_ligature, print, 1, no_drawing);
SCM
Mensural_ligature::print (SCM smob)
{
  vo_smob_arg<Grob> (smob, 1, "Mensural_ligature::print");
  return SCM_EOL;
}

ADD_INTERFACE (Mensural_ligature, "A mensural ligature.",
               "delta-position ligature-flexa head-width add-join "
               "flexa-interval primitive thickness ");
