/*
 * Checks how the lexer handles \maininput, \version and \include. Some tests hand texts in memory
 * to token_dump and compare the resulting list of tokens and messages; others drive a Lexer_run
 * one call at a time, because they must look at or change the lexer between two tokens. The
 * File_search fixture works on real files in a temporary directory, where the order of the
 * searched directories matters. The globals be_safe_global and relative_includes are read during a
 * run, so a test sets them before it and they are set back afterwards.
 */
#include "token-dump.hh"

#include "global-vars.hh"
#include "lexer-run.hh"
#include "parser.hh"
#include "program-option.hh"
#include "source-file.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;

using Texts = std::vector<std::pair<std::string, std::string>>;

// With an empty init text the dump holds just the main input and one end of input. An init text
// that reaches \maininput is dumped around the main input and adds an end of its own. The main
// text has to be named data:main.vo in texts, since no other main name is set in the request.
std::string
dump_main (std::string const &init, Texts const &texts,
           std::string const &condition = "initial")
{
  Token_dump_request r;
  r.condition = condition;
  r.init = init;
  r.sources = texts;
  return token_dump (r);
}

bool
contains (std::string const &text, std::string const &part)
{
  return text.find (part) != std::string::npos;
}

TEST (MainInput, VersionSeenOnlyInTheMainInputItself)
{
  // The embedded expression comes after \maininput, so it is evaluated once the main input has
  // been read. The init text has a \version too, and still the third case gives #f: neither that
  // one nor one in an included file counts.
  char const *const init = "\\version \"2.18\" \\maininput $(defined? 'version-seen)";
  struct
  {
    Texts texts;
    char const *seen;
  } const cases[] = {
    {{{"data:main.vo", "\\version \"2.18\""}}, "#t"},
    {{{"data:main.vo", "\\version \"2.7.0\""}}, "#t"},
    {{{"data:main.vo", "\\include \"data:inc.vo\""},
      {"data:inc.vo", "\\version \"2.18\""}},
     "#f"},
  };
  for (auto const &c : cases)
    {
      std::string const d = dump_main (init, c.texts);
      EXPECT_TRUE (contains (d, std::string ("360 SCM_IDENTIFIER ") + c.seen))
        << d;
    }
}

TEST (MainInput, Errors)
{
  std::string d = dump_main ("\\maininput", {{"data:main.vo", "\\maininput"}});
  EXPECT_TRUE (contains (d, "data:main.vo:1:1: error: \\maininput not "
                            "allowed outside init files"))
    << d;

  // The main input ends inside a mode that it entered.
  Lexer_run run ("\\maininput x", "init.vo");
  // The text must be registered under its name before \maininput is scanned, which opens it by
  // that name. The command gives no token itself, so the first one fetched is already the "a" of
  // the main input.
  run.sources.add (new Source_file ("data:main.vo", "a"));
  run.lexer->set_main_input_name ("data:main.vo");
  Log_capture log;
  EXPECT_EQ (run.next (), SYMBOL);
  EXPECT_EQ (vo_scm2string (run.value), "a");
  // The lyric mode is entered and not left again, which is what makes the main input unfinished at
  // its end.
  run.lexer->push_lyric_state ();
  run.lexer->push_extra_token (run.location, STRING);
  EXPECT_EQ (run.next (), STRING);
  run.lexer->push_extra_token (run.location, STRING);
  // Calls yylex directly, because next would hand out the STRING just queued. That token is thus
  // still waiting when the main input ends, and the SYMBOL expected below shows that it is gone.
  EXPECT_EQ (run.lexer->yylex (), 0);
  // Reported when the parse is over, unless a syntax error said more.
  EXPECT_EQ (log.text (), "");
  run.lexer->report_unfinished_input ();
  EXPECT_TRUE (contains (log.text (), "error: Unfinished main input")) << log.text ();
  // Queued tokens are dropped, the init file goes on in its own mode.
  EXPECT_EQ (run.next (), SYMBOL);
  EXPECT_EQ (vo_scm2string (run.value), "x");
  EXPECT_EQ (run.next (), 0);
  EXPECT_TRUE (run.lexer->is_clean ());
  // The late report counts as an error, not just as a message.
  EXPECT_EQ (run.lexer->error_level (), 1);
}

