/*
 * Lets Scheme test for a Pango font and list the font files it has used so far.
 */
#include "pango-font.hh"

#include "vora-guile-macros.hh"
#include "vora-guile.hh"

VO_DEFINE (vo_pango_font_p, "vo:pango-font?", 1, 0, 0, (SCM f),
           "Is @var{f} a pango font?")
{
  return scm_from_bool (unsmob<Pango_font> (f));
}

VO_DEFINE (vo_pango_font_physical_fonts, "vo:pango-font-physical-fonts", 1, 0,
           0, (SCM f),
           "Return alist of @code{(ps-name file-name font-index)} lists for "
           "Pango font@tie{}@var{f}.")
{
  Pango_font *font = unsmob<Pango_font> (f);
  // Any other object gives the empty list.
  if (!font)
    return SCM_EOL;
  return font->physical_fonts ();
}
