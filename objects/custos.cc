/*
 * Picks the font glyph for a custos and returns it as a stencil. print asks glyph_name for a name
 * built from the grob's properties and staff position, then looks that name up in the grob's
 * default font. A missing font and an unknown name both end in a warning and an empty list.
 */
#include "custos.hh"

#include "font-interface.hh"
#include "font-metric.hh"
#include "grob-interface.hh"
#include "grob.hh"
#include "international.hh"
#include "staff-symbol-referencer.hh"
#include "stencil.hh"
#include "vora-guile.hh"
#include "warn.hh"

std::string
Custos::glyph_name (Grob *me)
{
  SCM const s = get_property (me, "style");
  std::string const style
    = scm_is_symbol (s) ? vo_symbol2string (s) : "mensural";
  SCM const np = get_property (me, "neutral-position");
  int const neutral_pos = is_scm<int> (np) ? from_scm<int> (np) : 0;
  SCM const nd = get_property (me, "neutral-direction");
  int neutral_dir = is_scm<int> (nd) ? from_scm<int> (nd) : 0;
  // An out-of-range direction counts as unset, which the choice below treats like -1.
  if (neutral_dir < -1 || neutral_dir > 1)
    neutral_dir = 0;

  int const pos = Staff_symbol_referencer::get_rounded_position (me);
  // Below the neutral position gives u, above gives d, and neutral-direction matters only on it.
  // With position and neutral position both 0, no direction and a staff line there, the name is
  // custodes.mensural.d1.
  char const dir = pos < neutral_pos   ? 'u'
                   : pos > neutral_pos ? 'd'
                   : neutral_dir == 1  ? 'u'
                                       : 'd';
  bool const on_line = Staff_symbol_referencer::on_line (me, pos);
  return "custodes." + style + "." + dir + (on_line ? "1" : "0");
}

VO_MAKE_SCHEME_CALLBACK (Custos, print, 1);
SCM
Custos::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Custos::print");
  std::string const name = glyph_name (me);
  Font_metric *fm = Font_interface::get_default_font (me);
  Stencil const s = fm ? fm->find_by_name (name) : Stencil ();
  if (s.is_empty ())
    {
      me->warning (_f ("custos `%s' not found", name.c_str ()));
      return SCM_EOL;
    }
  return s.smobbed_copy ();
}

ADD_INTERFACE (Custos,
               "A custos object.  @code{style} can have four valid values:"
               " @code{mensural}, @code{vaticana}, @code{medicaea}, and"
               " @code{hufnagel}.  @code{mensural} is the default style.",
               "style neutral-position neutral-direction ");