TEST (MainInput, LeavingMoreModesThanEnteredEndsEachRun)
{
  Lexer_run run ("\\maininput x", "init.vo");
  run.sources.add (new Source_file ("data:main.vo", "a bc"));
  run.lexer->set_main_input_name ("data:main.vo");
  EXPECT_EQ (run.next (), SYMBOL);
  // The main input entered no mode, so these two calls leave more modes than it may. After "a" the
  // text has three bytes left, the blank, "b" and "c"; each gives 0, and the end of the main input
  // gives the fourth 0 of the loop.
  run.lexer->pop_state ();
  run.lexer->pop_state ();
  // Each byte ends a run of the grammar, until the main input's end.
  for (int i = 0; i < 4; i++)
    EXPECT_EQ (run.next (), 0) << i;
  // The init file is not affected by the modes lost in the main input: its "x" is scanned as
  // usual, and no error is counted.
  EXPECT_EQ (run.next (), SYMBOL);
  EXPECT_EQ (vo_scm2string (run.value), "x");
  EXPECT_EQ (run.lexer->error_level (), 0);
}

TEST (Include, ThreeForms)
{
  std::string const d = dump_main (
    "", {{"data:main.vo",
          "\\include \"data:inc.vo\"\n"
          "$(define incname \"data:inc.vo\")\n"
          "\\include \\incname;\n"
          "\\include #\"data:inc.vo\" end"},
         {"data:inc.vo", "x"}});
  EXPECT_EQ (d, "365 SYMBOL \"x\" 1:1-1:2\n"
                "365 SYMBOL \"x\" 1:1-1:2\n"
                "365 SYMBOL \"x\" 1:1-1:2\n"
                "365 SYMBOL \"end\" 4:25-4:28\n"
                "0 end of input 4:28-4:28\n");
}

TEST (Include, ArgumentErrorsStayInTheArgument)
{
  // A wrong argument does not end the search for a file name: each of the three is reported at its
  // own column (10, 21 and 24), and the string after them is still included. The "x" in the dump
  // comes from that file, not from the symbol $'x.
  std::string const d = dump_main (
    "", {{"data:main.vo",
          "\\include \\undefined #1 $'x \"data:inc.vo\" end"},
         {"data:inc.vo", "x"}});
  EXPECT_EQ (d,
             "data:main.vo:1:10: error: wrong or undefined identifier: "
             "`undefined'\n"
             "\\include \n"
             "         \\undefined #1 $'x \"data:inc.vo\" end\n"
             "error: This value was found in the table: #<undefined>\n"
             "data:main.vo:1:21: error: string expected after \\include\n"
             "\\include \\undefined \n"
             "                    #1 $'x \"data:inc.vo\" end\n"
             "error: This value was found instead: 1\n"
             "data:main.vo:1:24: error: string expected after \\include\n"
             "\\include \\undefined #1 \n"
             "                       $'x \"data:inc.vo\" end\n"
             "error: This value was found instead: x\n"
             "365 SYMBOL \"x\" 1:1-1:2\n"
             "365 SYMBOL \"end\" 1:42-1:45\n"
             "0 end of input 1:45-1:45\n");
}

// Music where a file name belongs: one located error, and the music,
// which prints on many lines, is not shown.
TEST (Include, MusicInsteadOfAFileName)
{
  std::string const d = dump_main (
    "", {{"data:main.vo",
          "$(define m (make-music 'SequentialMusic 'elements"
          " (list (make-music 'NoteEvent))))\n"
          "\\include \\m \"data:inc.vo\""},
         {"data:inc.vo", "x"}});
  EXPECT_EQ (d,
             "data:main.vo:2:10: error: string expected after \\include\n"
             "\\include \n"
             "         \\m \"data:inc.vo\"\n"
             "365 SYMBOL \"x\" 1:1-1:2\n"
             "0 end of input 2:26-2:26\n");
}

// A shown value that ends its own line (a music prints so) gives no
// empty error line after it.
TEST (Include, ShownValueEndingItsLine)
{
  // Character 10 is a newline, so the shown value itself ends the error line. The text then ends
  // without a file name, which is a second error at column 29, just behind the expression.
  std::string const d
    = dump_main ("", {{"data:main.vo", "\\include #(integer->char 10)"}});
  EXPECT_EQ (d,
             "data:main.vo:1:10: error: string expected after \\include\n"
             "\\include \n"
             "         #(integer->char 10)\n"
             "error: This value was found instead: \n"
             "data:main.vo:1:29: error: file name expected after \\include\n"
             "\\include #(integer->char 10)\n"
             "                            \n"
             "0 end of input 1:29-1:29\n");
}

