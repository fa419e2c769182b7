/*
 * Builds the fontconfig configuration that fonts are looked up in, and renders configurations as
 * text for listings. init_fontconfig checks its own files first, then loads the configuration
 * files in a fixed order, adds the font directory, builds the font set and makes the result
 * current. The display functions only read: display_config turns path lists into lines through
 * display_strlist, and display_list turns a font query into text through display_fontset.
 */
#include "font-config.hh"

#include "global-vars.hh"
#include "international.hh"
#include "string-convert.hh"
#include "warn.hh"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

FcConfig *font_config_global = nullptr;

namespace
{
// stat follows symbolic links, so a link to a regular file passes. The mode is looked at only
// after stat succeeds, since a failed call leaves st unset.
bool
is_readable_file (std::string const &path)
{
  struct stat st;
  return stat (path.c_str (), &st) == 0 && S_ISREG (st.st_mode)
         && access (path.c_str (), R_OK) == 0;
}

bool
is_directory (std::string const &path)
{
  struct stat st;
  return stat (path.c_str (), &st) == 0 && S_ISDIR (st.st_mode);
}

// The result borrows the string's buffer and holds only while S lives unchanged.
FcChar8 const *
fc_text (std::string const &s)
{
  return reinterpret_cast<FcChar8 const *> (s.c_str ());
}
} // namespace

void
init_fontconfig ()
{
  debug_output (_ ("Initializing FontConfig..."));
  // The default configuration becomes current: the look-up of its file
  // name below reads it there, where with no current configuration it
  // would load and build a second one (a third of this function's time).
  // Making ours current releases it.
  FcInit ();
  font_config_global = FcConfigCreate ();

  // Fontconfig reads a relative file name below its own directory.
  std::error_code ec;
  // With an error code, absolute reports failure instead of throwing, and the directory is then
  // used as given. Started in /work, a data directory "share" becomes "/work/share".
  std::string datadir = std::filesystem::absolute (vorantel_datadir, ec);
  if (ec)
    datadir = vorantel_datadir;
  std::string const own[] = {datadir + "/fonts/00-vorantel-fonts.conf",
                             datadir + "/fonts/99-vorantel-fonts.conf"};
  std::string const dir = datadir + "/fonts/otf";
  // Fontconfig takes a missing or broken file, or a missing directory,
  // for success.
  for (std::string const &f : own)
    if (!is_readable_file (f))
      error (_f ("failed to add fontconfig configuration file `%s'", f.c_str ()));
  if (!is_directory (dir))
    error (_f ("failed adding font directory: %s", dir.c_str ()));

  // Rules apply in load order: the 00 file precedes the system's rules, and the 99 file follows
  // them and can override both. Without a system file the list holds just these two.
  std::vector<std::string> files = {own[0]};
  if (FcChar8 *system = FcConfigFilename (nullptr))
    {
      files.push_back (reinterpret_cast<char const *> (system));
      FcStrFree (system);
    }
  files.push_back (own[1]);
  for (std::string const &f : files)
    {
      // Without complaints fontconfig also takes a parse error for
      // success; our own files exist, so only their errors complain.
      FcBool const complain = f == own[0] || f == own[1];
      if (!FcConfigParseAndLoad (font_config_global, fc_text (f), complain))
        error (_f ("failed to add fontconfig configuration file `%s'", f.c_str ()));
      debug_output (_f ("Adding fontconfig configuration file: %s", f.c_str ()));
    }

  // These fonts join the configuration's application set, apart from the system set that
  // FcConfigBuildFonts gathers from the directories named by the files loaded above.
  if (!FcConfigAppFontAddDir (font_config_global, fc_text (dir)))
    error (_f ("failed adding font directory: %s", dir.c_str ()));
  debug_output (_f ("Adding font directory: %s", dir.c_str ()));

  debug_output (_ ("Building font database..."));
  FcConfigBuildFonts (font_config_global);
  FcConfigSetCurrent (font_config_global);
  debug_output ("\n");
}

// Runs LIST to its end, so it can't be printed twice; FcStrListDone is left to the caller. The
// strings belong to the list and aren't freed here.
std::string
display_strlist (char const *label, FcStrList *list)
{
  std::string retval;
  while (FcChar8 *s = FcStrListNext (list))
    retval += String_convert::form_string ("%s: %s\n", label,
                                           reinterpret_cast<char *> (s));
  return retval;
}

std::string
display_config (FcConfig *fcc)
{
  std::string retval;
  struct
  {
    char const *label;
    FcStrList *(*get) (FcConfig *);
  } const lists[] = {{"Config files", FcConfigGetConfigFiles},
                     {"Config dir", FcConfigGetConfigDirs},
                     {"Font dir", FcConfigGetFontDirs}};
  for (auto const &l : lists)
    if (FcStrList *list = l.get (fcc))
      {
        retval += display_strlist (l.label, list);
        FcStrListDone (list);
      }
  return retval;
}

std::string
display_fontset (FcFontSet *fs)
{
  std::string retval;
  for (int j = 0; fs && j < fs->nfont; j++)
    {
      FcPattern *pat = fs->fonts[j];
      FcChar8 *str = nullptr;
      // Takes the first value only, and an absent property adds nothing. STR points into the
      // pattern, so it isn't freed, unlike the string from FcNameUnparse below.
      auto piece = [&] (char const *object, char const *format) {
        if (FcPatternGetString (pat, object, 0, &str) == FcResultMatch)
          retval += String_convert::form_string (
            format, reinterpret_cast<char *> (str));
      };
      piece (FC_FILE, "FILE %s\n");
      piece (FC_INDEX, "INDEX %s\n");
      piece (FC_FAMILY, "family %s\n ");
      piece ("designsize", "designsize %s\n ");
      if (FcChar8 *name = FcNameUnparse (pat))
        {
          retval += String_convert::form_string ("%s\n",
                                                 reinterpret_cast<char *> (name));
          FcStrFree (name);
        }
    }
  return retval;
}

// The empty pattern matches every font, and the patterns returned carry only family and style. The
// query objects can go before the result is read, as the set doesn't depend on them.
std::string
display_list (FcConfig *fcc)
{
  FcPattern *pat = FcPatternCreate ();
  FcObjectSet *os = FcObjectSetBuild (FC_FAMILY, FC_STYLE, nullptr);
  FcFontSet *fs = FcFontList (fcc, pat, os);
  FcObjectSetDestroy (os);
  FcPatternDestroy (pat);
  std::string retval;
  if (fs)
    {
      retval = display_fontset (fs);
      FcFontSetDestroy (fs);
    }
  return retval;
}
