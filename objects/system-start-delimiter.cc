/*
 * Draws the sign that joins a group of staves at their left edge. The print callback measures the
 * joint height of the staves that start where the delimiter starts, removes the grob if that
 * height is empty or too small, and otherwise hands the height to one of four drawing functions
 * chosen by style. These work centred on Y 0 and know nothing of the staves, so print moves the
 * result to the middle of the group at the end.
 */
#include "system-start-delimiter.hh"

#include "font-interface.hh"
#include "font-metric.hh"
#include "font-select.hh"
#include "grob-interface.hh"
#include "item.hh"
#include "line-interface.hh"
#include "lookup.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "staff-symbol-referencer.hh"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace
{
// An unset, non-numeric, infinite or NaN property fails here, and the caller then falls back on
// its own default.
bool
finite_real (SCM v)
{
  return scm_is_real (v) && std::isfinite (scm_to_double (v));
}

double
layout_line_thickness (Grob *me)
{
  return grob_layout_dimension (me, vo_symbol2scm ("line-thickness"), 0.1);
}
} // namespace

// The spine runs past h / 2 by a tenth of its thickness at either end, and the tips are attached
// with the same amount as negative padding, so that they overlap the spine instead of merely
// touching it. With h 4 and thickness 0.5 the overshoot is 0.05: the spine spans -2.05 to 2.05 and
// the tips start at -2 and 2.
Stencil
System_start_delimiter::staff_bracket (Grob *me, double h)
{
  SCM const th = get_property (me, "thickness");
  double const t = finite_real (th) ? scm_to_double (th) : 0.25;
  double const overshoot = finite_real (th) ? 0.1 * t : 0.025;
  Interval spine_y (-(h / 2 + overshoot), h / 2 + overshoot);
  if (spine_y[DOWN] > spine_y[UP])
    std::swap (spine_y[DOWN], spine_y[UP]);
  Box const spine_box (Interval (0, t), spine_y);
  Stencil spine = Lookup::filled_box (spine_box, me);

  Font_metric *fm = Font_interface::get_default_font (me);
  Stencil drawn = spine;
  if (fm)
    {
      drawn.add_at_edge (Y, DOWN, fm->find_by_name ("brackettips.down"),
                         -overshoot);
      drawn.add_at_edge (Y, UP, fm->find_by_name ("brackettips.up"),
                         -overshoot);
    }
  // The tips are drawn but take no room of their own.
  Stencil result (spine_box, drawn.expr ());
  result.translate_axis (-0.8, X);
  return result;
}

// Bisects the face, which takes for granted that glyph heights grow with the index; an empty box
// counts as too high. With 9 glyphs the search starts at 0 and 8. If glyph 4 is the highest that
// fits, it looks at 4, 6 and 5 and returns 4, while the box left in *last is that of 5. The lower
// limit of 2 for hi makes the loop run at least once, so an empty face gives index 0 and an empty
// box.
size_t
System_start_delimiter::brace_index (Font_metric const *fm, double h, Box *last)
{
  size_t const n = fm->count ();
  size_t lo = 0;
  size_t hi = std::max<size_t> (n ? n - 1 : 0, 2);
  Box box;
  while (hi - lo > 1)
    {
      size_t const mid = (lo + hi) / 2;
      // An index past the face reads as an empty box.
      box = mid < n ? fm->get_indexed_char_dimensions (mid) : Box ();
      if (box[Y].is_empty () || box[Y].length () > h)
        hi = mid;
      else
        lo = mid;
    }
  *last = box;
  return lo;
}

Stencil
System_start_delimiter::staff_brace (Grob *me, double h)
{
  // A font chain is a list of alists. This one has a single alist with a single entry, so the font
  // properties of the grob itself play no part.
  SCM const chain = scm_list_1 (scm_list_1 (
    scm_cons (vo_symbol2scm ("font-encoding"), vo_symbol2scm ("zintBraces"))));
  Font_metric *fm = me->layout () ? select_encoded_font (me->layout (), chain)
                                  : nullptr;
  if (!fm)
    return Stencil ();

  Box box;
  size_t const lo = brace_index (fm, h, &box);
  Stencil brace = fm->find_by_name ("brace" + std::to_string (lo));
  double const w = box[X].is_empty () ? 0.0 : box[X].length ();
  brace.translate_axis (-w / 2 - 0.2, X);
  return brace;
}

