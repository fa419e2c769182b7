#ifndef FREETYPE_HH
#define FREETYPE_HH

#include "box.hh"
#include "offset.hh"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <string>

// The process-wide FreeType library, made by init_freetype.
extern FT_Library freetype2_library;

void init_freetype ();
// FreeType's text for an error code; "<unknown error>" for others.
std::string freetype_error_string (int code);

// Glyph index to character code, from a face's Unicode character map.
using Index_to_charcode_map = std::map<std::uint32_t, unsigned long>;

// Boxes in font units: from the glyph's metrics, and of its outline
// (empty for a glyph without one).  Both load the glyph into the slot.
Box vo_FT_get_unscaled_indexed_char_dimensions (FT_Face const &face,
                                                unsigned long index);
Box vo_FT_get_glyph_outline_bbox (FT_Face const &face, unsigned long index);
// The face's selected character map is left as it was.
Index_to_charcode_map make_index_to_charcode_map (FT_Face face);
Offset ftvector2offset (FT_Vector const &v);

#endif // FREETYPE_HH
