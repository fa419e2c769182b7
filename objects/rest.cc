/*
 * Chooses a rest's glyph, draws and measures it, and works out where it stands on the staff. The
 * print and extent callbacks share brew_internal_stencil, which gets its glyph from glyph_name;
 * y_offset_callback turns the half-space position from staff_position_internal into a distance.
 * Whether a glyph has a ledger depends on the rest's vertical place, so callers that must not ask
 * for that place pass false for ledgered.
 */
#include "rest.hh"

#include "directional-element-interface.hh"
#include "font-interface.hh"
#include "font-metric.hh"
#include "grob-interface.hh"
#include "international.hh"
#include "rhythmic-head.hh"
#include "staff-symbol-referencer.hh"
#include "staff-symbol.hh"
#include "stencil.hh"

#include <algorithm>
#include <cmath>

namespace
{
// A position truncated towards zero, clamped into the int range.
int
truncated (double p)
{
  // NaN has no int value, so it counts as 0; the clamp below would not catch it.
  if (!(p == p))
    return 0;
  p = std::trunc (p);
  return static_cast<int> (std::clamp (p, -1e9, 1e9));
}

// A rest that draws nothing has zero extents.
SCM
extent_to_scm (Interval const &i)
{
  return interval_to_scm (i.is_empty () ? Interval (0, 0) : i);
}
} // namespace

std::string
Rest::glyph_name (Grob *me, int durlog, std::string const &style,
                  bool try_ledgers, double offset)
{
  bool is_ledgered = false;
  // Only these three lengths can take a ledger, and only off a staff line. Length -1 is also
  // spared it when there is a line two positions higher. With lines from -4 to 4, it has no ledger
  // at -6, because -4 is a line, but has one at 6.
  if (try_ledgers && (durlog == -1 || durlog == 0 || durlog == 1))
    {
      int const pos = truncated (Staff_symbol_referencer::get_position (me)
                                 + offset);
      if (!Staff_symbol_referencer::on_staff_line (me, pos))
        is_ledgered = durlog == -1
                        ? !Staff_symbol_referencer::on_staff_line (me, pos + 2)
                        : true;
    }

  std::string actual_style (style);
  if (style == "mensural" || style == "neomensural")
    {
      is_ledgered = false;
      if (durlog > 4)
        actual_style = "";
    }
  else if (style == "classical" || style == "z")
    {
      // In these styles only the quarter rest, durlog 2, keeps the style in its name.
      if (durlog != 2)
        actual_style = "";
    }
  else if (style == "default")
    actual_style = "";

  return "rests." + std::to_string (durlog) + (is_ledgered ? "o" : "")
         + actual_style;
}

double
Rest::staff_position_internal (Grob *me, int durlog, int dir)
{
  if (!me)
    return 0;
  SCM sp = get_property (me, "staff-position");
  if (scm_is_number (sp))
    {
      double const p = scm_is_real (sp) ? scm_to_double (sp) : 0.0;
      // Agrees with the search below, where a whole rest goes to the line above its position: 0
      // gives 2.
      return p + (durlog == 0 ? 2 : 0);
    }

  SCM vp = get_property (me, "voiced-position");
  // Widened before multiplying, since negating the smallest int would overflow.
  long long const pos
    = (is_scm<int> (vp) ? from_scm<int> (vp) : 0) * static_cast<long long> (dir);
  if (durlog > 1)
    return static_cast<double> (pos);

  Grob *staff = Staff_symbol_referencer::get_staff_symbol (me);
  std::vector<double> lines
    = staff ? Staff_symbol::line_positions (staff) : std::vector<double> ();
  if (lines.empty ())
    return static_cast<double> (pos);

  if (durlog < 0 && lines.size () == 1 && get_grob_direction (me) == CENTER)
    return lines[0] - 2;

  std::sort (lines.begin (), lines.end ());
  double line;
  if (durlog == 0)
    {
      // A whole rest takes the first line strictly above key, or the top line if there is none.
      // With lines from -4 to 4, pos 0 gives 2; dir -1 with pos -4 searches from -6 and gives -4,
      // where searching from -4 would give -2.
      double const key = dir < 0 ? static_cast<double> (pos) - 2
                                 : static_cast<double> (pos);
      auto it = std::upper_bound (lines.begin (), lines.end (), key);
      line = it == lines.end () ? lines.back () : *it;
    }
  else
    {
      // The highest line not above pos, or the lowest line if all are above: with lines from -4 to
      // 4, both 0 and 1 give 0.
      auto it = std::upper_bound (lines.begin (), lines.end (),
                                  static_cast<double> (pos));
      line = it == lines.begin () ? lines.front () : *(it - 1);
    }

  if (dir == 0)
    return line;
  // With dir 0 the inner call returns before it gets here, so the recursion is one deep. A line no
  // further out than the neutral one would not set the voice apart: on a single line at 0, a half
  // rest with pos 4 finds 0 for both and so stands at 4, off the line.
  double const neutral = staff_position_internal (me, durlog, 0);
  if (dir * (line - neutral) > 0)
    return line;
  return neutral + static_cast<double> (pos);
}

