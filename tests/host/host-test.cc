/*
 * Tests the command-line host at two levels. The name, log and file-saving functions are called
 * in-process with small tables, while the Host tests start the real binary as a child process and
 * examine its exit status, its two output streams and the files it leaves. Every run and most
 * tests work in fresh temporary directories, which are remembered in one global list and removed
 * when the program ends. The paths of the binary, the library and the fixtures, and the version
 * text, are macros that the build has to supply as string literals.
 */
#include "log-display.hh"
#include "log-names.hh"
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
// The outcome of one child process. run fills it by position, so the order of the fields matters.
struct Host_run
{
  // The exit code, or 128 plus the signal number if a signal ended the child.
  int status = -1;
  std::string out;
  std::string err;
};

// Reads in binary mode, so NUL bytes in MIDI output survive. A file that cannot be opened gives an
// empty string, the same as an empty file.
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
  // Runs when static objects are destroyed. The plain single quotes are enough because the names
  // come from a fixed template.
  ~Temp_dirs ()
  {
    for (const std::string &dir : dirs)
      if (system (("rm -rf '" + dir + "'").c_str ()) != 0)
        fprintf (stderr, "cannot remove %s\n", dir.c_str ());
  }
} temp_dirs;

// mkdtemp writes the unique name over the X's, so it needs the string's own buffer. The result has
// no trailing slash; callers add one.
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
  // The streams get a directory of their own, so that listing DIR afterwards shows just the test's
  // and the host's files.
  std::string tmp = temp_dir ();
  // The unnamed stream is closed at the end of this statement, so the input is complete on disk
  // before the child opens it.
  std::ofstream (tmp + "/in") << input;
  pid_t pid = fork ();
  if (pid == 0)
    {
      // Files instead of pipes let the child write any amount without the parent reading at the
      // same time; a full pipe would block both sides.
      int in = open ((tmp + "/in").c_str (), O_RDONLY);
      int out = open ((tmp + "/out").c_str (), O_WRONLY | O_CREAT, 0600);
      int err = open ((tmp + "/err").c_str (), O_WRONLY | O_CREAT, 0600);
      dup2 (in, 0);
      dup2 (out, 1);
      dup2 (err, 2);
      // From here on a relative PROGRAM would be looked up from DIR. The child leaves with _exit,
      // not exit, because exit would run the destructor above and delete the parent's temporary
      // directories.
      if (chdir (dir.c_str ()) != 0)
        _exit (127);
      // Keeps the tester's own setting out of the run. It comes before ENV is applied, so that a
      // test can still set the variable itself.
      unsetenv ("VORANTEL_DATADIR");
      // putenv keeps the pointer it is given, hence the copies. They need no freeing, since execv
      // replaces the process image.
      for (const std::string &e : env)
        putenv (strdup (e.c_str ()));
      std::vector<char *> argv{strdup (program.c_str ())};
      for (const std::string &a : args)
        argv.push_back (strdup (a.c_str ()));
      // execv finds the end of the arguments by this null pointer.
      argv.push_back (nullptr);
      execv (program.c_str (), argv.data ());
      // Reached only if execv failed. No test expects 127, so a binary that cannot be started
      // shows up as a wrong status.
      _exit (127);
    }
  int status = 0;
  waitpid (pid, &status, 0);
  // The offset keeps a crash apart from the host's own codes 0, 1 and 2: signal 11 gives 139.
  return {WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status),
          slurp (tmp + "/out"), slurp (tmp + "/err")};
}

Host_run
host (const std::vector<std::string> &args, const std::string &dir = "/tmp",
      const std::string &input = "", const std::vector<std::string> &env = {})
{
  return run (VO_HOST_BINARY, args, dir, input, env);
}

// Returns a set because readdir promises no order. Names starting with a dot are left out, which
// also drops "." and "..". A directory that cannot be opened gives an empty set.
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

