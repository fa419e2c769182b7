/*
 * Chooses the glyph name of a clef and turns a glyph name into a stencil from the grob's font.
 * calc_glyph_name works from `glyph' and print from `glyph-name', so print needs no knowledge of
 * line breaks or clef changes.
 */
#include "clef.hh"

#include "font-interface.hh"
#include "font-metric.hh"
#include "grob-interface.hh"
#include "international.hh"
#include "item.hh"
#include "stencil.hh"

VO_MAKE_SCHEME_CALLBACK (Clef, calc_glyph_name, 1);
SCM
Clef::calc_glyph_name (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Clef::calc_glyph_name");
  Item *item = dynamic_cast<Item *> (me);
  SCM glyph = get_property (me, "glyph");
  if (!scm_is_string (glyph))
    {
      me->suicide ();
      return SCM_UNSPECIFIED;
    }
  // A change in mid-line, or at the end of a line, is drawn small.
  if (scm_is_eq (get_property (me, "non-default"), SCM_BOOL_T)
      && !(item && item->break_status_dir () == RIGHT)
      && !scm_is_eq (get_property (me, "full-size-change"), SCM_BOOL_T))
    return scm_string_append (
      scm_list_2 (glyph, scm_from_utf8_string ("_change")));
  // A changed clef at the start of a line also ends here: "clefs.F" stays as it is, where in
  // mid-line it becomes "clefs.F_change".
  return glyph;
}

VO_MAKE_SCHEME_CALLBACK (Clef, print, 1);
SCM
Clef::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Clef::print");
  SCM name = get_property (me, "glyph-name");
  if (!scm_is_string (name))
    return SCM_EOL;
  std::string const glyph = vo_scm2string (name);
  Stencil out = Font_interface::get_default_font (me)->find_by_name (glyph);
  // An unknown name only causes a warning; the empty stencil is still returned.
  if (out.is_empty ())
    me->warning (_f ("clef `%s' not found", glyph.c_str ()));
  return out.smobbed_copy ();
}

ADD_INTERFACE (Clef, "A clef sign.",
               "full-size-change glyph glyph-name non-default ");
