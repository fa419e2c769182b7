/*
 * Picks the glyph of a note head from its style, duration and stem direction, and derives from it
 * where a stem joins. get_stencil does the choosing for both print and calc_stem_attachment; the
 * latter keeps only the glyph name and passes it to get_stem_attachment, which turns the font's
 * attachment point into a fraction of the glyph's size. The remaining callbacks deal with stem
 * positioning and with the height a head needs for its ledger lines.
 */
#include "note-head.hh"

#include "directional-element-interface.hh"
#include "font-interface.hh"
#include "font-metric.hh"
#include "grob-interface.hh"
#include "international.hh"
#include "rhythmic-head.hh"
#include "staff-symbol-referencer.hh"
#include "staff-symbol.hh"
#include "warn.hh"

#include <algorithm>

Stencil
Note_head::get_stencil (Grob *me, std::string *glyph_name)
{
  std::string const style = robust_symbol2string (get_property (me, "style"),
                                                  "default");
  SCM log = get_property (me, "duration-log");
  // Shorter notes share one glyph: a log of 4 is cut to 2 and gives the suffix "2", as does an
  // unset log, while 0 and 1 keep suffixes of their own.
  std::string suffix = std::to_string (
    std::min (is_scm<int> (log) ? from_scm<int> (log) : 2, 2));
  if (style != "default")
    suffix = robust_scm2string (get_property (me, "glyph-name"), "");

  Font_metric *fm = Font_interface::get_default_font (me);
  std::string const symmetric = "noteheads.s";
  std::string chosen = symmetric;
  std::string directed;
  Stencil out = fm ? fm->find_by_name (chosen + suffix) : Stencil ();
  // The stem is asked for its direction only when the font lacks the symmetric glyph, so a head
  // without a stem causes no error as long as that glyph exists.
  if (out.is_empty ())
    {
      Grob *stem = unsmob<Grob> (get_object (me, "stem"));
      Direction d = stem ? get_grob_direction (stem) : CENTER;
      if (d == CENTER)
        {
          programming_error ("must have stem dir for note head");
          d = DOWN;
        }
      directed = d == UP ? "noteheads.u" : "noteheads.d";
      chosen = directed;
      out = fm ? fm->find_by_name (chosen + suffix) : Stencil ();
    }

  if (style == "mensural" || style == "neomensural" || style == "petrucci"
      || style == "baroque" || style == "kievan")
    {
      SCM sp = get_property (me, "staff-position");
      int const pos = is_scm<int> (sp) ? from_scm<int> (sp) : 0;
      if (!Staff_symbol_referencer::on_line (me, pos) && fm)
        {
          Stencil r = fm->find_by_name (chosen + "r" + suffix);
          // The "r" form is used only if the font has it. The name changes together with the
          // stencil, because the caller looks up metrics by that name.
          if (!r.is_empty ())
            {
              chosen += "r";
              out = r;
            }
        }
      if (style == "kievan" && is_scm<int> (log) && from_scm<int> (log) == 3)
        if (Grob *stem = unsmob<Grob> (get_object (me, "stem")))
          if (unsmob<Grob> (get_object (stem, "beam")) && fm)
            out = fm->find_by_name (chosen + "2kievan");
    }
  chosen += suffix;

  if (out.is_empty ())
    {
      me->warning (_f ("none of note heads `%s' or `%s' found",
                       symmetric.c_str (), directed.c_str ()));
      // The box is a point and not an empty extent, so the head still has a position. The caller's
      // glyph name is left untouched in this case.
      out = Stencil (Box (Interval (0, 0), Interval (0, 0)), SCM_EOL);
    }
  else if (glyph_name)
    *glyph_name = chosen;
  return out;
}

// The property is read for its effect alone: the value is dropped and the callback itself returns
// 0.
VO_MAKE_SCHEME_CALLBACK (Note_head, stem_x_shift, 1);
SCM
Note_head::stem_x_shift (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Note_head::stem_x_shift");
  if (Grob *stem = unsmob<Grob> (get_object (me, "stem")))
    (void) get_property (stem, "positioning-done");
  return scm_from_int (0);
}

