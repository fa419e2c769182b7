/*
 * Checks what the library logs and how it exits while setting up fonts, with a good data directory
 * and with broken ones. Each start_library call runs in a child process with its own environment,
 * because a fatal error ends the process and the parent must survive to inspect status and output.
 * The broken cases use a copy of the staged directory made of symbolic links.
 */
#include "apis.hh"
#include "child.hh"
#include "vora-guile.hh"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
size_t
count_entries (std::string const &dir)
{
  size_t n = 0;
  for (auto const &e : fs::recursive_directory_iterator (dir))
    {
      (void) e;
      n++;
    }
  return n;
}

TEST (Font_startup, DebugLogAndAFreshHome)
{
  Env env = staged_env ({{"VORANTEL_LOGLEVEL", "DEBUG"}});
  // Taken by position: the second entry of staged_env has to remain the home directory.
  std::string const home = env[1].second.value ();
  Child_result r = run_child (env, [] {
    start_library ();
    printf ("%s\n", eval_to_string ("(vo:font-name (vo:system-font-load "
                                    "\"quenfeld-20\"))")
                      .c_str ());
  });
  EXPECT_EQ (r.status, 0) << r.err;
  EXPECT_EQ (r.out, "\"Quenfeld-20\"\n");
  std::string const d = VO_TEST_DATADIR;
  std::string const lines[] = {
    "\nInitializing FontConfig...\n",
    "\nAdding fontconfig configuration file: " + d
      + "/fonts/00-vorantel-fonts.conf\n",
    "\nAdding fontconfig configuration file: /etc/fonts/fonts.conf\n",
    "\nAdding fontconfig configuration file: " + d
      + "/fonts/99-vorantel-fonts.conf\n",
    "\nAdding font directory: " + d + "/fonts/otf\n",
    "\nBuilding font database...\n",
  };
  // The lines must appear in this order, though others may come between them. Each pattern starts
  // and ends with a newline, so the search resumes on the last character of the match; resuming
  // after it would miss a directly following line, which shares that newline.
  size_t at = 0;
  for (std::string const &line : lines)
    {
      size_t found = r.err.find (line, at);
      EXPECT_NE (found, std::string::npos) << line << "in\n" << r.err;
      if (found != std::string::npos)
        at = found + line.size () - 1;
    }
  // Starting up and loading a font must not write anything, such as a cache, into the home
  // directory.
  EXPECT_EQ (count_entries (home), 0u);
}

// A data directory like the staged one, but for its fonts directory,
// which holds only KEEP of the staged one's entries.
std::string
datadir_with_fonts (std::vector<std::string> const &keep)
{
  std::string const dir = make_temp_dir ();
  fs::path const staged = VO_TEST_DATADIR;
  for (auto const &e : fs::directory_iterator (staged))
    if (e.path ().filename () != "fonts")
      fs::create_symlink (e.path (), dir / e.path ().filename ());
  // A real directory, not a link, so that entries can be left out or added without touching the
  // staged one.
  fs::create_directory (dir + "/fonts");
  for (std::string const &k : keep)
    fs::create_symlink (staged / "fonts" / k, dir + "/fonts/" + k);
  return dir;
}

TEST (Font_startup, ABrokenDataDirectoryIsFatal)
{
  struct
  {
    std::vector<std::string> keep;
    std::string missing, message;
  } const cases[] = {
    {{"99-vorantel-fonts.conf", "otf"},
     "/fonts/00-vorantel-fonts.conf",
     "fatal error: failed to add fontconfig configuration file `%s'"},
    {{"00-vorantel-fonts.conf", "otf"},
     "/fonts/99-vorantel-fonts.conf",
     "fatal error: failed to add fontconfig configuration file `%s'"},
    {{"00-vorantel-fonts.conf", "99-vorantel-fonts.conf"},
     "/fonts/otf",
     "fatal error: failed adding font directory: %s"},
  };
  for (auto const &c : cases)
    {
      std::string const dir = datadir_with_fonts (c.keep);
      Child_result r = run_child (staged_env ({{"VORANTEL_DATADIR", dir}}),
                                  [] { start_library (); });
      std::string message = c.message;
      // The child sees the temporary directory, so the path in the message can be filled in only
      // now.
      message.replace (message.find ("%s"), 2, dir + c.missing);
      EXPECT_EQ (r.status, 1) << r.err;
      EXPECT_NE (r.err.find (message + "\n"), std::string::npos)
        << message << "\nin\n" << r.err;
    }
}

TEST (Font_startup, AnUnparsableConfigurationIsFatal)
{
  std::string const dir = datadir_with_fonts ({"99-vorantel-fonts.conf", "otf"});
  // The staged file is not among the kept names. Were it linked here, this write would go through
  // the link and overwrite it.
  write_file (dir + "/fonts/00-vorantel-fonts.conf", "<fontconfig><oops>");
  Child_result r = run_child (staged_env ({{"VORANTEL_DATADIR", dir}}),
                              [] { start_library (); });
  EXPECT_EQ (r.status, 1);
  EXPECT_NE (r.err.find ("fatal error: failed to add fontconfig configuration "
                         "file `" + dir + "/fonts/00-vorantel-fonts.conf'"),
             std::string::npos)
    << r.err;
}
} // namespace
