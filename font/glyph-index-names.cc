/*
 * Formats fallback glyph names into a caller's buffer; the longest, "glyphIndex" plus sixteen
 * hexadecimal digits, fits in 32 bytes.
 */
#include "glyph-index-names.hh"

#include <cstdio>

void
get_unicode_name (char *s, unsigned long code)
{
  if (code > 0xFFFF)
    snprintf (s, 32, "u%lX", code);
  else
    snprintf (s, 32, "uni%04lX", code);
}

void
get_glyph_index_name (char *s, unsigned long code)
{
  snprintf (s, 32, "glyphIndex%lX", code);
}