// Folders are dropped first, then a leading "data:" with its hex digits is replaced by the stem
// and the remainder kept: "data:ab-1.midi" becomes "song-1.midi". Without digits there is nothing
// to replace, so "data:.svg" stays. An empty result means that the received name holds no usable
// file name.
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

// Just the last extension is removed. Standard input has an empty folder, distinct from the "." of
// a bare file name.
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
  // Neither "new" nor "sub" exists yet, so the first save has to create both.
  std::string dir = temp_dir () + "/new/sub";
  std::vector<unsigned char> text{'<', 's', '>', 0};
  std::vector<unsigned char> midi{'M', 'T', 'h', 'd', 0};
  // An empty return value means success, any other text is the error. The last argument decides
  // about the final NUL: with true the four bytes are saved as three, with false all five bytes of
  // the MIDI data are kept.
  EXPECT_EQ (save_received_file (dir, "song", "data:ff.svg", &text, true), "");
  EXPECT_EQ (save_received_file (dir, "song", "data:ff.midi", &midi, false),
             "");
  EXPECT_EQ (slurp (dir + "/song.svg"), "<s>");
  // The explicit length is needed, as a plain literal would end at its NUL.
  EXPECT_EQ (slurp (dir + "/song.midi"), std::string ("MThd\0", 5));
  EXPECT_NE (save_received_file (dir, "song", "..", &text, true), "");
  // Here the folder is the regular file saved above, so it can be neither created nor entered.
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
      // For a usage error the text goes to standard error alone; with --help the same text goes to
      // standard output.
      EXPECT_EQ (r.out, "");
    }
}

TEST (Host, HelpAndVersion)
{
  Host_run help = host ({"--help"});
  EXPECT_EQ (help.status, 0);
  // Searching backwards from position 0 can match only at the start, so this is a test for a
  // prefix.
  EXPECT_EQ (help.out.rfind ("Usage: vorantel [OPTION]... FILE...\n", 0), 0u);
  for (const char *text : {"--safe", "VORANTEL_INIT_SAFE=#t",
                           "--keep-request-names", "Exit status: 0"})
    EXPECT_TRUE (contains (help.out, text)) << text;
  // The file does not exist, yet the status is 0 and not the 2 of an unreadable file: the option
  // is answered before any file is opened.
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
  // The unreadable file in the middle sets the status, but the files on both sides of it are still
  // engraved.
  EXPECT_EQ (r.status, 2);
  // Each message once, though the library logs to standard error too;
  // each file's text starts on a line of its own.
  std::string const run = "Parsing...\nInterpreting music...\n"
                          "Preprocessing graphical objects...\n"
                          "Finding the ideal number of pages...\n"
                          "Fitting music on 1 page...\n"
                          "Drawing systems...\n";
  EXPECT_EQ (r.err, "Processing `song.vo'\n" + run
                    + "vorantel: cannot read missing.vo: No such file or "
                      "directory\n"
                      "Processing `other.vo'\n" + run);
  EXPECT_EQ (listing (dir), (std::set<std::string>{"other.svg", "other.vo",
                                                   "song.svg", "song.vo"}));

  // A directory can be opened for reading on Linux and fails only at the read, so this error takes
  // another path than a missing file.
  Host_run folder = host ({"."}, dir);
  EXPECT_EQ (folder.status, 2);
  EXPECT_EQ (folder.err, "vorantel: cannot read .: Is a directory\n");

  Host_run ok = host ({"song.vo"}, dir);
  EXPECT_EQ (ok.status, 0) << ok.err;
  EXPECT_EQ (ok.err, "Processing `song.vo'\n" + run);
}

