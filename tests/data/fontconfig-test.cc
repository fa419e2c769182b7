// The data directory's fontconfig files, loaded around the system's
// configuration as at start-up, with the music-font directory added.
#include "font-files.hh"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <set>

namespace
{

// Builds one configuration for the whole suite, since scanning fonts is slow work. It is not
// installed as the current one, so each call has to be given config explicitly.
class Font_config : public testing::Test
{
protected:
  static FcConfig *config;
  static void SetUpTestSuite ()
  {
    FcInit ();
    config = FcConfigCreate ();
    FcChar8 *system = FcConfigFilename (nullptr);
    // The order matters: fontconfig applies rules in the order they are loaded, so the 00 file
    // acts before the system's rules and the 99 file after them.
    std::string files[] = {
      font_datadir () + "/fonts/00-vorantel-fonts.conf",
      system ? reinterpret_cast<const char *> (system) : "",
      font_datadir () + "/fonts/99-vorantel-fonts.conf",
    };
    // The array already holds its own copy of the name.
    FcStrFree (system);
    for (const std::string &f : files)
      EXPECT_TRUE (FcConfigParseAndLoad (config, (const FcChar8 *) f.c_str (), FcTrue))
        << f;
    std::string dir = font_datadir () + "/fonts/otf";
    EXPECT_TRUE (FcConfigAppFontAddDir (config, (const FcChar8 *) dir.c_str ()));
    // Comes after all loading, because changing a configuration once its fonts are built has no
    // defined effect.
    FcConfigBuildFonts (config);
  }
  static void TearDownTestSuite ()
  {
    FcConfigDestroy (config);
    config = nullptr;
  }

  // The fonts for a family, best first.
  std::vector<FcPattern *> sorted (const char *family, FcFontSet **keep)
  {
    // FcFontSort expects a pattern that has been through the configuration's rules and then the
    // defaults, in that order.
    FcPattern *pat = FcPatternCreate ();
    FcPatternAddString (pat, FC_FAMILY, (const FcChar8 *) family);
    FcConfigSubstitute (config, pat, FcMatchPattern);
    FcDefaultSubstitute (pat);
    FcResult result;
    *keep = FcFontSort (config, pat, FcFalse, nullptr, &result);
    FcPatternDestroy (pat);
    // These pointers belong to *keep, so the caller must destroy that set only after the last use
    // of them.
    std::vector<FcPattern *> out;
    for (int i = 0; *keep && i < (*keep)->nfont; i++)
      out.push_back ((*keep)->fonts[i]);
    return out;
  }
  static std::string get (FcPattern *p, const char *object)
  {
    // Takes the property's first value and copies it; an absent property gives an empty string.
    FcChar8 *s = nullptr;
    return FcPatternGetString (p, object, 0, &s) == FcResultMatch
             ? reinterpret_cast<const char *> (s)
             : "";
  }
};

FcConfig *Font_config::config = nullptr;

TEST_F (Font_config, generic_families_take_tex_gyre_then_dejavu)
{
  struct Case
  {
    const char *family, *file, *fallback;
  } cases[] = {
    {"roman", "texgyreschola-regular.otf", "DejaVu Serif"},
    {"sans", "texgyreheros-regular.otf", "DejaVu Sans"},
    {"typewriter", "texgyrecursor-regular.otf", "DejaVu Sans Mono"},
  };
  for (const Case &c : cases)
    {
      FcFontSet *set = nullptr;
      std::vector<FcPattern *> fonts = sorted (c.family, &set);
      // Fatal, because fonts[0] is read next.
      ASSERT_FALSE (fonts.empty ()) << c.family;
      std::string file = get (fonts[0], FC_FILE);
      EXPECT_EQ (file.substr (file.rfind ('/') + 1), c.file) << c.family;
      // The first other family fills in missing characters.
      std::string first = get (fonts[0], FC_FAMILY), next;
      // Other styles of the first family may come before the fallback, so fonts are skipped until
      // the family changes. If it never does, next stays empty and the comparison fails.
      for (FcPattern *p : fonts)
        if (get (p, FC_FAMILY) != first)
          {
            next = get (p, FC_FAMILY);
            break;
          }
      EXPECT_EQ (next, c.fallback) << c.family;
      FcFontSetDestroy (set);
    }
}

TEST_F (Font_config, hinting_is_off)
{
  FcPattern *pat = FcPatternCreate ();
  FcPatternAddString (pat, FC_FAMILY, (const FcChar8 *) "roman");
  FcConfigSubstitute (config, pat, FcMatchPattern);
  FcDefaultSubstitute (pat);
  FcResult result;
  FcPattern *match = FcFontMatch (config, pat, &result);
  ASSERT_NE (match, nullptr);
  // Starts as true so that a missing property cannot pass for hinting turned off.
  FcBool hinting = FcTrue;
  EXPECT_EQ (FcPatternGetBool (match, FC_HINTING, 0, &hinting), FcResultMatch);
  EXPECT_FALSE (hinting);
  // FcFontMatch returns a new pattern that the caller owns.
  FcPatternDestroy (match);
  FcPatternDestroy (pat);
}

TEST_F (Font_config, music_fonts_are_listed)
{
  // An empty pattern matches every font; the object set limits what is returned to family and
  // file.
  FcPattern *pat = FcPatternCreate ();
  FcObjectSet *objects = FcObjectSetBuild (FC_FAMILY, FC_FILE, nullptr);
  FcFontSet *set = FcFontList (config, pat, objects);
  std::map<std::string, std::string> files;
  for (int i = 0; set && i < set->nfont; i++)
    files[get (set->fonts[i], FC_FAMILY)] = get (set->fonts[i], FC_FILE);
  std::string dir = font_datadir () + "/fonts/otf/";
  // A family that was not listed yields an empty string here, so the comparison fails.
  EXPECT_EQ (files["Quenfeld"], dir + "quenfeld-20.otf");
  EXPECT_EQ (files["Quenfeld Brace"], dir + "quenfeld-brace.otf");
  FcFontSetDestroy (set);
  FcObjectSetDestroy (objects);
  FcPatternDestroy (pat);
}

} // namespace
