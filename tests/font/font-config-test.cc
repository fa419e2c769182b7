/*
 * Runs the font-config primitives as Scheme expressions through eval and compares the written
 * result and the log. A family name is resolved to a file, a fixture font is added, listed and
 * found again by its own family name, and display_fontset is called directly on a hand-built set.
 * The order of steps in the middle test matters, since the listing and the last lookup need the
 * font added before them.
 */
#include "font-config.hh"
#include "font-tests.hh"
#include "warn.hh"

#include <gtest/gtest.h>

namespace
{
bool
ends_with (std::string const &s, std::string const &end)
{
  // The size test comes first because size_t is unsigned: with an S shorter than END the
  // subtraction would wrap and compare would throw std::out_of_range.
  return s.size () >= end.size ()
         && s.compare (s.size () - end.size (), end.size (), end) == 0;
}

TEST (Font_config, FamiliesToFiles)
{
  struct
  {
    // Results come back in written form, so the expected endings include the closing quote; the
    // leading slash makes the whole file name count.
    char const *family, *file;
  } const cases[] = {
    // Our configuration binds it.
    {"roman", "/texgyreschola-regular.otf\""},
    // The music font directory of the data directory.
    {"Quenfeld", "/fonts/otf/quenfeld-20.otf\""},
    // The system's alias.
    {"sans-serif", "/DejaVuSans.ttf\""},
  };
  for (auto const &c : cases)
    {
      Evaluated e = eval (std::string ("(vo:font-config-get-font-file \"")
                          + c.family + "\")");
      EXPECT_TRUE (ends_with (e.value, c.file)) << c.family << ": " << e.value;
    }
  Evaluated e = eval ("(vo:font-config-get-font-file 'roman)");
  EXPECT_EQ (e.value, "error: Wrong type argument in position 1 (expecting "
                      "string): roman");
}

TEST (Font_config, AddedFontsAreListed)
{
  Evaluated wrong = eval ("(vo:font-config-add-font 5)");
  EXPECT_EQ (wrong.value, "error: Wrong type argument in position 1 (expecting "
                          "string): 5");
  EXPECT_EQ (wrong.log, "");

  // The message about the added file is expected at debug level; the old level is back before the
  // listing is evaluated.
  int const saved = loglevel;
  set_loglevel (MASK_DEBUG);
  std::string const file = fixture ("fixture-subst");
  Evaluated add = eval ("(vo:font-config-add-font \"" + file + "\")");
  set_loglevel (saved);
  EXPECT_EQ (add.value, "#<unspecified>");
  EXPECT_EQ (add.log, "Adding font file: " + file);

  Evaluated list = eval ("(vo:font-config-display-fonts)");
  EXPECT_NE (list.log.find ("family FixtureSubst\n FixtureSubst:style=Regular\n"),
             std::string::npos)
    << list.log;
  size_t const files = list.log.find ("\nConfig files: ");
  size_t const dirs = list.log.find ("\nConfig dir: ");
  size_t const fonts = list.log.find ("\nFont dir: ");
  EXPECT_TRUE (files < dirs && dirs < fonts) << list.log;
  EXPECT_NE (list.log.find ("Config files: " VO_TEST_DATADIR
                            "/fonts/00-vorantel-fonts.conf\n"),
             std::string::npos);
  EXPECT_EQ (list.log.back (), '\n');

  Evaluated match = eval ("(vo:font-config-get-font-file \"FixtureSubst\")");
  EXPECT_EQ (match.value, "\"" + file + "\"");
}

TEST (Font_config, TextBuilders)
{
  start_fonts ();
  EXPECT_EQ (display_fontset (nullptr), "");
  // The set takes over the pattern without copying it, so FcFontSetDestroy frees both.
  FcFontSet *set = FcFontSetCreate ();
  FcPattern *p = FcPatternCreate ();
  FcPatternAddString (p, FC_FAMILY, (FcChar8 const *) "Foo");
  FcPatternAddString (p, FC_STYLE, (FcChar8 const *) "Regular");
  FcPatternAddInteger (p, FC_INDEX, 0);
  FcFontSetAdd (set, p);
  EXPECT_EQ (display_fontset (set), "family Foo\n Foo:style=Regular:index=0\n");
  FcFontSetDestroy (set);
}
} // namespace