// The files of one run are independent, as if engraved one by one: what
// a file defines at top level is unknown to the files after it, and its
// folder does not shadow theirs.
TEST (Host, FilesOfARunAreIndependent)
{
  std::string dir = temp_dir ();
  struct
  {
    const char *defines;
    const char *uses;
    const char *error;
  } const cases[] = {
      {"mel = { c'4 }\n\\score { \\mel }\n", "{ \\mel }\n",
       "b.vo:1:3: error: unknown escaped string: `\\mel'\n"},
      {"#(define vo-t-x 3)\n{ c'4 }\n",
       "#(vo:message (number->string vo-t-x))\n{ c'4 }\n",
       "b.vo:1:2: error: GUILE signaled an error"},
  };
  for (const auto &c : cases)
    {
      std::ofstream (dir + "/a.vo") << c.defines;
      std::ofstream (dir + "/b.vo") << c.uses;
      // Both cases use the same file names. Without this, the page of the first case could satisfy
      // the check in the second.
      unlink ((dir + "/a.svg").c_str ());
      Host_run r = host ({"a.vo", "b.vo"}, dir);
      EXPECT_EQ (r.status, 1) << r.err;
      EXPECT_TRUE (contains (r.err, c.error)) << r.err;
      // The log up to the second file's heading belongs to the first file, which must not fail
      // itself.
      std::string const a = r.err.substr (0, r.err.find ("Processing `b.vo'"));
      EXPECT_FALSE (contains (a, "error")) << a;
      EXPECT_TRUE (contains (slurp (dir + "/a.svg"), "<svg ")) << c.defines;
    }

  // Both folders hold a file of the same name that announces its folder; "folder + 1" skips the
  // slash.
  for (const char *folder : {"/one", "/two"})
    {
      mkdir ((dir + folder).c_str (), 0777);
      std::ofstream (dir + folder + "/common.vo")
          << "#(vo:message \"common of " << folder + 1 << "\")\n";
      std::ofstream (dir + folder + "/m.vo") << "\\include \"common.vo\"\n{ c'4 }\n";
    }
  // The first folder comes back at the end, so the result would also show if the second folder's
  // file were still found then.
  Host_run r = host ({"one/m.vo", "two/m.vo", "one/m.vo"}, dir);
  EXPECT_EQ (r.status, 0) << r.err;
  std::string found;
  // The search text is ten characters long and both folder names have three letters, which gives
  // the numbers in substr.
  for (size_t at = r.err.find ("common of "); at != std::string::npos;
       at = r.err.find ("common of ", at + 1))
    found += r.err.substr (at + 10, 3) + " ";
  EXPECT_EQ (found, "one two one ") << r.err;
}

// A request name is replaced in two places only: in a "Processing" line that ends right after the
// quote, and at the start of a line when line, column, colon and space follow. Thus the second
// name in "data:ab12.vo:1:1: warning: data:ab12.vo:2:2: y" stays, being part of the message.
TEST (LogNames, Table)
{
  const std::string req = "data:ab12.vo";
  struct
  {
    const char *log;
    const char *shown;
  } const cases[] = {
      {"Processing `data:ab12.vo'\nParsing...", "Processing `u.vo'\nParsing..."},
      {"data:ab12.vo:3:11: error: x\n", "u.vo:3:11: error: x\n"},
      {"\ndata:ab12.vo:1:1: warning: data:ab12.vo:2:2: y",
       "\nu.vo:1:1: warning: data:ab12.vo:2:2: y"},
      // Only the two forms change.
      {"data:ab12.vo", "data:ab12.vo"},
      {"data:ab12.vo:3: error: x", "data:ab12.vo:3: error: x"},
      {"data:ab12.vo:3:4:error", "data:ab12.vo:3:4:error"},
      {"data:ab12.vo:3:x: error", "data:ab12.vo:3:x: error"},
      {"data:ab12.vox:3:4: error", "data:ab12.vox:3:4: error"},
      {" data:ab12.vo:3:4: error", " data:ab12.vo:3:4: error"},
      {"Processing `data:ab12.vo' again", "Processing `data:ab12.vo' again"},
      {"warning: in data:ab12.vo:1:1: z", "warning: in data:ab12.vo:1:1: z"},
      {"data:ff.vo:1:1: error: other", "data:ff.vo:1:1: error: other"},
      {"", ""},
      {"\n\n", "\n\n"},
  };
  for (const auto &c : cases)
    EXPECT_EQ (with_user_names (c.log, req, "u.vo"), c.shown) << c.log;
  // The name is computed from the source text, which lets the tests below work out the name that a
  // run will use.
  EXPECT_EQ (request_source_name ("abc"), "data:32d82bf8ed3dba39.vo");
}