// The thickness property is a factor on the line thickness of the layout: 1.6 at a line thickness
// of 0.1 makes a bar 0.16 wide, starting at X 0.
Stencil
System_start_delimiter::simple_bar (Grob *me, double h)
{
  double const lt = layout_line_thickness (me);
  SCM const th = get_property (me, "thickness");
  double const w = finite_real (th) ? lt * scm_to_double (th) : lt;
  return Lookup::round_filled_box (Box (Interval (0, w), Interval (-h / 2, h / 2)),
                                   lt, me);
}

Stencil
System_start_delimiter::line_bracket (Grob *me, double h)
{
  double const lt = layout_line_thickness (me);
  SCM const th = get_property (me, "thickness");
  double const t = finite_real (th) ? lt * scm_to_double (th) : lt;
  Stencil s = Line_interface::make_line (t, Offset (0, -h / 2), Offset (0, h / 2));
  s.add_stencil (
    Line_interface::make_line (t, Offset (0, -h / 2), Offset (0.8, -h / 2)));
  s.add_stencil (
    Line_interface::make_line (t, Offset (0, h / 2), Offset (0.8, h / 2)));
  // Puts the upright at X -0.8, so that the ends of the two feet, which point towards the staves,
  // come to lie at 0.
  s.translate_axis (-0.8, X);
  return s;
}

VO_MAKE_SCHEME_CALLBACK (System_start_delimiter, print, 1);
SCM
System_start_delimiter::print (SCM smob)
{
  Spanner *me = to_spanner (
    vo_smob_arg<Grob> (smob, 1, "System_start_delimiter::print"));
  if (!me)
    return SCM_UNSPECIFIED;

  std::vector<Grob *> const elts = extract_grob_array (me, "elements");
  Grob *common = common_refpoint_of_array (elts, me, Y);

  Interval ext;
  double staff_space = 1.0;
  // Staves whose left bound is not that of the delimiter do not count towards the height. The loop
  // runs backwards, so staff_space ends up as that of the first staff in the array that counted.
  for (size_t i = elts.size (); i-- > 0;)
    {
      Spanner *staff = to_spanner (elts[i]);
      if (!staff || staff->get_bound (LEFT) != me->get_bound (LEFT))
        continue;
      Interval const v = staff->extent (common, Y);
      if (v.is_empty ())
        continue;
      ext.unite (v);
      staff_space = Staff_symbol_referencer::staff_space (staff);
    }

  if (ext.is_empty ())
    {
      me->suicide ();
      return SCM_UNSPECIFIED;
    }

  double const len = ext.length ();
  SCM const collapse = get_property (me, "collapse-height");
  double const collapse_height = finite_real (collapse) ? scm_to_double (collapse) : 0.0;
  // The limit is in staff spaces: with a collapse-height of 5, a group 4 staff spaces high loses
  // its delimiter. Without the property the limit is 0, which only a group of no height fails.
  if (collapse_height >= len / staff_space)
    {
      me->suicide ();
      return SCM_UNSPECIFIED;
    }

  SCM const style = get_property (me, "style");
  // Stays empty for a style that matches none of the four names.
  Stencil s;
  if (scm_is_eq (style, vo_symbol2scm ("bracket")))
    s = staff_bracket (me, len);
  else if (scm_is_eq (style, vo_symbol2scm ("brace")))
    s = staff_brace (me, len);
  else if (scm_is_eq (style, vo_symbol2scm ("bar-line")))
    s = simple_bar (me, len);
  else if (scm_is_eq (style, vo_symbol2scm ("line-bracket")))
    s = line_bracket (me, len);

  s.translate_axis (ext.center (), Y);
  return s.smobbed_copy ();
}

ADD_INTERFACE (System_start_delimiter,
               "The brace, bracket or bar in front of the system.  The"
               " following values for @code{style} are recognized:\n"
               "\n"
               "@table @code\n"
               "@item bracket\n"
               "A thick bracket, normally used to group similar"
               " instruments in a score.  Default for @code{StaffGroup}."
               "  @code{SystemStartBracket} uses this style.\n"
               "@item brace\n"
               "A @q{piano style} brace normally used for an instrument"
               " that uses two staves.  The default style for"
               " @code{GrandStaff}.  @code{SystemStartBrace} uses this"
               " style.\n"
               "@item bar-line\n"
               "A simple line between the staves in a score.  Default for"
               " staves enclosed in @code{<<} and @code{>>}."
               "  @code{SystemStartBar} uses this style.\n"
               "@item line-bracket\n"
               "A simple square, normally used for subgrouping instruments"
               " in a score.  @code{SystemStartSquare} uses this style.\n"
               "@end table\n"
               "\n"
               "See also @file{tests/engrave/delimiters-nested.vo}.",
               "collapse-height style thickness ");
