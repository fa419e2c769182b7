/*
 * Gives Scheme access to font metrics. Each primitive checks its arguments, asks the Font_metric
 * and converts the answer. Glyph names lead to indices and indices to character codes;
 * glyph_not_found stands for a missing glyph on the C++ side and -1 on the Scheme side.
 */
#include "font-metric.hh"

#include "vora-guile-macros.hh"

#include <cstdint>

// BLANKS must be a string literal, since it is joined to its neighbours by literal concatenation.
// It sets only the spacing before "fonts" in the documentation text.
#define SYSTEM_FONT_NOTE(BLANKS)                                               \
  "\n\nNote that this command can only be used to access glyphs from fonts "  \
  "loaded with @code{vo:system-font-load}; currently, this means either the " \
  "Quenfeld or Quenfeld-Brace" BLANKS "fonts, corresponding to the font "     \
  "encodings @code{zintMusic} and @code{zintBraces}, respectively."

// The stencil is copied into a Scheme object, so it outlives the temporary that find_by_name
// returns.
VO_DEFINE (vo_font_get_glyph, "vo:font-get-glyph", 2, 0, 0,
           (SCM font, SCM name),
           "Return a stencil from @var{font} for the glyph named @var{name}.  "
           "If the glyph is not available, return an empty stencil."
           SYSTEM_FONT_NOTE ("  "))
{
  Font_metric *fm = vo_smob_arg<Font_metric> (font, 1, __func__);
  VO_ASSERT_TYPE (scm_is_string, name, 2);
  return fm->find_by_name (vo_scm2string (name)).smobbed_copy ();
}

// The name reaches name_to_index as given, without the "-" to "M" replacement that
// Font_metric::find_by_name makes.
VO_DEFINE (vo_font_glyph_name_to_index, "vo:font-glyph-name-to-index", 2, 0, 0,
           (SCM font, SCM name),
           "Return the index for @var{name} in @var{font}."
           SYSTEM_FONT_NOTE (" "))
{
  Font_metric *fm = vo_smob_arg<Font_metric> (font, 1, __func__);
  VO_ASSERT_TYPE (scm_is_string, name, 2);
  size_t const index = fm->name_to_index (vo_scm2string (name));
  // Unconverted, the all-bits-set value would show up as 18446744073709551615 where size_t has 64
  // bits.
  return index == glyph_not_found ? scm_from_int (-1) : scm_from_uint64 (index);
}

VO_DEFINE (vo_font_index_to_charcode, "vo:font-index-to-charcode", 2, 0, 0,
           (SCM font, SCM index),
           "Return the character code for @var{index} in @var{font}."
           SYSTEM_FONT_NOTE (" "))
{
  Font_metric *fm = vo_smob_arg<Font_metric> (font, 1, __func__);
  VO_ASSERT_TYPE (scm_is_exact_integer, index, 2);
  if (!is_scm<int32_t> (index))
    vo_out_of_range_arg (__func__, 2, index);
  int32_t const i = from_scm<int32_t> (index);
  // A negative index turns back into glyph_not_found, so the -1 from vo:font-glyph-name-to-index
  // can be passed straight in. Cast directly, -2 would become a huge index instead.
  size_t const code
    = fm->index_to_charcode (i < 0 ? glyph_not_found : static_cast<size_t> (i));
  return scm_from_uint64 (code);
}

// Does both steps in one call. A missing glyph isn't caught in between: glyph_not_found goes on to
// index_to_charcode, just as -1 does above.
VO_DEFINE (vo_font_glyph_name_to_charcode, "vo:font-glyph-name-to-charcode", 2,
           0, 0, (SCM font, SCM name),
           "Return the character code for glyph @var{name} in @var{font}."
           SYSTEM_FONT_NOTE (" "))
{
  Font_metric *fm = vo_smob_arg<Font_metric> (font, 1, __func__);
  VO_ASSERT_TYPE (scm_is_string, name, 2);
  return scm_from_uint64 (
    fm->index_to_charcode (fm->name_to_index (vo_scm2string (name))));
}

VO_DEFINE (vo_font_file_name, "vo:font-file-name", 1, 0, 0, (SCM font),
           "Given the font metric @var{font}, return the corresponding file "
           "name.")
{
  return vo_smob_arg<Font_metric> (font, 1, __func__)->font_file_name ();
}

VO_DEFINE (vo_font_name, "vo:font-name", 1, 0, 0, (SCM font),
           "Given the font metric @var{font}, return the corresponding name.")
{
  return vo_string2scm (
    vo_smob_arg<Font_metric> (font, 1, __func__)->font_name ());
}

// The scale is the second half of the description pair. A font whose description is still the
// initial empty list gives #f.
VO_DEFINE (vo_font_magnification, "vo:font-magnification", 1, 0, 0, (SCM font),
           "Given the font metric @var{font}, return the magnification, "
           "relative to the current output-scale.")
{
  SCM d = vo_smob_arg<Font_metric> (font, 1, __func__)->description_;
  return scm_is_pair (d) ? scm_cdr (d) : SCM_BOOL_F;
}

VO_DEFINE (vo_font_design_size, "vo:font-design-size", 1, 0, 0, (SCM font),
           "Given the font metric @var{font}, return the design size, "
           "relative to the current output-scale.")
{
  return vo_from_double (
    vo_smob_arg<Font_metric> (font, 1, __func__)->design_size ());
}
