#include "output-files.hh"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct Host_run
{
  int status = -1;
  std::string out;
  std::string err;
};

std::string
slurp (const std::string &path)
{
  std::ifstream in (path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf ();
  return s.str ();
}

// Temporary directories, removed when the test program ends.
struct Temp_dirs
{
  std::vector<std::string> dirs;
  ~Temp_dirs ()
  {
    for (const std::string &dir : dirs)
      if (system (("rm -rf '" + dir + "'").c_str ()) != 0)
        fprintf (stderr, "cannot remove %s\n", dir.c_str ());
  }
} temp_dirs;

std::string
temp_dir ()
{
  std::string templ = "/tmp/vo-host-XXXXXX";
  if (!mkdtemp (templ.data ()))
    abort ();
  temp_dirs.dirs.push_back (templ);
  return templ;
}

// Runs PROGRAM with ARGS in DIR, with INPUT on standard input and ENV
// added to the environment.
Host_run
run (const std::string &program, const std::vector<std::string> &args,
     const std::string &dir, const std::string &input = "",
     const std::vector<std::string> &env = {})
{
  std::string tmp = temp_dir ();
  std::ofstream (tmp + "/in") << input;
  pid_t pid = fork ();
  if (pid == 0)
    {
      int in = open ((tmp + "/in").c_str (), O_RDONLY);
      int out = open ((tmp + "/out").c_str (), O_WRONLY | O_CREAT, 0600);
      int err = open ((tmp + "/err").c_str (), O_WRONLY | O_CREAT, 0600);
      dup2 (in, 0);
      dup2 (out, 1);
      dup2 (err, 2);
      if (chdir (dir.c_str ()) != 0)
        _exit (127);
      unsetenv ("VORANTEL_DATADIR");
      for (const std::string &e : env)
        putenv (strdup (e.c_str ()));
      std::vector<char *> argv{strdup (program.c_str ())};
      for (const std::string &a : args)
        argv.push_back (strdup (a.c_str ()));
      argv.push_back (nullptr);
      execv (program.c_str (), argv.data ());
      _exit (127);
    }
  int status = 0;
  waitpid (pid, &status, 0);
  return {WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status),
          slurp (tmp + "/out"), slurp (tmp + "/err")};
}

Host_run
host (const std::vector<std::string> &args, const std::string &dir = "/tmp",
      const std::string &input = "", const std::vector<std::string> &env = {})
{
  return run (VO_HOST_BINARY, args, dir, input, env);
}

std::string
processing (const std::string &text)
{
  char hash[32];
  snprintf (hash, sizeof hash, "%zx", std::hash<std::string>{}(text));
  return std::string ("Processing `data:") + hash + ".vo'\n";
}

std::set<std::string>
listing (const std::string &dir)
{
  std::set<std::string> names;
  if (DIR *d = opendir (dir.c_str ()))
    {
      while (dirent *e = readdir (d))
        if (e->d_name[0] != '.')
          names.insert (e->d_name);
      closedir (d);
    }
  return names;
}

bool
contains (const std::string &text, const std::string &part)
{
  return text.find (part) != std::string::npos;
}
} // namespace