VO_MAKE_SCHEME_CALLBACK (Rest, y_offset_callback, 1);
SCM
Rest::y_offset_callback (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Rest::y_offset_callback");
  // A non-integer log is truncated and anything else counts as a quarter:
  // an override never ends the request here.
  int const log = robust_int (get_property (me, "duration-log"), 2);
  double const pos
    = staff_position_internal (me, log, get_grob_direction (me));
  return vo_from_double (pos * Staff_symbol_referencer::staff_space (me)
                          * 0.5);
}

VO_MAKE_SCHEME_CALLBACK (Rest, calc_cross_staff, 1);
SCM
Rest::calc_cross_staff (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Rest::calc_cross_staff");
  if (Grob *stem = unsmob<Grob> (get_object (me, "stem")))
    return get_property (stem, "cross-staff");
  return SCM_BOOL_F;
}

void
Rest::translate (Grob *me, int dy)
{
  // A rest with its own staff-position stays put, whatever the collision asks for.
  if (scm_is_number (get_property (me, "staff-position")))
    return;
  me->translate_axis (dy * Staff_symbol_referencer::staff_space (me) / 2.0, Y);
  // The parent may have cached an extent that still holds the rest's old place.
  if (Grob *p = me->get_parent (Y))
    p->flush_extent_cache (Y);
}

SCM
Rest::brew_internal_stencil (Grob *me, bool ledgered)
{
  SCM durlog_scm = get_property (me, "duration-log");
  if (!scm_is_number (durlog_scm))
    return Stencil ().smobbed_copy ();
  int const durlog = robust_int (durlog_scm, 2);
  std::string const style
    = robust_symbol2string (get_property (me, "style"), "default");
  std::string const name = glyph_name (me, durlog, style, ledgered, 0.0);

  Font_metric *fm = Font_interface::get_default_font (me);
  Stencil out = fm ? fm->find_by_name (name) : Stencil ();
  if (out.is_empty ())
    me->warning (_f ("rest `%s' not found", name.c_str ()));
  else if (durlog < 0)
    {
      // Six font-size steps double the glyph, and the shift makes up for its difference from the
      // staff space. At size 0 with staff space 1 it is 0; at size -6 it is 1 - 0.5, half a space
      // up.
      SCM fs = get_property (me, "font-size");
      double const size = scm_is_real (fs) ? scm_to_double (fs) : 0.0;
      out.translate_axis (Staff_symbol_referencer::staff_space (me)
                            - std::pow (2.0, size / 6),
                          Y);
    }
  return out.smobbed_copy ();
}

VO_MAKE_SCHEME_CALLBACK (Rest, print, 1);
SCM
Rest::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Rest::print");
  return brew_internal_stencil (me, true);
}

SCM
Rest::generic_extent_callback (Grob *me, Axis a)
{
  // The ledger counts for the height only, so asking for the width does not depend on where the
  // rest stands.
  Stencil const *s = unsmob<Stencil> (brew_internal_stencil (me, a == Y));
  return extent_to_scm (s->extent (a));
}

VO_MAKE_SCHEME_CALLBACK (Rest, width, 1);
SCM
Rest::width (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Rest::width");
  return generic_extent_callback (me, X);
}

VO_MAKE_SCHEME_CALLBACK (Rest, height, 1);
SCM
Rest::height (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Rest::height");
  return generic_extent_callback (me, Y);
}

VO_MAKE_SCHEME_CALLBACK (Rest, pure_height, 3);
SCM
Rest::pure_height (SCM smob, SCM, SCM)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Rest::pure_height");
  // Leaving out the ledger keeps this height independent of the rest's vertical place; the other
  // two arguments are ignored.
  Stencil const *s = unsmob<Stencil> (brew_internal_stencil (me, false));
  return extent_to_scm (s->extent (Y));
}

ADD_INTERFACE (Rest,
               "A rest symbol.  The property @code{style} can be"
               " @code{default}, @code{mensural}, @code{neomensural} or"
               " @code{classical}.",
               "direction minimum-distance style voiced-position ");