VO_MAKE_SCHEME_CALLBACK (Note_head, print, 1);
SCM
Note_head::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Note_head::print");
  return get_stencil (me, nullptr).smobbed_copy ();
}

VO_MAKE_SCHEME_CALLBACK (Note_head, include_ledger_line_height, 1);
SCM
Note_head::include_ledger_line_height (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1,
                                "Note_head::include_ledger_line_height");
  Grob *staff = Staff_symbol_referencer::get_staff_symbol (me);
  if (!staff)
    return scm_cons (vo_from_double (0), vo_from_double (0));
  double const ss = Staff_symbol::staff_space (staff);
  Interval lines = Staff_symbol::line_span (staff);
  if (!lines.is_empty ())
    {
      // Line positions count half staff spaces: -4 to 4 with a staff space of 1 becomes -2 to 2. A
      // negative factor would turn the ends round, which the swap undoes.
      lines = Interval (lines[LEFT] * ss / 2, lines[RIGHT] * ss / 2);
      if (lines[LEFT] > lines[RIGHT])
        lines.swap ();
    }
  double const my_pos = Staff_symbol_referencer::get_position (me) * ss / 2;
  Interval my_ext = me->extent (me, Y);
  // No lines or no glyph: nothing to reach towards.
  if (lines.is_empty () || my_ext.is_empty ())
    return scm_cons (vo_from_double (0), vo_from_double (0));
  // The extent was measured from the head itself and must be moved to its place on the staff
  // before it is compared with the lines.
  my_ext.translate (my_pos);
  // The pair stretches the head's height towards the staff until it ends 1 away from the outer
  // line. With lines from -2 to 2, a head from 3.5 to 4.5 gives (-0.5 . 0), and one from 2.5 to
  // 3.5 is near enough and gives (0 . 0).
  return scm_cons (
    vo_from_double (std::min (0.0, lines[UP] - my_ext[DOWN] + 1.0)),
    vo_from_double (std::max (0.0, lines[DOWN] - my_ext[UP] - 1.0)));
}

// An unset or malformed property counts as 0, which is the centre of the glyph.
double
Note_head::stem_attachment_coordinate (Grob *me, Axis a)
{
  SCM v = get_property (me, "stem-attachment");
  if (scm_is_pair (v) && scm_is_real (scm_car (v)) && scm_is_real (scm_cdr (v)))
    return scm_to_double (a == X ? scm_car (v) : scm_cdr (v));
  return 0.0;
}

// The result runs from -1 to 1 across the glyph, with 0 at its centre: for a width from 0 to 1.2,
// a point at 1.2 gives 2 * (1.2 - 0.6) / 1.2 = 1.
Offset
Note_head::get_stem_attachment (Font_metric *fm, std::string const &key)
{
  Offset att;
  if (!fm)
    return att;
  size_t const k = fm->name_to_index (key);
  if (k == glyph_not_found)
    return att;
  Box const b = fm->get_indexed_char_dimensions (k);
  Offset const p = fm->attachment_point (key);
  for (Axis a : {X, Y})
    {
      Interval const v = b[a];
      // An axis without length is skipped, as the division below would be by zero.
      if (!v.is_empty () && v.length () > 0)
        att[a] = 2 * (p[a] - v.center ()) / v.length ();
    }
  return att;
}

VO_MAKE_SCHEME_CALLBACK (Note_head, calc_stem_attachment, 1);
SCM
Note_head::calc_stem_attachment (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Note_head::calc_stem_attachment");
  Font_metric *fm = Font_interface::get_default_font (me);
  std::string key;
  // The stencil is dropped; the call is made for the name it writes into key.
  get_stencil (me, &key);
  return to_scm (get_stem_attachment (fm, key));
}

ADD_INTERFACE (Note_head,
               "A note head.  There are many possible values for"
               " @code{style}.  For a complete list, see @ref{Note head"
               " styles}.",
               "duration-log note-names accidental-grob ignore-ambitus"
               " glyph-name stem-attachment style ledger-positions ");
