/*
 * Checks fonts through their common interface: lookup of glyphs by name, magnified views stacked
 * on a font, and the refusal of music fonts to set text. The fixture starts the library and loads
 * a font for each test, then drops that font's protection. Views and the stub font belong to the
 * test that makes them, which must release them itself.
 */
#include "font-tests.hh"
#include "guile-init.hh"
#include "modified-font-metric.hh"
#include "warn.hh"

#include <gtest/gtest.h>

namespace
{
// A font whose only glyph is "g", at index 7, with the default box.
class Test_font : public Font_metric
{
public:
  // The last name looked up, kept so that a test can see what find_by_name passes on. It is
  // mutable because the lookup is const.
  mutable std::string asked;
  size_t name_to_index (std::string name) const override
  {
    asked = name;
    return name == "g" ? 7 : glyph_not_found;
  }
};

class Font_metric_interface : public testing::Test
{
protected:
  void SetUp () override
  {
    start_fonts ();
    full = load_font (fixture ("fixture-full"));
  }
  void TearDown () override { unprotect_smob (full->self_cell ()); }
  Open_type_font *full = nullptr;
};

TEST_F (Font_metric_interface, FindByNameReadsHyphensAsM)
{
  Stencil s = full->find_by_name ("a-b-c");
  EXPECT_EQ (written (scm_cdr (s.expr ())),
             "(" + written (full->self_cell ()) + " \"aMbMc\")");
  EXPECT_EQ (written (scm_car (s.expr ())), "named-glyph");
  // The VORC box of aMbMc, (0 0 1 1) points.
  EXPECT_DOUBLE_EQ (s.extent (X)[RIGHT], point_constant);

  Test_font *t = new Test_font;
  // None of these names is "g", so each lookup misses; only the hyphen is rewritten on the way,
  // "x-y" arriving as "xMy".
  for (char const *name : {"", "plain", "x-y"})
    {
      Stencil missing = t->find_by_name (name);
      EXPECT_EQ (t->asked, std::string (name) == "x-y" ? "xMy" : name);
      EXPECT_TRUE (missing.is_empty (X) && missing.is_empty (Y));
      EXPECT_EQ (missing.expr (), SCM_EOL);
    }
  // The default box is the zero box: not empty.
  Stencil g = t->find_by_name ("g");
  EXPECT_FALSE (g.is_empty (X) || g.is_empty (Y));
  EXPECT_EQ (g.extent (X).length (), 0);
  EXPECT_EQ (g.extent (Y)[LEFT], 0);
  // This font was made here and not by SetUp, so TearDown does not release it.
  unprotect_smob (t->self_cell ());
}

TEST_F (Font_metric_interface, ViewsScaleLengthsButNotTheDesignSize)
{
  SCM v2 = Modified_font_metric::make_scaled_font_metric (full, 2);
  auto *view2 = unsmob<Modified_font_metric> (v2);
  // A view of a view: lengths grow by 2 * 3 = 6, while get_magnification reports just the outer 3.
  SCM v6 = Modified_font_metric::make_scaled_font_metric (view2, 3);
  auto *view6 = unsmob<Modified_font_metric> (v6);
  vo_safe_point ();

  EXPECT_EQ (view6->original_font (), view2);
  EXPECT_EQ (view2->original_font (), full);
  EXPECT_EQ (view6->get_magnification (), 3);
  // One index serves the font and both views, since views keep the glyph numbering; the loop below
  // checks that.
  size_t const boxed = full->name_to_index ("boxed");
  Box b = full->get_indexed_char_dimensions (boxed);
  Box b6 = view6->get_indexed_char_dimensions (boxed);
  for (Axis a : {X, Y})
    for (Direction d : {LEFT, RIGHT})
      EXPECT_DOUBLE_EQ (b6[a][d], 6 * b[a][d]);
  // The expected values are six times an attachment point of (1, 2) points.
  Offset at = view6->attachment_point ("boxed");
  EXPECT_DOUBLE_EQ (at[X], 6 * point_constant);
  EXPECT_DOUBLE_EQ (at[Y], 12 * point_constant);
  for (Font_metric *f : {(Font_metric *) view2, (Font_metric *) view6})
    {
      EXPECT_DOUBLE_EQ (f->design_size (), full->design_size ());
      EXPECT_EQ (f->name_to_index ("boxed"), boxed);
      EXPECT_EQ (f->count (), full->count ());
      EXPECT_EQ (f->font_name (), full->font_name ());
    }

  // Set before v is made, so that v prints the same name with 1.0 * 2 = 2.0.
  full->description_ = scm_cons (vo_string2scm ("fixture-full"),
                                 scm_from_double (1.0));
  SCM v = Modified_font_metric::make_scaled_font_metric (full, 2);
  EXPECT_EQ (written (full->self_cell ()),
             "#<Open_type_font (\"fixture-full\" . 1.0)>");
  EXPECT_EQ (written (v), "#<Font_metric (\"fixture-full\" . 2.0)>");
  // The view's glyphs carry the view.
  Stencil s = unsmob<Font_metric> (v)->find_by_name ("boxed");
  // The expression is a list of head, font and name, so its second element is the font.
  EXPECT_EQ (scm_cadr (s.expr ()), v);
  for (SCM x : {v2, v6, v})
    unprotect_smob (x);
}

TEST_F (Font_metric_interface, MusicFontsSetNoText)
{
  SCM v = Modified_font_metric::make_scaled_font_metric (full, 2);
  for (Font_metric *f : {(Font_metric *) full, unsmob<Font_metric> (v)})
    {
      // A fresh capture for each font, so that each has to log the error itself.
      Log_capture capture;
      Stencil s = f->text_stencil (nullptr, "abc", false, "");
      EXPECT_EQ (capture.text (),
                 "programming error: Cannot get a text stencil from this font\n"
                 "continuing, cross fingers\n");
      EXPECT_TRUE (s.is_empty (X) && s.is_empty (Y));
      EXPECT_EQ (s.expr (), SCM_EOL);
    }
  unprotect_smob (v);
}
} // namespace
