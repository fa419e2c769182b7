// The brace font: the printer picks brace<i> among indices 1 ... N - 2 by
// box height, so index, name, code point and height must agree.
#include "font-files.hh"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class Brace_font : public testing::Test
{
protected:
  FT_Face face = nullptr;
  std::map<std::string, Glyph_entry> glyphs;
  long n = 0;   // braces reached from the character map
  void SetUp () override
  {
    face = open_font ("quenfeld-brace");
    ASSERT_NE (face, nullptr);
    glyphs = vorc (face);
    n = face->num_glyphs - 2;   // .notdef and the unmapped brace0
    ASSERT_GT (n, 3);
  }
  const Box &box (long i) { return glyphs["brace" + std::to_string (i)].bbox; }
};

TEST_F (Brace_font, index_name_and_code_point_agree)
{
  long mapped = 0;
  FT_UInt index = 0;
  for (FT_ULong c = FT_Get_First_Char (face, &index); index;
       c = FT_Get_Next_Char (face, c, &index))
    {
      mapped++;
      EXPECT_EQ (c, 0xF700 + index);
    }
  EXPECT_EQ (mapped, n);
  for (long i = 1; i <= n; i++)
    {
      EXPECT_EQ (glyph_name (face, FT_UInt (i)), "brace" + std::to_string (i));
      EXPECT_EQ (FT_Get_Char_Index (face, 0xF700 + i), FT_UInt (i));
    }
}

TEST_F (Brace_font, heights_rise_strictly_by_at_most_one_percent)
{
  for (long i = 2; i <= n; i++)
    {
      EXPECT_GT (box (i).height (), box (i - 1).height ()) << i;
      EXPECT_LE (box (i).height (), box (i - 1).height () * 1.01 + 1e-9) << i;
    }
  // From about 2 sp; the last one the printer may choose, N - 2, reaches
  // 120 sp, the one below it does not.
  EXPECT_NEAR (box (1).height () / POINTS_PER_SP, 2.0, 0.01);
  EXPECT_GE (box (n - 2).height () / POINTS_PER_SP, 120.0);
  EXPECT_LT (box (n - 3).height () / POINTS_PER_SP, 120.0);
}

TEST_F (Brace_font, brace0_is_an_unmapped_copy_of_brace1)
{
  FT_UInt i = FT_Get_Name_Index (face, "brace0");
  EXPECT_EQ (long (i), n + 1);
  FT_UInt index = 0;
  for (FT_ULong c = FT_Get_First_Char (face, &index); index;
       c = FT_Get_Next_Char (face, c, &index))
    EXPECT_NE (index, i);
  const Box &b0 = glyphs["brace0"].bbox;
  EXPECT_EQ (b0.x0, box (1).x0);
  EXPECT_EQ (b0.y0, box (1).y0);
  EXPECT_EQ (b0.x1, box (1).x1);
  EXPECT_EQ (b0.y1, box (1).y1);
}

TEST_F (Brace_font, braces_are_centred_and_scaled_uniformly)
{
  // Width over height of the SMuFL sources, by the brace's height.
  struct Source
  {
    double below;   // heights in sp up to this one
    double aspect;
  } sources[] = {
    {12, 0.412 / 3.988},             // braceSmall
    {24, (0.328 - 0.008) / 3.988},   // brace
    {40, 0.268 / 3.988},             // braceLarge
    {INFINITY, 0.24 / 3.988},        // braceLarger
  };
  for (long i = 1; i <= n; i++)
    {
      const Box &b = box (i);
      // Centred up to the rounding of the outline to whole units.
      EXPECT_NEAR (b.x0 + b.x1, 0.0, 1.5 * POINTS_PER_UNIT) << i;
      EXPECT_NEAR (b.y0 + b.y1, 0.0, 1.5 * POINTS_PER_UNIT) << i;
      double h = b.height () / POINTS_PER_SP;
      const Source *s = sources;
      while (h >= s->below)
        s++;
      EXPECT_NEAR (b.width (), b.height () * s->aspect, 3 * POINTS_PER_UNIT) << i;
    }
}

} // namespace
