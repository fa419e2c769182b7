/*
 * Finds the font of a grob from its property chain, which ends in defaults taken from the layout.
 * The first successful search stores its result in the grob's font property, and later calls
 * return that without searching again.
 */
#include "font-interface.hh"

#include "all-font-metrics.hh"
#include "font-metric.hh"
#include "font-select.hh"
#include "grob-interface.hh"
#include "grob.hh"
#include "international.hh"
#include "modified-font-metric.hh"
#include "output-def.hh"
#include "vora-guile-macros.hh"

namespace
{
// A missing layout and an unset variable both give the empty list, so the chain simply gains no
// defaults.
SCM
defaults (Grob *g, SCM name)
{
  Output_def *layout = g->layout ();
  if (!layout)
    return SCM_EOL;
  SCM v = layout->lookup_variable (name);
  return SCM_UNBNDP (v) ? SCM_EOL : v;
}
} // namespace

SCM
Font_interface::music_font_alist_chain (Grob *g)
{
  return g->get_property_alist_chain (
    defaults (g, vo_symbol2scm ("font-defaults")));
}

SCM
Font_interface::text_font_alist_chain (Grob *g)
{
  return g->get_property_alist_chain (
    defaults (g, vo_symbol2scm ("text-font-defaults")));
}

Font_metric *
Font_interface::get_default_font (Grob *g)
{
  if (Font_metric *f = unsmob<Font_metric> (get_property (g, "font")))
    return f;
  Output_def *layout = g->layout ();
  // Nothing is stored on this path, so a later call searches again once the grob has a layout.
  if (!layout)
    return nullptr;
  Font_metric *f = select_font (layout, music_font_alist_chain (g));
  if (!f)
    {
      g->warning (_ ("no font for these font properties; using quenfeld-20"));
      f = find_scaled_font (layout, all_fonts_global->find_font ("quenfeld-20"),
                            1.0);
    }
  // The fallback is stored as well, which keeps its warning from recurring for this grob.
  set_property (g, "font", f->self_cell ());
  return f;
}

// Gives #f where get_default_font returns null, as for a grob without a layout.
VO_DEFINE (vo_grob_default_font, "vo:grob-default-font", 1, 0, 0, (SCM grob),
           "Return the default font for grob @var{grob}.")
{
  Grob *g = vo_smob_arg<Grob> (grob, 1, __func__);
  Font_metric *f = Font_interface::get_default_font (g);
  return f ? f->self_cell () : SCM_BOOL_F;
}

ADD_INTERFACE (Font_interface,
               "Any symbol that is typeset through fixed sets of glyphs, "
               "(i.e., fonts).",
               "font font-encoding font-family font-name font-series "
               "font-shape font-size font-features ");