// The fourth argument is the output path without its extension. It replaces the request's base
// name while a suffix such as "-1" is kept. The line must match as a whole, from its first
// character to the closing dots.
TEST (LogNames, MidiLine)
{
  const std::string req = "data:ab12.vo";
  struct
  {
    const char *log;
    const char *shown;
  } const cases[] = {
      {"MIDI output to `data:ab12.midi'...", "MIDI output to `d/u.midi'..."},
      {"x\nMIDI output to `data:ab12-1.midi'...\ny",
       "x\nMIDI output to `d/u-1.midi'...\ny"},
      // Another request's file, a longer hash, a name of the score's own.
      {"MIDI output to `data:ff.midi'...", "MIDI output to `data:ff.midi'..."},
      {"MIDI output to `data:ab12c.midi'...",
       "MIDI output to `data:ab12c.midi'..."},
      {"MIDI output to `song.midi'...", "MIDI output to `song.midi'..."},
      {"MIDI output to `data:ab12.midi'", "MIDI output to `data:ab12.midi'"},
      {" MIDI output to `data:ab12.midi'...",
       " MIDI output to `data:ab12.midi'..."},
  };
  for (const auto &c : cases)
    EXPECT_EQ (with_user_names (c.log, req, "u.vo", "d/u"), c.shown) << c.log;
  // Without an output base the line stays.
  EXPECT_EQ (with_user_names ("MIDI output to `data:ab12.midi'...", req, "u.vo"),
             "MIDI output to `data:ab12.midi'...");
}

// Logs of files in turn, shown as one text; "|" stands for a line of the
// host's own between them.
TEST (LogDisplay, FilesStartOnTheirOwnLine)
{
  const std::string want = "P a\nParsing...\nP b\nParsing...\n";
  struct
  {
    std::vector<std::string> logs;
    std::string shown;
  } const cases[] = {
      {{"P a\nParsing...", "P b\nParsing..."}, want},
      // The two ways the library may end its last line itself.
      {{"P a\nParsing...\n", "P b\nParsing...\n"}, want},
      {{"P a\nParsing...", "\nP b\nParsing..."}, want},
      {{"", "P a\nParsing...", "", "P b\nParsing..."}, want},
      {{"P a\nParsing...", "|", "P b\nParsing..."},
       "P a\nParsing...\n|\nP b\nParsing...\n"},
      {{"x\n\n", "y"}, "x\n\ny\n"},
      {{}, ""},
  };
  for (const auto &c : cases)
    {
      // open_memstream allocates the buffer and sets text and size when the stream is flushed or
      // closed. So they are read after fclose, and the buffer is freed here.
      char *text = nullptr;
      size_t size = 0;
      FILE *out = open_memstream (&text, &size);
      {
        // The inner block ends the display's life while its stream is still open.
        Log_display display (out);
        for (const std::string &log : c.logs)
          if (log == "|")
            display.show_line (log);
          else
            display.show_log (log);
        // Ends the last line if it is still open: "y" gains a newline, while an empty list of logs
        // gives no text at all.
        display.finish ();
      }
      fclose (out);
      EXPECT_EQ (std::string (text, size), c.shown) << c.logs.size ();
      free (text);
    }
}

// The score's error is on line 3, column 6.
const char error_on_line_3[] = "{ c4\n  d4\n  e4 \\nosuch }\n";

