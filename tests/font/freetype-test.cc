/*
 * Checks the FreeType helpers: error texts, glyph boxes in font units, and the map from glyph
 * indices back to character codes. Expected numbers follow from the metrics of the fixture fonts,
 * which are loaded for a test and unprotected after its checks.
 */
#include "font-tests.hh"
#include "freetype.hh"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
TEST (Freetype, ErrorStrings)
{
  // Codes without a message, such as 0x0D between known ones and the negative -1, share one
  // fallback text.
  struct
  {
    int code;
    char const *text;
  } const cases[] = {
    {0, "no error"},
    {1, "cannot open resource"},
    {0x0D, "<unknown error>"},
    {0xBA, "Font glyphs corrupted or missing fields"},
    {-1, "<unknown error>"},
    {0x8E, "SFNT font table missing"},
  };
  for (auto const &c : cases)
    EXPECT_EQ (freetype_error_string (c.code), c.text) << c.code;
}

void
expect_box (Box const &b, double x0, double x1, double y0, double y1)
{
  EXPECT_DOUBLE_EQ (b[X][LEFT], x0);
  EXPECT_DOUBLE_EQ (b[X][RIGHT], x1);
  EXPECT_DOUBLE_EQ (b[Y][LEFT], y0);
  EXPECT_DOUBLE_EQ (b[Y][RIGHT], y1);
}

// Glyph 3 of the fixtures: bearing 10, width 100, bearing-Y 200, height
// 250, in CFF and in TrueType outlines.
TEST (Freetype, UnscaledAndOutlineBoxes)
{
  for (char const *name : {"fixture-full", "fixture-tt"})
    {
      Open_type_font *f = load_font (fixture (name));
      size_t const plain = f->name_to_index ("plain");
      // The trace begins below, so this assertion has to name the font itself.
      ASSERT_EQ (plain, 3u) << name;
      SCOPED_TRACE (name);
      // The right side is 10 + 100 = 110 and the bottom 200 - 250 = -50.
      expect_box (f->get_unscaled_indexed_char_dimensions (plain), 10, 110, -50,
                  200);
      expect_box (f->get_glyph_outline_bbox (plain), 10, 110, -50, 200);
      // No outline at all: the outline box is empty.
      Box notdef = f->get_glyph_outline_bbox (0);
      EXPECT_TRUE (notdef.is_empty (X) || notdef[X].length () == 0);
      unprotect_smob (f->self_cell ());
    }
}

TEST (Freetype, IndexMapKeepsTheSelectedCharmap)
{
  Open_type_font *f = load_font (fixture ("fixture-full"));
  FT_Face face = f->get_face ();
  ASSERT_GE (face->num_charmaps, 2);
  // Unicode is selected first to learn which charmap it is. The test then sets a different one, so
  // a map builder that left Unicode selected would fail the comparison after the call.
  FT_Select_Charmap (face, FT_ENCODING_UNICODE);
  FT_CharMap chosen = face->charmap;
  FT_CharMap other
    = face->charmaps[0] == chosen ? face->charmaps[1] : face->charmaps[0];
  ASSERT_EQ (FT_Set_Charmap (face, other), 0);

  Index_to_charcode_map m = make_index_to_charcode_map (face);
  EXPECT_EQ (face->charmap, other);
  // U+0041 and U+00C1 both reach glyph 5: the higher code stays.
  EXPECT_EQ (m.at (5), 0xC1u);
  EXPECT_EQ (m.at (1), 0x61u);
  // Glyphs that no character reaches have no entry, rather than an entry of zero.
  EXPECT_EQ (m.count (4), 0u);
  EXPECT_EQ (m.count (0), 0u);
  EXPECT_EQ (ftvector2offset (FT_Vector {3, -4})[Y], -4);
  unprotect_smob (f->self_cell ());
}
} // namespace
