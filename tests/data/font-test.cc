// What both generated fonts must be: CFF faces with our names and private
// tables that FreeType loads and Guile's reader reads.
#include "font-files.hh"

#include FT_FONT_FORMATS_H
#include FT_TRUETYPE_IDS_H

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace
{

// One generated font and the names it must carry; each TEST_P below runs once per entry of fonts.
struct Font_case
{
  const char *file, *family, *full, *ps;
  int unmapped;   // glyphs no character reaches, .notdef included
};

// The brace font has a second unmapped glyph, brace0.
const Font_case fonts[] = {
  {"quenfeld-20", "Quenfeld", "Quenfeld 20", "Quenfeld-20", 1},
  {"quenfeld-brace", "Quenfeld Brace", "Quenfeld Brace", "Quenfeld-Brace", 2},
};

// VORC boxes that are a repeat period on one axis, not the outline's box.
const std::set<std::pair<std::string, int>> period_boxes = {
  {"scripts.trill_element", 0},
  {"scripts.arpeggio", 1},
  {"scripts.arpeggio.arrow.1", 1},
  {"scripts.arpeggio.arrow.M1", 1},
};

class Font_file : public testing::TestWithParam<Font_case>
{
protected:
  FT_Face face = nullptr;
  void SetUp () override
  {
    // A fatal failure in SetUp keeps the test body from running, so the tests use face without
    // checking it again.
    face = open_font (GetParam ().file);
    ASSERT_NE (face, nullptr) << "cannot open " << GetParam ().file << ".otf in "
                              << font_datadir ();
  }
};

TEST_P (Font_file, is_cff_with_our_names)
{
  const Font_case &c = GetParam ();
  EXPECT_STREQ (FT_Get_Font_Format (face), "CFF");
  EXPECT_EQ (face->units_per_EM, 1000);
  EXPECT_STREQ (FT_Get_Postscript_Name (face), c.ps);
  EXPECT_EQ (cff_font_name (face), c.ps);
  EXPECT_STREQ (face->family_name, c.family);
  EXPECT_EQ (sfnt_name (face, TT_NAME_ID_FULL_NAME), c.full);
  // Name IDs 4 and 6 are the full name and the PostScript name.
  for (std::string name : {std::string (face->family_name), sfnt_name (face, 4),
                           sfnt_name (face, 6), cff_font_name (face)})
    EXPECT_EQ (name.find ("Bravura"), std::string::npos) << name;
  // sfnt_table returns an empty string for an absent table, so this demands that the font has none
  // of the three.
  for (const char *tag : {"GSUB", "GPOS", "DSIG"})
    EXPECT_EQ (sfnt_table (face, tag), "") << tag;
}

TEST_P (Font_file, private_tables_read_as_scheme_data)
{
  std::map<std::string, Glyph_entry> glyphs = vorc (face);
  std::set<std::string> names;
  // Starts at 1 because glyph 0 is .notdef, which is checked by itself below.
  for (FT_Long i = 1; i < face->num_glyphs; i++)
    names.insert (glyph_name (face, FT_UInt (i)));
  std::set<std::string> entries;
  for (auto &[name, g] : glyphs)
    entries.insert (name);
  // Comparing whole sets catches both a glyph without an entry and an entry without a glyph.
  EXPECT_EQ (entries, names) << "VORC must have an entry per glyph but .notdef";
  EXPECT_EQ (glyph_name (face, 0), ".notdef");

  SCM vora = read_all (sfnt_table (face, "VORA"));
  ASSERT_TRUE (scm_is_true (scm_list_p (vora)));
  SCM size = scm_assq_ref (vora, scm_from_utf8_symbol ("design_size"));
  // The size must be inexact: 20.0 passes, 20 does not.
  ASSERT_TRUE (scm_is_real (size) && scm_is_false (scm_exact_p (size)));
  EXPECT_EQ (scm_to_double (size), 20.0);

  SCM vorf = read_all (sfnt_table (face, "VORF"));
  // to_string keeps the quotes, so the table must read as a list of one string, such as
  // ("quenfeld-20").
  EXPECT_EQ (to_string (vorf), "(\"" + std::string (GetParam ().file) + "\")");
}

TEST_P (Font_file, glyph_names_resolve_and_read_as_symbols)
{
  for (auto &[name, g] : vorc (face))
    {
      // Index 0 is FreeType's answer for an unknown name, so a nonzero index proves that the name
      // resolves.
      EXPECT_NE (FT_Get_Name_Index (face, name.c_str ()), 0u) << name;
      EXPECT_EQ (name.find ('-'), std::string::npos) << name;
      SCM datum = read_one (name);
      // Fails for a name that reads as a number or as several data. It must be fatal, since
      // symbol_name accepts nothing but a symbol.
      ASSERT_TRUE (scm_is_symbol (datum)) << name;
      EXPECT_EQ (symbol_name (datum), name);
    }
  EXPECT_EQ (FT_Get_Name_Index (face, "rests.-1"), 0u);
}

TEST_P (Font_file, outlines_run_counter_clockwise_and_match_their_boxes)
{
  std::map<std::string, Glyph_entry> glyphs = vorc (face);
  for (FT_Long i = 1; i < face->num_glyphs; i++)
    {
      std::string name = glyph_name (face, FT_UInt (i));
      // Holes run the other way and subtract, so the sum stays positive when the outer contours
      // are counter-clockwise. A glyph without an outline gives 0 and fails.
      EXPECT_GT (outline_area (face, FT_UInt (i)), 0) << name;
      Box o = outline_box (face, FT_UInt (i));
      const Box &b = glyphs[name].bbox;
      for (int axis = 0; axis < 2; axis++)
        {
          // Skips only the listed axis; the glyph's other axis is still compared.
          if (period_boxes.count ({name, axis}))
            continue;
          double lo = axis ? b.y0 : b.x0, hi = axis ? b.y1 : b.x1;
          double olo = axis ? o.y0 : o.x0, ohi = axis ? o.y1 : o.x1;
          // VORC is in points and the outline in font units: 5 pt / 0.02 is 250 units. The
          // tolerance is one unit.
          EXPECT_NEAR (lo / POINTS_PER_UNIT, olo, 1.0) << name << " axis " << axis;
          EXPECT_NEAR (hi / POINTS_PER_UNIT, ohi, 1.0) << name << " axis " << axis;
        }
    }
}

TEST_P (Font_file, outline_table_has_a_path_per_glyph)
{
  std::string file = font_datadir () + "/fonts/svg/" + GetParam ().file + ".paths";
  std::ifstream in (file, std::ios::binary);
  ASSERT_TRUE (in) << file;
  std::stringstream text;
  text << in.rdbuf ();
  SCM data = read_all (text.str ());
  ASSERT_TRUE (scm_is_pair (data));
  // The first datum is a header pair; each one after it is a pair of strings, glyph name and path.
  EXPECT_EQ (to_string (scm_car (data)), "(units-per-em . 1000)");
  std::set<std::string> names, glyphs;
  for (SCM s = scm_cdr (data); scm_is_pair (s); s = scm_cdr (s))
    {
      SCM entry = scm_car (s);
      // Must be fatal, because the string conversions below need strings.
      ASSERT_TRUE (scm_is_pair (entry) && scm_is_string (scm_car (entry))
                   && scm_is_string (scm_cdr (entry)))
        << to_string (entry);
      char *name = scm_to_utf8_string (scm_car (entry));
      char *path = scm_to_utf8_string (scm_cdr (entry));
      std::string p = path;
      // Each path must open with a move and end closed. The size test comes first because front
      // and back need a non-empty string.
      EXPECT_TRUE (p.size () > 1 && p.front () == 'M' && p.back () == 'Z') << name;
      EXPECT_TRUE (names.insert (name).second) << "duplicate " << name;
      free (name);
      free (path);
    }
  for (auto &[name, g] : vorc (face))
    glyphs.insert (name);
  EXPECT_EQ (names, glyphs);
}

TEST_P (Font_file, count_reaches_all_glyphs_but_the_unmapped)
{
  // A set, because several characters may map to one glyph and the test counts glyphs.
  std::set<FT_UInt> reached;
  FT_UInt index = 0;
  // FreeType sets index to 0 after the last character, so the loop tests the index and not the
  // code.
  for (FT_ULong c = FT_Get_First_Char (face, &index); index;
       c = FT_Get_Next_Char (face, c, &index))
    reached.insert (index);
  EXPECT_EQ (long (reached.size ()), face->num_glyphs - GetParam ().unmapped);
  EXPECT_EQ (reached.count (0), 0u);
}

INSTANTIATE_TEST_SUITE_P (Fonts, Font_file, testing::ValuesIn (fonts),
                          [] (const testing::TestParamInfo<Font_case> &info) {
                            // gtest allows only letters, digits and underscores in these names, so
                            // "quenfeld-20" becomes "quenfeld_20".
                            std::string s = info.param.file;
                            for (char &ch : s)
                              if (ch == '-')
                                ch = '_';
                            return s;
                          });

} // namespace