TEST (Host, UserNamesInMessages)
{
  std::string dir = temp_dir ();
  mkdir ((dir + "/sub").c_str (), 0777);
  for (const char *name : {"/sub/bad.vo", "/my song: 2.vo"})
    std::ofstream (dir + name) << error_on_line_3;
  std::string const data_name = request_source_name (error_on_line_3);
  struct
  {
    std::vector<std::string> args;
    std::string shown;
  } const cases[] = {
      {{"sub/bad.vo"}, "sub/bad.vo"},
      {{dir + "/sub/bad.vo"}, dir + "/sub/bad.vo"},
      {{"-"}, "<stdin>"},
      {{"my song: 2.vo"}, "my song: 2.vo"},
      {{"./sub/../sub/bad.vo"}, "./sub/../sub/bad.vo"},
      {{"--keep-request-names", "sub/bad.vo"}, data_name},
  };
  for (const auto &c : cases)
    {
      // The source is given on standard input in every case, but only "-" reads it.
      Host_run r = host (c.args, dir, error_on_line_3);
      EXPECT_EQ (r.status, 1) << c.shown;
      EXPECT_TRUE (r.err.starts_with ("Processing `" + c.shown + "'\n"))
          << r.err;
      EXPECT_TRUE (contains (r.err, "\n" + c.shown + ":3:6: error: ")) << r.err;
      // Checks both directions: the request name must be absent normally and present with
      // --keep-request-names.
      EXPECT_EQ (contains (r.err, "data:"), c.shown == data_name) << r.err;
    }
  // The colon and the space survive in the output name too.
  EXPECT_TRUE (listing (dir).count ("my song: 2.svg"));
}

// The score prints its own request name twice, once inside a warning and once alone on a line.
// Neither is a location followed by line and column, so both stay, while the location in front of
// the warning is rewritten.
TEST (Host, RequestNameInMessageTextStays)
{
  std::string const text
      = "{ c }\n"
        "#(let ((l (fluid-ref %location)))\n"
        "   (vo:input-warning l (string-append \"in \"\n"
        "     (car (vo:input-file-line-char-column l)))))\n"
        "#(vo:message (car (vo:input-file-line-char-column\n"
        "                   (fluid-ref %location))))\n";
  std::string const data_name = request_source_name (text);
  Host_run r = host ({"-"}, temp_dir (), text);
  EXPECT_EQ (r.status, 0) << r.err;
  EXPECT_TRUE (contains (r.err, "\n<stdin>:2:2: warning: in " + data_name + "\n"))
      << r.err;
  EXPECT_TRUE (contains (r.err, "\n" + data_name + "\nInterpreting music...\n")) << r.err;
}

TEST (Host, ExitStatus)
{
  std::string dir = temp_dir ();
  std::ofstream (dir + "/good.vo") << "{ c' }";
  std::ofstream (dir + "/bad.vo") << error_on_line_3;
  std::ofstream (dir + "/fatal.vo") << "#(vo:error \"boom\")\n{ c' }";
  // The worst file decides the status: 2 for an unreadable file or wrong usage, otherwise 1 for an
  // error in a score, otherwise 0. The texts in shown must each occur in standard error.
  struct
  {
    std::vector<std::string> args;
    std::vector<std::string> env;
    int status;
    std::vector<std::string> shown;
  } const cases[] = {
      {{"good.vo", "good.vo"}, {}, 0, {}},
      {{"good.vo", "bad.vo", "good.vo"}, {}, 1, {"bad.vo:3:6: error: "}},
      {{"bad.vo", "missing.vo"}, {}, 2,
       {"vorantel: cannot read missing.vo: No such file or directory\n"}},
      // A fatal error ends its request only.
      {{"fatal.vo", "good.vo"}, {}, 1,
       {"fatal error: boom\n", "Processing `good.vo'\nParsing...\n"}},
      // One at start-up ends the process, with the library's message.
      {{"good.vo"}, {"VORANTELPREFIX=/x"}, 1,
       {"fatal error: VORANTELPREFIX is obsolete, use VORANTEL_DATADIR"}},
      {{"-o"}, {}, 2, {"option -o needs an argument"}},
  };
  for (const auto &c : cases)
    {
      Host_run r = host (c.args, dir, "", c.env);
      EXPECT_EQ (r.status, c.status) << c.args[0] << "\n" << r.err;
      for (const std::string &text : c.shown)
        EXPECT_TRUE (contains (r.err, text)) << text << "\n" << r.err;
    }
  // The fatal error's file gives no page.
  EXPECT_EQ (listing (dir),
             (std::set<std::string>{"bad.svg", "bad.vo", "fatal.vo",
                                    "good.svg", "good.vo"}));
}

