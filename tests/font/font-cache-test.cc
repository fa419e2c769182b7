/*
 * Exercises the font cache and the scaled views made from its fonts. Fonts are looked up by name
 * along global_path, kept in all_fonts_global, and dropped as a group by vo_reset_all_fonts; their
 * memory goes later, after a collection and a safe point. The cache, the path and the log level
 * are shared by all cases in the process, so a case resets the cache where it needs a known start
 * and puts back what it changes.
 */
#include "all-font-metrics.hh"
#include "file-path.hh"
#include "font-tests.hh"
#include "guile-init.hh"
#include "modified-font-metric.hh"
#include "output-def.hh"
#include "warn.hh"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{
TEST (Font_cache, LoadsOnceAndForgetsOnReset)
{
  start_fonts ();
  // A font cached by an earlier case would be returned without a load, and the log would stay
  // empty.
  vo_reset_all_fonts ();
  int const saved = loglevel;
  set_loglevel (MASK_DEBUG);
  std::string log;
  Open_type_font *first, *second;
  {
    Log_capture capture;
    first = all_fonts_global->find_otf ("fixture-tt");
    // The first font must survive a safe point through the cache's own reference, as nothing else
    // here protects it.
    vo_safe_point ();
    second = all_fonts_global->find_otf ("fixture-tt");
    log = capture.text ();
  }
  set_loglevel (saved);
  EXPECT_EQ (first, second);
  std::string const path = fixture ("fixture-tt");
  // Exactly one bracketed path: the second lookup found the font in the cache and logged nothing.
  EXPECT_EQ (log, "[" + path + "]");
  EXPECT_EQ (first->file_name_, path);
  EXPECT_EQ (written (first->description_), "(\"fixture-tt\" . 1.0)");

  vo_reset_all_fonts ();
  Open_type_font *third = all_fonts_global->find_otf ("fixture-tt");
  // The old font can still be read because no safe point lies between the reset and this line.
  EXPECT_NE (third->self_cell (), first->self_cell ());
}

TEST (Font_cache, AMissStoresNothing)
{
  start_fonts ();
  // The process number keeps test processes running at the same time out of each other's
  // directory.
  std::string dir = std::filesystem::temp_directory_path ()
                    / ("vo-font-cache-" + std::to_string (getpid ()));
  std::filesystem::create_directories (dir);
  File_path saved = global_path;
  global_path.append (dir);
  vo_reset_all_fonts ();
  EXPECT_EQ (all_fonts_global->find_otf ("later"), nullptr);
  // Not a plain file: no font.
  std::filesystem::create_directory (dir + "/dir.otf");
  EXPECT_EQ (all_fonts_global->find_otf ("dir"), nullptr);
  std::filesystem::copy_file (fixture ("fixture-nova"), dir + "/later.otf");
  Log_capture quiet;
  // No reset since the failed lookup of the same name, so a remembered miss would make this return
  // null.
  Open_type_font *f = all_fonts_global->find_otf ("later");
  ASSERT_NE (f, nullptr);
  EXPECT_EQ (f->font_name (), "FixtureNoVORA");
  // The path goes back first, then the reset drops the font loaded from the temporary directory,
  // and only then is the directory removed.
  global_path = saved;
  vo_reset_all_fonts ();
  std::filesystem::remove_all (dir);
}

TEST (Font_cache, IndexToCharcodeMapsPerFileAndFace)
{
  start_fonts ();
  Open_type_font *f = all_fonts_global->find_otf ("fixture-full");
  FT_Face face = f->get_face ();
  // The path is just a key here, and the map is built from the face passed in. The same path and
  // index must give the same map object, while index 1 gets its own, even with the same face.
  auto const &m0 = all_fonts_global->get_index_to_charcode_map ("/f/a.ttf", 0, face);
  auto const &m1 = all_fonts_global->get_index_to_charcode_map ("/f/a.ttf", 1, face);
  auto const &again = all_fonts_global->get_index_to_charcode_map ("/f/a.ttf", 0, face);
  EXPECT_EQ (&m0, &again);
  EXPECT_NE (&m0, &m1);
  EXPECT_EQ (m0.at (5), 0xC1u);
  EXPECT_EQ (all_fonts_global->pango_resolution (), 1200);
  ASSERT_NE (all_fonts_global->pango_font_map (), nullptr);
}

