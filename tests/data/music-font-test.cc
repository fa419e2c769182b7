// The music font's metrics where the engraver depends on them.  Expected
// numbers are SMuFL's, from the Bravura package's metadata.json, in staff
// spaces.
#include "font-files.hh"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class Music_font : public testing::Test
{
protected:
  static std::map<std::string, Glyph_entry> glyphs;
  static void SetUpTestSuite ()
  {
    if (FT_Face face = open_font ("quenfeld-20"))
      glyphs = vorc (face);
  }
  const Glyph_entry &glyph (const std::string &name)
  {
    static const Glyph_entry none {};
    auto it = glyphs.find (name);
    if (it == glyphs.end ())
      {
        ADD_FAILURE () << "no glyph " << name;
        return none;
      }
    return it->second;
  }
  // The box in staff spaces.
  Box sp_box (const std::string &name)
  {
    Box b = glyph (name).bbox;
    return {b.x0 / POINTS_PER_SP, b.y0 / POINTS_PER_SP, b.x1 / POINTS_PER_SP,
            b.y1 / POINTS_PER_SP};
  }
};

std::map<std::string, Glyph_entry> Music_font::glyphs;

constexpr double UNIT_SP = 0.004;   // one font unit in staff spaces

// The stem attachment relative to the head's box, -1 to 1 on each axis.
std::pair<double, double>
relative_attachment (const Glyph_entry &g)
{
  const Box &b = g.bbox;
  return {2 * (g.ax - (b.x0 + b.x1) / 2) / b.width (),
          2 * (g.ay - (b.y0 + b.y1) / 2) / b.height ()};
}

TEST_F (Music_font, black_head_attaches_stem_at_smufl_stem_up_anchor)
{
  auto [x, y] = relative_attachment (glyph ("noteheads.s2"));
  EXPECT_NEAR (x, 1.0, 1e-9);
  EXPECT_NEAR (y, 0.336, 1e-9);
  const Glyph_entry &g = glyph ("noteheads.s2");
  EXPECT_DOUBLE_EQ (g.ax, 5.9);
  EXPECT_DOUBLE_EQ (g.ay, 0.84);
}

TEST_F (Music_font, mirrored_attachment_is_smufl_stem_down_anchor)
{
  struct Case
  {
    const char *name;
    double x, y;   // stemDownNW of the source
  } cases[] = {
    {"noteheads.s1", 0.0, -0.168},
    {"noteheads.s2", 0.0, -0.168},
    {"noteheads.s1cross", 0.0, -0.412},
    {"noteheads.s2cross", 0.0, -0.44},
  };
  for (const Case &c : cases)
    {
      const Glyph_entry &g = glyph (c.name);
      const Box &b = g.bbox;
      EXPECT_NEAR ((b.x0 + b.x1 - g.ax) / POINTS_PER_SP, c.x, 0.01) << c.name;
      EXPECT_NEAR ((b.y0 + b.y1 - g.ay) / POINTS_PER_SP, c.y, 0.01) << c.name;
    }
}

TEST_F (Music_font, attachment_only_on_heads)
{
  for (auto &[name, g] : glyphs)
    if (name.rfind ("noteheads.", 0) == 0)
      {
        EXPECT_GE (g.ax, g.bbox.x0) << name;
        EXPECT_LE (g.ax, g.bbox.x1 + 1e-9) << name;
      }
    else
      EXPECT_TRUE (g.ax == 0.0 && g.ay == 0.0) << name;
  // A head without SMuFL's stem anchor attaches at its right edge.
  const Glyph_entry &whole = glyph ("noteheads.s0");
  EXPECT_DOUBLE_EQ (whole.ax, whole.bbox.x1);
  EXPECT_DOUBLE_EQ (whole.ay, 0.0);
}

TEST_F (Music_font, flags_start_at_the_stem_end_right_edge)
{
  // Source box and the anchor that moves it: stemUpNW or stemDownSW.
  struct Case
  {
    const char *name;
    Box source;
    double anchor_y;
  } cases[] = {
    {"flags.u3", {0.0, -3.240768, 1.056, 0.035212}, -0.04},
    {"flags.u5", {0.0, -3.248, 1.044, 0.596}, 0.376},
    {"flags.d3", {0.0, -0.057567, 1.224, 3.232897}, 0.132},
    {"flags.d4", {0.0, -0.036011, 1.163581, 3.248026}, 0.128},
  };
  const double stem = 0.12;
  for (const Case &c : cases)
    {
      Box b = sp_box (c.name);
      EXPECT_NEAR (b.x0, c.source.x0 - stem, 3 * UNIT_SP) << c.name;
      EXPECT_NEAR (b.x1, c.source.x1 - stem, 3 * UNIT_SP) << c.name;
      EXPECT_NEAR (b.y0, c.source.y0 - c.anchor_y, 3 * UNIT_SP) << c.name;
      EXPECT_NEAR (b.y1, c.source.y1 - c.anchor_y, 3 * UNIT_SP) << c.name;
    }
  // flags.u5 moves down by 0.376 sp.
  EXPECT_NEAR (sp_box ("flags.u5").y1, 0.596 - 0.376, 3 * UNIT_SP);
}

