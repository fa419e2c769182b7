/*
 * Lets Scheme code rebuild the font cache and load a system font through it. The reset is
 * registered by hand, its definition, name check, documentation and export being separate steps,
 * while loading is an ordinary VO_DEFINE procedure. Loading works on all_fonts_global, so
 * vo_reset_all_fonts must have run first.
 */
#include "all-font-metrics.hh"

#include "font-metric.hh"
#include "open-type-font.hh"
#include "vora-guile-macros.hh"

namespace
{
// Not VO_DEFINE: start-up calls the native vo_reset_all_fonts itself.
SCM
reset_all_fonts ()
{
  // A Scheme procedure has to return an SCM, which the native function does not, hence the
  // wrapper.
  vo_reset_all_fonts ();
  return SCM_UNSPECIFIED;
}

void
reset_all_fonts_init ()
{
  char const *const name = "vo:reset-all-fonts";
  SCM proc = scm_c_define_gsubr (name, 0, 0, 0,
                                 reinterpret_cast<scm_t_subr> (reset_all_fonts));
  vo_check_name ("vo_reset_all_fonts", name);
  vo_add_function_documentation (proc, name, "()",
                                 "Forget all about previously loaded fonts.");
  scm_c_export (name, nullptr);
}

Scm_init_func_adder const reset_all_fonts_adder (reset_all_fonts_init);
} // namespace

VO_DEFINE (vo_system_font_load, "vo:system-font-load", 1, 0, 0, (SCM name),
           "Load the OpenType system font @file{@var{name}.otf}.  Fonts "
           "loaded with this command must contain three additional SFNT "
           "font tables called @code{VORC}, @code{VORF}, and @code{VORA}, "
           "needed for typesetting musical elements.  Currently, only the "
           "Quenfeld and the Quenfeld-Brace fonts fulfill this "
           "requirement.\n\n"
           "Note that only @code{vo:font-get-glyph} and derived code can "
           "access glyphs from the system fonts; text strings are handled "
           "exclusively via the Pango interface.")
{
  VO_ASSERT_TYPE (scm_is_string, name, 1);
  // Programs that start no fonts have no cache to look in.
  if (!all_fonts_global)
    scm_misc_error ("vo:system-font-load", "no fonts are set up to load ~S",
                    scm_list_1 (name));
  // Loads the font on first request and reuses it afterwards. A missing font ends in an error
  // inside find_font, so the pointer is not tested here.
  Font_metric *font = all_fonts_global->find_font (vo_scm2string (name));
  return font->self_cell ();
}