TEST (Font_cache, OldFontsCloseAtTheNextSafePoint)
{
  start_fonts ();
  // Clears out what earlier cases left for the collector, so that the base count does not shrink
  // during this case.
  vo_reset_all_fonts ();
  vo_safe_point ();
  scm_gc ();
  vo_safe_point ();
  long const base = Smob_core::live_objects ();
  Open_type_font *f = all_fonts_global->find_otf ("fixture-full");
  all_fonts_global->find_otf ("fixture-nova");
  unprotect_smob (Modified_font_metric::make_scaled_font_metric (f, 2));
  // Two fonts and one view. The current cache is already part of the base.
  EXPECT_EQ (Smob_core::live_objects (), base + 3);
  vo_reset_all_fonts ();
  // A collection of the allocator's own: the free hooks wait for a safe
  // point (an explicit (gc) runs them at once, on this thread too).
  auto collections = [] {
    return scm_to_long (scm_assq_ref (scm_gc_stats (),
                                      scm_from_utf8_symbol ("gc-times")));
  };
  long const before = collections ();
  // Allocates garbage until the collector runs by itself. The count is read once per 10000 cells,
  // and the limit ends the loop if no collection comes.
  for (long i = 0; i < 100000000 && collections () == before; i += 10000)
    for (int j = 0; j < 10000; j++)
      scm_cons (SCM_EOL, SCM_EOL);
  EXPECT_GT (collections (), before);
  // The three objects from before plus the new cache; the old cache is still counted, since no
  // safe point has passed.
  EXPECT_EQ (Smob_core::live_objects (), base + 4);
  // Objects may need more than one round to go, and the limit of three turns a leak into a failed
  // check instead of an endless loop.
  for (int i = 0; i < 3 && Smob_core::live_objects () > base; i++)
    {
      scm_gc ();
      vo_safe_point ();
    }
  // The old cache went, with its two fonts and the view.
  EXPECT_EQ (Smob_core::live_objects (), base);
}

// Gives each case a layout whose parent is the paper, so the paper is the outermost definition.
// The fixture holds one protection on each of the two and gives it up in TearDown instead of
// deleting them; the font belongs to the cache.
class Scaled_fonts : public testing::Test
{
protected:
  void SetUp () override
  {
    start_fonts ();
    paper = new Output_def;
    layout = new Output_def;
    layout->parent_ = paper;
    font = all_fonts_global->find_otf ("fixture-full");
  }
  void TearDown () override
  {
    unprotect_smob (layout->self_cell ());
    unprotect_smob (paper->self_cell ());
  }
  Output_def *paper, *layout;
  Open_type_font *font;
};

TEST_F (Scaled_fonts, OneViewPerFontAndMagnification)
{
  paper->set_variable (scm_from_utf8_symbol ("output-scale"),
                       scm_from_double (1.0));
  Font_metric *a = find_scaled_font (layout, font, 1.5);
  vo_safe_point ();
  Font_metric *b = find_scaled_font (paper, font, 1.5);
  Font_metric *c = find_scaled_font (layout, font, 3);
  EXPECT_EQ (a, b);
  EXPECT_NE (a, c);
  EXPECT_EQ (dynamic_cast<Modified_font_metric *> (a)->original_font (), font);
  // The table lives in the outermost definition.
  SCM table = paper->lookup_variable (scm_from_utf8_symbol ("scaled-fonts"));
  EXPECT_EQ (table, get_font_table (layout));
  // The table maps a font's cell to a list of magnification and view pairs, newest first: 3 was
  // asked for after 1.5 and stands before it.
  EXPECT_EQ (written (scm_hashq_ref (table, font->self_cell (), SCM_EOL)),
             "((3.0 . " + written (c->self_cell ()) + ") (1.5 . "
               + written (a->self_cell ()) + "))");
}

// A request for 4 under an output scale of 2 gives a view of magnification 4 / 2 = 2, and the
// table is keyed by that quotient, not by the 4 asked for.
TEST_F (Scaled_fonts, OutputScaleDividesTheMagnification)
{
  paper->set_variable (scm_from_utf8_symbol ("output-scale"),
                       scm_from_double (2.0));
  auto *v = dynamic_cast<Modified_font_metric *> (
    find_scaled_font (layout, font, 4));
  ASSERT_TRUE (v);
  EXPECT_EQ (v->get_magnification (), 2);
  SCM sizes = scm_hashq_ref (get_font_table (paper), font->self_cell (),
                             SCM_EOL);
  EXPECT_EQ (written (scm_caar (sizes)), "2.0");

  // The primitives on a view: its scale, the font's design size.
  scm_c_define ("scaled-view", v->self_cell ());
  Evaluated e = eval ("(list (vo:font-magnification scaled-view)"
                      " (vo:font-design-size scaled-view)"
                      " (vo:font-file-name scaled-view)"
                      " (vo:font-name scaled-view))");
  // Only the magnification is the view's own; the design size is not multiplied by 2.
  EXPECT_EQ (e.value,
             "(2.0 7.029196070291961 \"fixture-full\" \"FixtureFull\")");
}
} // namespace
