/*
 * Starts the shared FreeType library, measures glyphs in unscaled font units and inverts a face's
 * Unicode character map. Both box functions load the glyph into the face's single slot, replacing
 * whatever glyph was there, so data from an earlier load must be used or copied first.
 */
#include "freetype.hh"

#include "warn.hh"

#include FT_OUTLINE_H
#include FT_BBOX_H

FT_Library freetype2_library = nullptr;

void
init_freetype ()
{
  if (FT_Init_FreeType (&freetype2_library))
    error ("cannot initialize FreeType");
}

Box
vo_FT_get_unscaled_indexed_char_dimensions (FT_Face const &face,
                                            unsigned long index)
{
  FT_Load_Glyph (face, static_cast<FT_UInt> (index), FT_LOAD_NO_SCALE);
  FT_Glyph_Metrics const &m = face->glyph->metrics;
  double const left = static_cast<double> (m.horiBearingX);
  double const top = static_cast<double> (m.horiBearingY);
  return Box (Interval (left, left + static_cast<double> (m.width)),
              Interval (top - static_cast<double> (m.height), top));
}

Box
vo_FT_get_glyph_outline_bbox (FT_Face const &face, unsigned long index)
{
  FT_Load_Glyph (face, static_cast<FT_UInt> (index), FT_LOAD_NO_SCALE);
  Box b;
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return b;
  FT_BBox bbox;
  FT_Outline_Get_BBox (&face->glyph->outline, &bbox);
  return Box (Interval (static_cast<double> (bbox.xMin),
                        static_cast<double> (bbox.xMax)),
              Interval (static_cast<double> (bbox.yMin),
                        static_cast<double> (bbox.yMax)));
}

Index_to_charcode_map
make_index_to_charcode_map (FT_Face face)
{
  Index_to_charcode_map m;
  FT_CharMap previous = face->charmap;
  FT_Select_Charmap (face, FT_ENCODING_UNICODE);
  FT_UInt gindex;
  // A glyph reached from several characters keeps the last one visited, which is the highest code:
  // if 0x20 and 0xA0 share a glyph, the map holds 0xA0. Glyph index 0 ends the walk.
  for (FT_ULong code = FT_Get_First_Char (face, &gindex); gindex != 0;
       code = FT_Get_Next_Char (face, code, &gindex))
    m[gindex] = code;
  FT_Set_Charmap (face, previous);
  return m;
}

Offset
ftvector2offset (FT_Vector const &v)
{
  return Offset (static_cast<double> (v.x), static_cast<double> (v.y));
}
