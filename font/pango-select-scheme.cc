/*
 * Lets Scheme ask which Pango font a property alist chain selects at a given size, answering with
 * Pango's string form of the description.
 */
#include "pango-select.hh"

#include "vora-guile-macros.hh"
#include "vora-guile.hh"

VO_DEFINE (vo_make_pango_description_string,
           "vo:make-pango-description-string", 2, 0, 0, (SCM chain, SCM size),
           "Make a @code{PangoFontDescription} string for the property alist "
           "@var{chain} at size @var{size}.")
{
  VO_ASSERT_TYPE (scm_is_number, size, 2);
  // Complex numbers pass the check above, but scm_to_double takes reals only.
  if (!scm_is_real (size))
    scm_wrong_type_arg_msg (__func__, 2, size, "real number");
  PangoFontDescription *d
    = properties_to_pango_description (chain, scm_to_double (size));
  char *text = pango_font_description_to_string (d);
  pango_font_description_free (d);
  SCM result = scm_from_utf8_string (text);
  g_free (text);
  return result;
}