TEST (Include, SafeMode)
{
  // Must be set before the run and set back right after it, since it is global and would refuse
  // the includes of later tests. The include in the init text is still carried out and gives "x";
  // the one in the main input is refused, and scanning goes on with "y".
  be_safe_global = true;
  std::string const d
    = dump_main ("\\include \"data:inc.vo\" \\maininput",
                 {{"data:main.vo", "\\include \"data:inc.vo\" y"},
                  {"data:inc.vo", "x"}});
  be_safe_global = false;
  EXPECT_EQ (d, "365 SYMBOL \"x\" 1:1-1:2\n"
                "data:main.vo:1:10: error: include files are not allowed in "
                "safe mode\n"
                "\\include \n"
                "         \"data:inc.vo\" y\n"
                "365 SYMBOL \"y\" 1:24-1:25\n"
                "0 end of input 1:25-1:25\n"
                "0 end of input 1:34-1:34\n");
}

TEST (Include, RunawayInclusion)
{
  // A text that includes itself is caught by its name while it is still open. The include is
  // skipped and the "x" after it is still scanned.
  std::string d = dump_main ("", {{"data:main.vo", "\\include \"data:main.vo\" x"}});
  EXPECT_TRUE (contains (d, "data:main.vo:1:10: error: file is already being "
                            "read: `data:main.vo'"))
    << d;
  EXPECT_TRUE (contains (d, "365 SYMBOL \"x\"")) << d;

  // Each text includes the next under a new name (data:main.vo, data:1, data:2 and so on), so the
  // check for a file being read already cannot stop the chain; the limit on depth has to, within
  // these 300 inputs.
  Texts chain;
  for (int i = 0; i < 300; i++)
    chain.emplace_back (i ? "data:" + std::to_string (i) : "data:main.vo",
                        "\\include \"data:" + std::to_string (i + 1) + "\"");
  d = dump_main ("", chain);
  EXPECT_TRUE (contains (d, "error: too many nested inputs")) << d.substr (0, 500);
}

// Files on disk: T/main.vo includes sub/inc.vo, which includes leaf.vo.
class File_search : public ::testing::Test
{
protected:
  fs::path root_;

  // The two leaf.vo files hold the name of their own directory, so the first word scanned tells
  // which of them was found. mkdtemp replaces the X's in place and therefore needs a writable
  // array.
  void SetUp () override
  {
    char tmpl[] = "/tmp/vo-lexer-XXXXXX";
    ASSERT_TRUE (mkdtemp (tmpl));
    root_ = tmpl;
    fs::create_directories (root_ / "sub");
    fs::create_directories (root_ / "path");
    write ("main.vo", "\\include \"sub/inc.vo\"");
    write ("sub/inc.vo", "\\include \"leaf.vo\"");
    write ("sub/leaf.vo", "sub");
    write ("path/leaf.vo", "path");
  }
  // The flag is reset here and not in the test, so it is restored however the test ends.
  void TearDown () override
  {
    relative_includes = false;
    fs::remove_all (root_);
  }
  // The directory part of name must exist already, because ofstream creates none. An existing file
  // is overwritten.
  void write (std::string const &name, std::string const &text)
  {
    std::ofstream (root_ / name) << text;
  }
  // With an empty text, main is the path of a file on disk; otherwise text is registered in memory
  // under that name. The search path is just the path directory in both cases.
  std::string run (std::string const &main, std::string const &text = "")
  {
    Token_dump_request r;
    r.condition = "initial";
    r.main = main;
    if (!text.empty ())
      r.sources = {{main, text}};
    r.path = {(root_ / "path").string ()};
    return token_dump (r);
  }
  std::string first_word (std::string const &main)
  {
    std::string const d = run (main);
    size_t const q = d.find ("365 SYMBOL \"");
    // The searched prefix is 12 characters long, so q + 12 is the first character inside the
    // quotes. Without a symbol the whole dump is returned, which shows the messages when the
    // comparison fails.
    return q == std::string::npos ? d : d.substr (q + 12, d.find ('"', q + 12) - q - 12);
  }
};

