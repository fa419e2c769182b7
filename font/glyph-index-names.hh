#ifndef GLYPH_INDEX_NAMES_HH
#define GLYPH_INDEX_NAMES_HH

// Names of glyphs that a TrueType face leaves unnamed.  S must hold at
// least 32 bytes.

// "uniXXXX" up to U+FFFF, "uXXXXX" above (upper-case hexadecimal).
void get_unicode_name (char *s, unsigned long code);
// "glyphIndex" and the index in upper-case hexadecimal.
void get_glyph_index_name (char *s, unsigned long code);

#endif // GLYPH_INDEX_NAMES_HH
