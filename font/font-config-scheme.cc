/*
 * Lets Scheme code query Fontconfig and add fonts to it for this process. Calls pass a null
 * configuration, which Fontconfig takes as the current one, so fonts added here can be found by
 * later queries. The two adding procedures look at the path themselves before handing it over, and
 * a failure at either stage ends in the same error.
 */
#include "font-config.hh"

#include "international.hh"
#include "vora-guile-macros.hh"
#include "warn.hh"

#include <sys/stat.h>
#include <unistd.h>

VO_DEFINE (vo_font_config_get_font_file, "vo:font-config-get-font-file", 1, 0,
           0, (SCM name), "Get the file for font @var{name}.")
{
  VO_ASSERT_TYPE (scm_is_string, name, 1);
  FcPattern *pat = FcPatternCreate ();
  std::string const family = vo_scm2string (name);
  FcPatternAddString (pat, FC_FAMILY,
                      reinterpret_cast<FcChar8 const *> (family.c_str ()));
  // Aliases such as our generic families are pattern rules.
  FcConfigSubstitute (nullptr, pat, FcMatchPattern);
  // FcFontMatch expects both substitutions to have been made on the pattern, the configured rules
  // first and the defaults after them.
  FcDefaultSubstitute (pat);
  FcResult result;
  // Picks the closest font rather than an exact one, so an unknown family usually still yields a
  // file.
  FcPattern *match = FcFontMatch (nullptr, pat, &result);
  FcPatternDestroy (pat);
  SCM file = SCM_BOOL_F;
  FcChar8 *str = nullptr;
  // The string belongs to match, so it is converted before that pattern is destroyed. Without a
  // match or a file entry the result stays #f.
  if (match && FcPatternGetString (match, FC_FILE, 0, &str) == FcResultMatch)
    file = vo_string2scm (reinterpret_cast<char *> (str));
  if (match)
    FcPatternDestroy (match);
  return file;
}

VO_DEFINE (vo_font_config_display_fonts, "vo:font-config-display-fonts", 0, 0,
           0, (), "Dump a list of all fonts visible to FontConfig.")
{
  FcConfig *current = nullptr;
  progress_indication (display_list (current) + display_config (current),
                       false);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_font_config_add_font, "vo:font-config-add-font", 1, 0, 0,
           (SCM font), "Add font @var{font} to FontConfig.")
{
  VO_ASSERT_TYPE (scm_is_string, font, 1);
  std::string const file = vo_scm2string (font);
  struct stat st;
  // Fontconfig would read a FIFO and wait for ever.
  bool const readable = stat (file.c_str (), &st) == 0 && S_ISREG (st.st_mode)
                        && access (file.c_str (), R_OK) == 0;
  // The test comes first, so a path that is not a readable plain file does not reach Fontconfig.
  if (!readable
      || !FcConfigAppFontAddFile (
        nullptr, reinterpret_cast<FcChar8 const *> (file.c_str ())))
    error (_f ("failed adding font file: %s", file.c_str ()));
  debug_output (_f ("Adding font file: %s", file.c_str ()));
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_font_config_add_directory, "vo:font-config-add-directory", 1, 0,
           0, (SCM dir), "Add directory @var{dir} to FontConfig.")
{
  // Unlike the single-font procedure, this one tests only that the path is a directory, not that
  // it can be read.
  VO_ASSERT_TYPE (scm_is_string, dir, 1);
  std::string const d = vo_scm2string (dir);
  struct stat st;
  // Fontconfig takes a missing directory for success.
  if (stat (d.c_str (), &st) != 0 || !S_ISDIR (st.st_mode)
      || !FcConfigAppFontAddDir (nullptr,
                                 reinterpret_cast<FcChar8 const *> (d.c_str ())))
    error (_f ("failed adding font directory: %s", d.c_str ()));
  debug_output (_f ("Adding font directory: %s", d.c_str ()));
  return SCM_UNSPECIFIED;
}