TEST (OutputNames, Table)
{
  struct
  {
    const char *received;
    const char *expected;
  } const cases[] = {
      {"data:32d82bf8ed3dba39.svg", "song.svg"},
      {"data:32d82bf8ed3dba39-page2.svg", "song-page2.svg"},
      {"data:ab-1.midi", "song-1.midi"},
      {"other.svg", "other.svg"},
      {"data:.svg", "data:.svg"},
      {"../../etc/data:ab.svg", "song.svg"},
      {"/abs/name.svg", "name.svg"},
      {"", ""},
      {".", ""},
      {"..", ""},
      {"a/..", ""},
      {"dir/", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ (output_file_name (c.received, "song"), c.expected)
        << c.received;
}

TEST (OutputNames, StemAndFolder)
{
  EXPECT_EQ (input_stem ("a/b/song.vo"), "song");
  EXPECT_EQ (input_stem ("song.x.vo"), "song.x");
  EXPECT_EQ (input_stem ("song"), "song");
  EXPECT_EQ (input_stem ("-"), "stdin");
  EXPECT_EQ (input_folder ("a/b/song.vo"), "a/b");
  EXPECT_EQ (input_folder ("song.vo"), ".");
  EXPECT_EQ (input_folder ("/song.vo"), "/");
  EXPECT_EQ (input_folder ("-"), "");
}

TEST (OutputFiles, SavedBytes)
{
  std::string dir = temp_dir () + "/new/sub";
  std::vector<unsigned char> text{'<', 's', '>', 0};
  std::vector<unsigned char> midi{'M', 'T', 'h', 'd', 0};
  EXPECT_EQ (save_received_file (dir, "song", "data:ff.svg", &text, true), "");
  EXPECT_EQ (save_received_file (dir, "song", "data:ff.midi", &midi, false),
             "");
  EXPECT_EQ (slurp (dir + "/song.svg"), "<s>");
  EXPECT_EQ (slurp (dir + "/song.midi"), std::string ("MThd\0", 5));
  EXPECT_NE (save_received_file (dir, "song", "..", &text, true), "");
  EXPECT_NE (save_received_file (dir + "/song.svg", "song", "x", &text, true),
             "");
}

TEST (Host, UsageErrors)
{
  for (const std::vector<std::string> &args :
       std::vector<std::vector<std::string> >{
           {}, {"-x", "a.vo"}, {"-o"}, {"a.vo", "-I"}, {"--bogus", "a.vo"}})
    {
      Host_run r = host (args);
      EXPECT_EQ (r.status, 2) << r.err;
      EXPECT_TRUE (contains (r.err, "Usage: vorantel [OPTION]... FILE...\n"))
          << r.err;
      EXPECT_EQ (r.out, "");
    }
}

TEST (Host, HelpAndVersion)
{
  Host_run help = host ({"--help"});
  EXPECT_EQ (help.status, 0);
  EXPECT_EQ (help.out.rfind ("Usage: vorantel [OPTION]... FILE...\n", 0), 0u);
  Host_run version = host ({"--version", "x.vo"});
  EXPECT_EQ (version.status, 0);
  EXPECT_EQ (version.out, "vorantel (Zem Vorantel) " VO_VERSION "\n");
}

TEST (Host, FilesInTurn)
{
  std::string dir = temp_dir ();
  std::ofstream (dir + "/song.vo") << "{ c' }";
  std::ofstream (dir + "/other.vo") << "{ d' }";
  Host_run r = host ({"song.vo", "missing.vo", "other.vo"}, dir);
  EXPECT_EQ (r.status, 1);
  size_t song = r.err.find (processing ("{ c' }"));
  size_t missing = r.err.find ("missing.vo");
  size_t other = r.err.find (processing ("{ d' }"));
  EXPECT_LT (song, missing) << r.err;
  EXPECT_LT (missing, other) << r.err;
  EXPECT_NE (other, std::string::npos) << r.err;
  // Each message once, though the library logs to standard error too.
  EXPECT_EQ (r.err.find (processing ("{ c' }"), song + 1), std::string::npos);
  EXPECT_EQ (listing (dir), (std::set<std::string>{"other.svg", "other.vo",
                                                   "song.svg", "song.vo"}));

  Host_run folder = host ({"."}, dir);
  EXPECT_EQ (folder.status, 1);
  EXPECT_TRUE (contains (folder.err, "cannot read .: Is a directory"))
      << folder.err;

  Host_run ok = host ({"song.vo"}, dir);
  EXPECT_EQ (ok.status, 0) << ok.err;
  EXPECT_EQ (ok.err, processing ("{ c' }") + "Parsing...\n");
}

TEST (Host, MelodyGivesPageAndMidi)
{
  std::string dir = temp_dir ();
  std::ofstream (dir + "/melody.vo")
      << "\\score { { c'4 d'4 } \\layout { } \\midi { } }";
  Host_run r = host ({"melody.vo"}, dir);
  EXPECT_EQ (r.status, 0) << r.err;
  EXPECT_EQ (listing (dir), (std::set<std::string>{"melody.midi", "melody.svg",
                                                   "melody.vo"}));
  std::string const svg = slurp (dir + "/melody.svg");
  EXPECT_TRUE (contains (svg, "<svg ")) << svg;
  EXPECT_TRUE (contains (svg, "<rect ")) << svg;
  EXPECT_EQ (svg.find ('\0'), std::string::npos);
  std::string const midi = slurp (dir + "/melody.midi");
  // A performance without tracks: the header alone.
  EXPECT_EQ (midi, std::string ("MThd\0\0\0\6\0\1\0\0\1\x80", 14));

  // The same file again gives the same bytes.
  Host_run again = host ({"melody.vo"}, dir);
  EXPECT_EQ (again.status, 0) << again.err;
  EXPECT_EQ (slurp (dir + "/melody.svg"), svg);
  EXPECT_EQ (slurp (dir + "/melody.midi"), midi);
}

TEST (Host, StandardInput)
{
  Host_run r = host ({"-"}, "/tmp", "abc");
  EXPECT_EQ (r.status, 1);
  EXPECT_TRUE (contains (r.err, "Processing `data:32d82bf8ed3dba39.vo'\n"))
      << r.err;
  EXPECT_TRUE (contains (r.err, "data:32d82bf8ed3dba39.vo:1:4: error: "))
      << r.err;
}

TEST (Host, DataDirectoryOverride)
{
  Host_run r
      = host ({"-"}, "/tmp", "abc",
              {"VORANTEL_DATADIR=" VO_HOST_FIXTURES "/raising-datadir"});
  EXPECT_EQ (r.status, 1);
  EXPECT_TRUE (contains (r.err, "SCM ERROR: ")) << r.err;
  EXPECT_TRUE (contains (r.err, "error: start-up failed: ")) << r.err;
}

TEST (Host, InstalledTreeFindsItsData)
{
  std::string prefix = temp_dir ();
  Host_run install
      = run ("/usr/bin/env",
             {"cmake", "--install", VO_BUILD_DIR, "--prefix", prefix}, "/tmp");
  ASSERT_EQ (install.status, 0) << install.out << install.err;
  std::string home = temp_dir ();
  std::string dir = temp_dir ();
  std::ofstream (dir + "/song.vo") << "{ c' }";
  Host_run r
      = run (prefix + "/bin/vorantel", {"song.vo"}, dir, "", {"HOME=" + home});
  EXPECT_EQ (r.status, 0) << r.err;
  EXPECT_EQ (r.err, processing ("{ c' }") + "Parsing...\n");
  EXPECT_TRUE (listing (home).empty ());
  EXPECT_EQ (listing (dir), (std::set<std::string>{"song.svg", "song.vo"}));
  struct stat st;
  EXPECT_EQ (
      stat ((prefix + "/share/vorantel/" VO_VERSION "/scm/vora.go").c_str (),
            &st),
      0);
}

TEST (Library, ExportsOnlyTheEntry)
{
  std::string cmd = "nm -DC --defined-only '" VO_LIBRARY "'";
  FILE *pipe = popen (cmd.c_str (), "r");
  ASSERT_NE (pipe, nullptr);
  std::set<std::string> names;
  char line[4096];
  while (fgets (line, sizeof line, pipe))
    {
      std::string text = line;
      text.pop_back ();
      names.insert (text.substr (text.find (' ', 17) + 1));
    }
  pclose (pipe);
  std::set<std::string> expected;
  for (const std::string &name : names)
    if (name.rfind ("VoraEx::", 0) == 0
        || name.rfind ("on_midi_output(", 0) == 0)
      expected.insert (name);
  EXPECT_EQ (names, expected);
  for (const char *name : {"VoraEx::options_", "VoraEx::sources_",
                           "VoraEx::EngraveOptions::~EngraveOptions()"})
    EXPECT_TRUE (names.count (name)) << name;
  EXPECT_EQ (names.size (), 6u);
}
