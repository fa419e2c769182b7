/*
 * Chooses, draws and places the flag of a stem, which is the flag's X parent. glyph_name composes
 * a font name from style, direction and duration; print takes the name from the glyph-name
 * property and adds an optional stroke. The offset callbacks put the flag at the stem's right edge
 * and at its end, and without a stem they give 0.
 */
#include "flag.hh"

#include "directional-element-interface.hh"
#include "font-interface.hh"
#include "font-metric.hh"
#include "grob.hh"
#include "international.hh"
#include "output-def.hh"
#include "staff-symbol-referencer.hh"
#include "stem.hh"
#include "stencil.hh"

#include <climits>
#include <cmath>

namespace
{
std::string
style_of (Grob *me)
{
  SCM s = get_property (me, "style");
  return scm_is_symbol (s) ? vo_symbol2string (s) : "";
}

Grob *
stem_of (Grob *me)
{
  return me->get_parent (X);
}

double
blot_diameter (Grob *me)
{
  return grob_layout_dimension (me, vo_symbol2scm ("blot-diameter"), 0.0);
}

// The right edge of the stem, where the flag hangs.
double
stem_right (Grob *stem)
{
  if (!stem)
    return 0;
  Interval const e = stem->extent (stem, X);
  return e.is_empty () ? 0 : e[RIGHT];
}
} // namespace

VO_MAKE_SCHEME_CALLBACK (Flag, width, 1);
SCM
Flag::width (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Flag::width");
  Stencil const *s = unsmob<Stencil> (get_property (me, "stencil"));
  if (!s)
    return interval_to_scm (Interval (0, 0));
  Interval x = s->extent (X);
  // Counted from the stem's right edge: a stencil from 0.05 to 0.9 with the stem's edge at 0.05
  // gives 0 to 0.85.
  x.translate (-stem_right (stem_of (me)));
  return interval_to_scm (x);
}

// An up stem of duration log 3 gives flags.u3 without a style. Mensural flags carry one more digit
// before the log, as in flags.mensuralu03 when the stem ends on a line. Without a stem the
// direction letter is d and the log 2.
VO_MAKE_SCHEME_CALLBACK (Flag, glyph_name, 1);
SCM
Flag::glyph_name (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Flag::glyph_name");
  Grob *stem = stem_of (me);
  Direction const dir = stem ? get_grob_direction (stem) : CENTER;
  int const log = stem ? Stem::duration_log (stem) : 2;
  std::string const style = style_of (me);
  std::string digit;
  if (style == "mensural" && stem)
    {
      double const ss = Staff_symbol_referencer::staff_space (me);
      Interval const e = stem->extent (stem, Y);
      double const end = dir > 0 ? e[UP] : e[DOWN];
      // Turns the stem's end into the nearest staff position, two to a staff space: an end at 3.5
      // with a staff space of 1 is position 7. An infinite, NaN or huge result, as from a zero
      // staff space, falls back to 0.
      double const p = std::nearbyint (2 * end / ss);
      int const pos = std::isfinite (p) && std::fabs (p) < 1e9
                        ? static_cast<int> (p)
                        : 0;
      digit = Staff_symbol_referencer::on_line (stem, pos) ? "0" : "1";
    }
  std::string const letter = dir == UP ? "u" : "d";
  return scm_from_utf8_string (
    ("flags." + style + letter + digit + std::to_string (log)).c_str ());
}

VO_MAKE_SCHEME_CALLBACK (Flag, print, 1);
SCM
Flag::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Flag::print");
  Grob *stem = stem_of (me);
  Direction const dir = stem ? get_grob_direction (stem) : CENTER;
  std::string const letter = dir == UP ? "u" : "d";
  std::string const style = style_of (me);
  if (style == "no-flag")
    return Stencil ().smobbed_copy ();
  Font_metric *fm = Font_interface::get_default_font (me);
  SCM gn = get_property (me, "glyph-name");
  std::string const name = scm_is_string (gn) ? vo_scm2string (gn) : "";
  Stencil flag = fm ? fm->find_by_name (name) : Stencil ();
  // Only a warning: a stroke can still be drawn without its flag.
  if (flag.is_empty ())
    me->warning (_f ("flag `%s' not found", name.c_str ()));
  SCM ss = get_property (me, "stroke-style");
  if (scm_is_string (ss) && scm_c_string_length (ss) > 0)
    {
      std::string const stroke = vo_scm2string (ss);
      // A stroke made for the style comes first, then the plain one for the same direction.
      Stencil st = fm ? fm->find_by_name ("flags." + style + letter + stroke)
                      : Stencil ();
      if (st.is_empty () && fm)
        st = fm->find_by_name ("flags." + letter + stroke);
      if (st.is_empty ())
        me->warning (
          _f ("flag stroke `%s' not found", (letter + stroke).c_str ()));
      else
        flag.add_stencil (st);
    }
  return flag.smobbed_copy ();
}

// Serves both callbacks: the pure variant uses the stem's estimated extent, the other its real
// one.
SCM
Flag::internal_calc_y_offset (SCM smob, bool pure)
{
  Grob *me = unsmob<Grob> (smob);
  Grob *stem = stem_of (me);
  if (!stem)
    return vo_from_double (0.0);
  Direction const dir = get_grob_direction (stem);
  double const blot = blot_diameter (me);
  Interval const e
    = pure ? stem->pure_y_extent (stem, 0, INT_MAX) : stem->extent (stem, Y);
  if (e.is_empty ())
    return vo_from_double (0.0);
  // Moves half a blot back from the stem's end towards its middle. With a blot of 0.4 an up stem
  // ending at 3.5 gives 3.3, and a down stem ending at -3.5 gives -3.3.
  return vo_from_double ((dir > 0 ? e[UP] : e[DOWN]) - double (dir) * blot / 2);
}

// The second and third arguments are ignored; the estimate covers the range from 0 to INT_MAX.
VO_MAKE_SCHEME_CALLBACK (Flag, pure_calc_y_offset, 3);
SCM
Flag::pure_calc_y_offset (SCM smob, SCM, SCM)
{
  (void) vo_smob_arg<Grob> (smob, 1, "Flag::pure_calc_y_offset");
  return internal_calc_y_offset (smob, true);
}

VO_MAKE_SCHEME_CALLBACK (Flag, calc_y_offset, 1);
SCM
Flag::calc_y_offset (SCM smob)
{
  (void) vo_smob_arg<Grob> (smob, 1, "Flag::calc_y_offset");
  return internal_calc_y_offset (smob, false);
}

VO_MAKE_SCHEME_CALLBACK (Flag, calc_x_offset, 1);
SCM
Flag::calc_x_offset (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Flag::calc_x_offset");
  return vo_from_double (stem_right (stem_of (me)));
}

ADD_INTERFACE (Flag,
               "A flag that gets attached to a stem.The style property is "
               " symbol determining what style of flag glyph is typeset on a"
               " @code{Stem}.  Valid options include @code{'()} for standard"
               " flags, @code{'mensural} and @code{'no-flag}, which switches"
               " off the flag.",
               "glyph-name style stroke-style ");