TEST (Host, SafeOption)
{
  std::string dir = temp_dir ();
  std::ofstream (dir + "/part.vo") << "{ c' }";
  std::ofstream (dir + "/main.vo") << "\\include \"part.vo\"\n";
  std::ofstream (dir + "/again.vo") << "\\include \"part.vo\"\n";
  // Shows that the include works without the option, so the failure below comes from safe mode.
  Host_run plain = host ({"main.vo"}, dir);
  EXPECT_EQ (plain.status, 0) << plain.err;
  // Two files, because the option has to hold for each request of the run. Column 10 is the
  // opening quote: "\include" takes eight columns and the space one.
  Host_run safe = host ({"--safe", "main.vo", "again.vo"}, dir);
  EXPECT_EQ (safe.status, 1) << safe.err;
  for (const char *name : {"main.vo", "again.vo"})
    EXPECT_TRUE (contains (safe.err, std::string (name) + ":1:10: error: "
                                         "include files are not allowed in "
                                         "safe mode\n"))
        << safe.err;
  // The option wins over the environment.
  Host_run env = host ({"--safe", "main.vo"}, dir, "",
                       {"VORANTEL_INIT_SAFE=#f"});
  EXPECT_EQ (env.status, 1) << env.err;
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
  // The music is drawn: at least its clef.
  EXPECT_TRUE (contains (svg, "data-glyph=\"clefs.G\"")) << svg;
  // The staff's lines.
  EXPECT_TRUE (contains (svg, "<line ")) << svg;
  // The saved page must not contain the NUL that may end the received text.
  EXPECT_EQ (svg.find ('\0'), std::string::npos);
  std::string const midi = slurp (dir + "/melody.midi");
  // The control track, then the notes' track.
  EXPECT_EQ (midi.substr (0, 14),
             std::string ("MThd\0\0\0\6\0\1\0\2\1\x80", 14));
  // The track length 0x34 is 52, which with the eight bytes of the chunk header makes the 60 given
  // below. The notes are 60 ('<') and 62 ('>'), each ended after 384 ticks (\x83\0) by a note-on
  // with velocity 0. The literal is split after \x14 because the "a" that follows would be read as
  // another hex digit.
  std::string const notes ("MTrk\0\0\0\x34"
                           "\0\xC0\0\0\xC0\0\0\xFF\x04\x14"
                           "acoustic grand piano"
                           "\0\x90<Z\x83\0\x90<\0\0\x90>Z\x83\0\x90>\0\0\xFF/\0",
                           60);
  // An assertion that stops the test, as the subtraction below would wrap around for a shorter
  // file.
  ASSERT_GE (midi.size (), notes.size ());
  EXPECT_EQ (midi.substr (midi.size () - notes.size ()), notes);

  // The same file again gives the same bytes.
  Host_run again = host ({"melody.vo"}, dir);
  EXPECT_EQ (again.status, 0) << again.err;
  EXPECT_EQ (slurp (dir + "/melody.svg"), svg);
  EXPECT_EQ (slurp (dir + "/melody.midi"), midi);
}