TEST_F (File_search, RelativeIncludes)
{
  // The steps build on each other. First leaf.vo is found only through the search path; then one
  // beside main.vo goes before it; with relative_includes the directory of the including file,
  // sub, goes before both.
  std::string const main = (root_ / "main.vo").string ();
  EXPECT_EQ (first_word (main), "path");
  write ("leaf.vo", "main");
  EXPECT_EQ (first_word (main), "main");
  relative_includes = true;
  EXPECT_EQ (first_word (main), "sub");
}

TEST_F (File_search, MissingFile)
{
  write ("main.vo", "\\include \"none.vo\"");
  std::string const dir = root_.string ();
  std::string const path = (root_ / "path").string ();
  EXPECT_TRUE (contains (run (dir + "/main.vo"),
                         "error: cannot find file: `none.vo'\n(search path: `"
                           + dir + ":" + path + "')\n"));
  // No directory to search first.
  EXPECT_TRUE (contains (run ("data:main.vo", "\\include \"none.vo\""),
                         "error: cannot find file: `none.vo'\n(search path: `"
                           + path + "')\n"));
  // Standard input is no include.
  EXPECT_TRUE (contains (run ("data:main.vo", "\\include \"-\""),
                         "error: cannot find file: `-'"));
}

TEST_F (File_search, FoundIncludeIsPushedUnderItsPath)
{
  Lexer_run r;
  // Sources holds a pointer to this path, so a directory added after construction is still
  // searched.
  r.path.append ((root_ / "path").string ());
  r.lexer->new_input ("data:main.vo", "\\include \"leaf.vo\" \\foo", &r.sources);
  Log_capture log;
  EXPECT_EQ (r.next (), SYMBOL);
  EXPECT_EQ (r.lexer->opened_names ().back (), (root_ / "path/leaf.vo").string ());
  EXPECT_EQ (r.location.get_source_file ()->name_string (),
             (root_ / "path/leaf.vo").string ());
}

TEST_F (File_search, Sources)
{
  File_path path;
  path.append ((root_ / "path").string ());
  Sources sources;
  sources.set_path (&path);
  std::string const dir = root_.string ();
  // Files of this name exist in both directories, yet the name comes back unchanged: a data: name
  // is not looked up on disk.
  write ("data:x.vo", "disk");
  write ("path/data:x.vo", "disk");
  EXPECT_EQ (sources.find_full_path ("data:x.vo", dir), "data:x.vo");

  Source_file *a = sources.get_file ("leaf.vo", "");
  EXPECT_EQ (a, sources.get_file ("leaf.vo", ""));
  EXPECT_EQ (std::string (a->c_str (), a->length ()), "path");
  Source_file *sub = sources.get_file ("leaf.vo", dir + "/sub");
  // Files are told apart by the spelling of their path: sub/leaf.vo and path/../sub/leaf.vo are
  // one file on disk but two entries. With path/leaf.vo, asked for twice and stored once, that
  // makes three.
  Source_file *sub_again = sources.get_file ("leaf.vo", dir + "/path/../sub");
  EXPECT_NE (sub, sub_again);
  EXPECT_EQ (sources.size (), 3u);
  EXPECT_EQ (sources.get_file ("none.vo", dir), nullptr);
  EXPECT_EQ (sources.get_file ((root_ / "none.vo").string (), ""), nullptr);
}

TEST_F (File_search, GulpFile)
{
  write ("ten", "0123456789");
  std::string const ten = (root_ / "ten").string ();
  EXPECT_EQ (gulp_file (ten, 3), "012");
  // A size of 0 means the whole file, and a size beyond the end is no error.
  EXPECT_EQ (gulp_file (ten, 0), "0123456789");
  EXPECT_EQ (gulp_file (ten, 20), "0123456789");
  // A missing file and a directory are treated alike: an empty result and a warning.
  for (std::string const &bad : {(root_ / "none").string (), root_.string ()})
    {
      Log_capture log;
      EXPECT_EQ (gulp_file (bad, 0), "");
      EXPECT_EQ (log.text (), "warning: cannot open file: `" + bad + "'\n");
    }
}
} // namespace