TEST_F (Music_font, grace_strokes_lie_in_the_eighth_flags_slash_box)
{
  struct Case
  {
    const char *name;
    Box slash;   // between the graceNoteSlash anchors of the eighth flag
    double anchor_y;
  } cases[] = {
    {"flags.ugrace", {-0.644, -2.456, 1.284, -0.796}, -0.04},
    {"flags.dgrace", {-0.596, 0.628, 1.328, 2.168}, 0.132},
  };
  for (const Case &c : cases)
    {
      Box b = sp_box (c.name);
      EXPECT_NEAR (b.x0, c.slash.x0 - 0.12, 3 * UNIT_SP) << c.name;
      EXPECT_NEAR (b.x1, c.slash.x1 - 0.12, 3 * UNIT_SP) << c.name;
      EXPECT_NEAR (b.y0, c.slash.y0 - c.anchor_y, 3 * UNIT_SP) << c.name;
      EXPECT_NEAR (b.y1, c.slash.y1 - c.anchor_y, 3 * UNIT_SP) << c.name;
    }
}

TEST_F (Music_font, repeated_elements_have_their_period_as_box)
{
  const double outline = NAN;   // the outline's own end
  struct Case
  {
    const char *name;
    int axis;
    double lo, hi;
  } cases[] = {
    {"scripts.trill_element", 0, 0.0, 0.948},
    {"scripts.arpeggio", 1, 0.0, 1.02},
    {"scripts.arpeggio.arrow.1", 1, 0.0, outline},
    {"scripts.arpeggio.arrow.M1", 1, outline, 0.0},
  };
  FT_Face face = open_font ("quenfeld-20");
  ASSERT_NE (face, nullptr);
  for (const Case &c : cases)
    {
      Box b = sp_box (c.name);
      Box o = outline_box (face, FT_Get_Name_Index (face, c.name));
      double lo = c.axis ? b.y0 : b.x0, hi = c.axis ? b.y1 : b.x1;
      double olo = (c.axis ? o.y0 : o.x0) * UNIT_SP, ohi = (c.axis ? o.y1 : o.x1) * UNIT_SP;
      EXPECT_NEAR (lo, std::isnan (c.lo) ? olo : c.lo, 1e-9) << c.name;
      EXPECT_NEAR (hi, std::isnan (c.hi) ? ohi : c.hi, 1e-9) << c.name;
    }
  EXPECT_NEAR (sp_box ("scripts.arpeggio").height (), 1.02, 1e-9);
  // The down arrow's tip lies one repeat offset, 2.064 sp, below the top
  // of its turned source (which starts at x = 0.004).
  EXPECT_NEAR (sp_box ("scripts.arpeggio.arrow.M1").y0, 0.004 - 2.064, 3 * UNIT_SP);
  // The up arrow, turned, ends at its tip: SMuFL's bBoxNE x.
  EXPECT_NEAR (sp_box ("scripts.arpeggio.arrow.1").y1, 2.064, 3 * UNIT_SP);
}

TEST_F (Music_font, placed_glyphs)
{
  // Tip of the open arrow head at the origin, centred vertically.
  Box arrow = sp_box ("arrowheads.open.01");
  EXPECT_NEAR (arrow.x1, 0.0, 1.5 * UNIT_SP);
  EXPECT_NEAR (arrow.x0, -1.116, 3 * UNIT_SP);
  EXPECT_NEAR (arrow.y0 + arrow.y1, 0.0, 1.5 * UNIT_SP);
  // Change clefs scaled as the C change clef is: 2.656 / 4.048 of the clef.
  for (const char *clef : {"percussion", "tab"})
    {
      std::string name = clef;
      EXPECT_NEAR (sp_box ("clefs." + name + "_change").height ()
                     / sp_box ("clefs." + name).height (),
                   2.656 / 4.048, 0.002)
        << name;
    }
  // Ancient glyphs start at x = 0 at the earliest.
  for (auto &[name, g] : glyphs)
    if (name.rfind ("custodes.", 0) == 0 || name.find ("vaticana") != std::string::npos
        || name.find ("solesmes") != std::string::npos)
      {
        EXPECT_GE (g.bbox.x0, 0.0) << name;
      }
}

TEST_F (Music_font, global_table_holds_design_size_and_engraving_defaults)
{
  FT_Face face = open_font ("quenfeld-20");
  ASSERT_NE (face, nullptr);
  SCM vora = read_all (sfnt_table (face, "VORA"));
  struct Case
  {
    const char *key;
    double points;
  } cases[] = {
    {"design_size", 20.0},
    {"stem_thickness", 0.6},
    {"staff_line_thickness", 0.65},
    {"beam_thickness", 2.5},
    {"leger_line_extension", 2.0},
    {"thin_barline_thickness", 0.8},
  };
  for (const Case &c : cases)
    {
      SCM v = scm_assq_ref (vora, scm_from_utf8_symbol (c.key));
      ASSERT_TRUE (scm_is_real (v)) << c.key;
      EXPECT_NEAR (scm_to_double (v), c.points, 1e-9) << c.key;
    }
  EXPECT_TRUE (scm_is_false (scm_assq (scm_from_utf8_symbol ("text_font_family"), vora)));
}

} // namespace