// The MIDI line names the file the host writes, as the user finds it.
TEST (Host, MidiLineNamesTheWrittenFile)
{
  std::string dir = temp_dir ();
  mkdir ((dir + "/sub").c_str (), 0777);
  // Two scores in one source give two MIDI files; the second gets the suffix "-1".
  std::string const score = "\\score { { c'4 } \\midi { } }\n"
                            "\\score { { d'4 } \\midi { } }\n";
  for (const char *name : {"/m.vo", "/sub/m.vo"})
    std::ofstream (dir + name) << score;
  // Cuts the three characters of ".vo" off the request name.
  std::string const data_base
      = request_source_name (score).substr (0, request_source_name (score).size () - 3);
  struct
  {
    std::vector<std::string> args;
    std::string file;
  } const cases[] = {
      {{"m.vo"}, "m"},
      {{"sub/m.vo"}, "sub/m"},
      {{"./sub/m.vo"}, "./sub/m"},
      {{dir + "/m.vo"}, dir + "/m"},
      {{"-o", "out", "sub/m.vo"}, "out/m"},
      {{"-o", "out/", "m.vo"}, "out/m"},
      {{"-"}, "stdin"},
      {{"--keep-request-names", "m.vo"}, data_base},
  };
  for (const auto &c : cases)
    {
      Host_run r = host (c.args, dir, score);
      EXPECT_EQ (r.status, 0) << r.err;
      EXPECT_TRUE (contains (r.err, "\nMIDI output to `" + c.file + ".midi'...\n"))
          << c.file << "\n" << r.err;
      EXPECT_TRUE (contains (r.err, "\nMIDI output to `" + c.file + "-1.midi'...\n"))
          << c.file << "\n" << r.err;
      // As the output keeps the request name only with --keep-request-names, "data:" may appear in
      // that case alone.
      EXPECT_EQ (contains (r.err, "data:"), c.file == data_base) << r.err;
    }
  // The test never creates "out", so the host must have done so. The folder of the source is not
  // repeated below it: "sub/m.vo" gives "out/m".
  EXPECT_TRUE (listing (dir + "/out").count ("m-1.midi"));
  EXPECT_TRUE (listing (dir + "/sub").count ("m-1.midi"));
}

// run removes the variable and then adds this value, so the child starts with the fixture's data
// directory. Both Scheme's own error text and the host's start-up message have to appear.
TEST (Host, DataDirectoryOverride)
{
  Host_run r
      = host ({"-"}, "/tmp", "abc",
              {"VORANTEL_DATADIR=" VO_HOST_FIXTURES "/raising-datadir"});
  EXPECT_EQ (r.status, 1);
  EXPECT_TRUE (contains (r.err, "SCM ERROR: ")) << r.err;
  EXPECT_TRUE (contains (r.err, "error: start-up failed: ")) << r.err;
}

TEST (Library, ExportsOnlyTheEntry)
{
  // Lists the defined dynamic symbols with demangled names, one to a line as address, type and
  // name.
  std::string cmd = "nm -DC --defined-only '" VO_LIBRARY "'";
  FILE *pipe = popen (cmd.c_str (), "r");
  ASSERT_NE (pipe, nullptr);
  std::set<std::string> names;
  char line[4096];
  while (fgets (line, sizeof line, pipe))
    {
      std::string text = line;
      text.pop_back ();
      // With an address of 16 digits the type letter is at index 17, so the first space found from
      // there is the one before the name. Demangled names may contain spaces themselves, which is
      // why the search does not run from the end.
      names.insert (text.substr (text.find (' ', 17) + 1));
    }
  pclose (pipe);
  // Built from the exported names themselves, keeping the permitted prefixes. Any other export
  // makes the two sets differ, and the failure message then shows it.
  std::set<std::string> expected;
  for (const std::string &name : names)
    if (name.rfind ("VoraEx::", 0) == 0
        || name.rfind ("on_midi_output(", 0) == 0)
      expected.insert (name);
  EXPECT_EQ (names, expected);
  for (const char *name : {"VoraEx::options_", "VoraEx::sources_",
                           "VoraEx::EngraveOptions::~EngraveOptions()"})
    EXPECT_TRUE (names.count (name)) << name;
  // Counts distinct demangled names: variants of one destructor that demangle to the same text
  // count once in the set. A new export has to be matched by a new number here.
  EXPECT_EQ (names.size (), 6u);
}
