// Reading the generated music fonts as the engraver does: FreeType for the
// faces, Guile's reader for the private tables.
#ifndef FONT_FILES_HH
#define FONT_FILES_HH

#include <ft2build.h>
#include FT_FREETYPE_H
#include <libguile.h>

#include <map>
#include <string>
#include <vector>

constexpr double POINTS_PER_SP = 5.0;      // 20 pt staff: 1 sp = 5 pt
constexpr double POINTS_PER_UNIT = 0.02;   // 1000 units per 20 pt em

// The build tree's data directory.
std::string font_datadir ();
// Opens fonts/otf/NAME.otf of the data directory once; the face stays open.
FT_Face open_font (const std::string &name);
// The bytes of the SFNT table TAG, empty when absent.
std::string sfnt_table (FT_Face face, const char *tag);
// The first name of the CFF table's Name INDEX.
std::string cff_font_name (FT_Face face);
// The name record ID (Windows, English), empty when absent.
std::string sfnt_name (FT_Face face, FT_UShort id);
// The glyph name of INDEX.
std::string glyph_name (FT_Face face, FT_UInt index);

// The data of a text as Guile's reader reads it, as a list; a read error
// fails the calling test.
SCM read_all (const std::string &text);
// Reads TEXT as one datum (for glyph names).
SCM read_one (const std::string &text);
std::string to_string (SCM x);
std::string symbol_name (SCM sym);

struct Box
{
  double x0, y0, x1, y1;
  double width () const { return x1 - x0; }
  double height () const { return y1 - y0; }
};

struct Glyph_entry
{
  Box bbox;
  double ax, ay;
};

// VORC as read: glyph name to entry, in points; shapes are checked with
// gtest assertions while reading.
std::map<std::string, Glyph_entry> vorc (FT_Face face);

// The glyph's unscaled outline box in font units and its signed area
// (positive for counter-clockwise outer contours).
Box outline_box (FT_Face face, FT_UInt index);
double outline_area (FT_Face face, FT_UInt index);

#endif
