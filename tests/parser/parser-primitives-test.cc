/*
 * Checks the parser procedures that Scheme code can call, by evaluating short expressions and
 * comparing the written result. run turns a thrown error into text of the form "error KEY:
 * MESSAGE", so values and failures fit in the same tables, which check_rows goes through in order.
 * Current_parser makes the parser of a Parser_run current for a scope; without it the procedures
 * find #f. The Parse_file tests at the end read real files from a scratch directory, and since
 * they change globals of the process, such as the search path, these are saved and restored.
 */
#include "parser-run.hh"

#include "file-name.hh"
#include "global-vars.hh"
#include "parser.hh"
#include "source-file.hh"
#include "warn.hh"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace Vora
{
extern Scm_variable f_parser;
} // namespace Vora

namespace
{
// Body for scm_c_catch, which passes on one untyped pointer: here the code text that run was
// given.
SCM
eval_body (void *code)
{
  return eval_vora (static_cast<char const *> (code));
}

// What this handler returns becomes the value of scm_c_catch, so an error reaches run as an
// ordinary Scheme string.
SCM
error_text (void *, SCM key, SCM args)
{
  return vo_string2scm ("error " + vo_symbol2string (key) + ": "
                        + vo_error_message (key, args));
}

// The written value of CODE, or the key and text of its error.
std::string
run (char const *code)
{
  // The #t key catches every kind of throw. The const_cast does no harm, as eval_body casts the
  // pointer back to const and does not write through it.
  SCM const v = scm_c_catch (SCM_BOOL_T, eval_body, const_cast<char *> (code),
                             error_text, nullptr, nullptr, nullptr);
  // Error text is returned as it is, while any other string is written with its quotes: the value
  // song is compared as "\"song\"". Code under test should therefore not return a string that
  // starts with "error ".
  if (scm_is_string (v))
    {
      std::string const s = vo_scm2string (v);
      if (s.rfind ("error ", 0) == 0)
        return s;
    }
  return vo_scm_write_string (v);
}

// Binds %parser as a running grammar does, and (vora)'s p to the parser.
struct Current_parser
{
  // Declare it after the Parser_run it points to, so that it is destroyed first and both bindings
  // are gone before the parser is.
  explicit Current_parser (Vora_parser *parser)
  {
    scm_fluid_set_x (Vora::f_parser, parser->self_cell ());
    scm_c_module_define (Vora::module, "p", parser->self_cell ());
  }
  ~Current_parser ()
  {
    // Later tests rely on #f here: WithoutAParser expects it as the value that is reported.
    scm_fluid_set_x (Vora::f_parser, SCM_BOOL_F);
    scm_c_module_define (Vora::module, "p", SCM_BOOL_F);
  }
};

// Holds bare pointers, often from c_str() on a temporary string. Those live to the end of the full
// expression, so rows are good during the check_rows call but must not be kept after it.
struct Row
{
  char const *code;
  char const *result;
};

void
check_rows (std::initializer_list<Row> rows)
{
  for (Row const &r : rows)
    {
      // Takes up what the row logs; the text is not compared. Rows run in order and may depend on
      // earlier ones, such as a definition followed by a lookup.
      Log_capture log;
      EXPECT_EQ (run (r.code), r.result) << r.code;
    }
}

// Builds the text that run gives for a wrong-type error: position 1, "list" and "5" give "error
// wrong-type-arg: Wrong type argument in position 1 (expecting list): 5". Position 0 leaves the
// position out, and name has no effect on the text.
std::string
wrong_type (char const *name, int pos, char const *type, char const *value)
{
  std::string const where
    = pos ? "Wrong type argument in position " + std::to_string (pos) + " "
          : std::string ("Wrong type argument ");
  (void) name;
  return "error wrong-type-arg: " + where + "(expecting " + type + "): " + value;
}

TEST (Parser_primitives, WithoutAParser)
{
  // Procedures that take no parser argument report the missing parser without a position. Those
  // with an optional parser argument report it as argument 1, even when it was left out.
  std::string const no_parser = wrong_type ("", 0, "Vora_parser", "#f");
  std::string const first = wrong_type ("", 1, "Vora_parser", "#f");
  for (char const *code :
       {"(vo:parser-lookup 'x)", "(vo:parser-define! 'x 1)", "(vo:parser-clone)",
        "(vo:parser-include-string \"c\")", "(vo:parser-set-note-names '())"})
    EXPECT_EQ (run (code), no_parser) << code;
  for (char const *code :
       {"(vo:parser-output-name)", "(vo:parser-lexer)", "(vo:parser-has-error?)",
        "(vo:parser-clear-error)", "(vo:source-files)"})
    EXPECT_EQ (run (code), first) << code;
  // With neither a parser nor a location, vo:parser-error throws its message, and the ~a in it
  // stays as written.
  check_rows ({
    {"(vo:parser-output-name 5)", wrong_type ("", 1, "Vora_parser", "5").c_str ()},
    {"(vo:source-files 'a)", wrong_type ("", 1, "Vora_parser", "a").c_str ()},
    {"(vo:parser-parse-string 1 \"x\")",
     wrong_type ("", 1, "Vora_parser", "1").c_str ()},
    {"(vo:parse-string-expression \"x\" \"x\")",
     wrong_type ("", 1, "Vora_parser", "\"x\"").c_str ()},
    {"(vo:parse-file 'a)", wrong_type ("", 1, "string", "a").c_str ()},
    {"(vo:parser-error 5)", wrong_type ("", 1, "string", "5").c_str ()},
    {"(vo:parser-error \"boom ~a\")", "error misc-error: boom ~a"},
  });
  Log_capture log;
  // An empty location is enough to have the error logged instead of thrown, and no file name is
  // put before it.
  SCM const located = Input ().smobbed_copy ();
  scm_c_module_define (Vora::module, "here", located);
  EXPECT_EQ (run ("(vo:parser-error \"boom\" here)"), "#<unspecified>");
  EXPECT_EQ (log.text (), "error: boom\n");
}

TEST (Parser_primitives, ArgumentTypes)
{
  Parser_run r;
  Current_parser current (r.parser);
  // With a parser bound, the checks of the other arguments are reached. Positions count an
  // explicit parser, so the string after p is argument 2. 2^40 = 1099511627776 does not fit the
  // 32-bit line number.
  check_rows ({
    {"(vo:parser-lookup \"x\")", wrong_type ("", 1, "symbol", "\"x\"").c_str ()},
    {"(vo:parser-define! \"x\" 1)",
     wrong_type ("", 1, "symbol", "\"x\"").c_str ()},
    {"(vo:parser-clone 5)", wrong_type ("", 1, "list", "5").c_str ()},
    {"(vo:parser-include-string 'c)",
     wrong_type ("", 1, "string", "c").c_str ()},
    {"(vo:parser-parse-string p 1)", wrong_type ("", 2, "string", "1").c_str ()},
    {"(vo:parse-string-expression p 'x)",
     wrong_type ("", 2, "string", "x").c_str ()},
    {"(vo:parse-string-expression p \"\" \"f\" (expt 2 40))",
     wrong_type ("", 4, "32-bit integer", "1099511627776").c_str ()},
  });
}

TEST (Parser_primitives, Identifiers)
{
  Parser_run r;
  Current_parser current (r.parser);
  // An unbound name gives (), the same as one defined as the empty list, so a caller cannot tell
  // the two apart.
  check_rows ({
    {"(vo:parser-lookup 'unbound-here)", "()"},
    {"(vo:parser-define! 'my-value 12)", "#<unspecified>"},
    {"(vo:parser-lookup 'my-value)", "12"},
    {"(vo:parser-define! 'my-empty '())", "#<unspecified>"},
    {"(vo:parser-lookup 'my-empty)", "()"},
  });
  // The definition went into the lexer's own scope, where C++ code finds it as well.
  EXPECT_EQ (vo_scm_write_string (r.lexer ()->lookup_identifier ("my-value")),
             "12");
}

TEST (Parser_primitives, ErrorState)
{
  Parser_run r;
  Current_parser current (r.parser);
  check_rows ({{"(vo:parser-has-error?)", "#f"}, {"(vo:parser-has-error? p)", "#f"}});
  // The scanner's level alone counts.
  r.lexer ()->error_level_ = 1;
  check_rows ({{"(vo:parser-has-error?)", "#t"},
               {"(vo:parser-clear-error)", "#<unspecified>"},
               {"(vo:parser-has-error? p)", "#f"}});
  // Clearing resets the scanner's level too, not just that of the parser.
  EXPECT_EQ (r.lexer ()->error_level (), 0);
  {
    Log_capture log;
    EXPECT_EQ (run ("(vo:parser-error \"bad thing\")"), "#<unspecified>");
    EXPECT_EQ (log.text (), "error: bad thing\n");
  }
  // Without a location the error still counts against the current parser.
  EXPECT_EQ (r.parser->error_level_, 1);
  check_rows ({{"(vo:parser-has-error?)", "#t"},
               {"(vo:parser-clear-error p)", "#<unspecified>"},
               {"(vo:parser-has-error?)", "#f"}});
  // At a location of its own.
  Source_file *file = new Source_file ("where.vo", "c d e");
  r.sources.add (file);
  Input at;
  // Covers the "d" at offset 2. Columns are counted from 1, hence 1:3 in the message.
  at.set (file, file->c_str () + 2, file->c_str () + 3);
  scm_c_module_define (Vora::module, "at", at.smobbed_copy ());
  {
    Log_capture log;
    EXPECT_EQ (run ("(vo:parser-error \"located\" at)"), "#<unspecified>");
    // rfind with position 0 tests for a prefix; what follows the message is left open.
    EXPECT_EQ (log.text ().rfind ("where.vo:1:3: error: located", 0), 0u)
      << log.text ();
  }
  EXPECT_EQ (run ("(vo:parser-has-error?)"), "#t");
}

TEST (Parser_primitives, ScannerErrorsCount)
{
  Parser_run r;
  Current_parser current (r.parser);
  Log_capture log;
  // The backslash is escaped once for C++ and once for Scheme, so the parser reads \noSuchCommand.
  // The call returns normally, and the failure shows in the error state alone.
  EXPECT_EQ (run ("(vo:parser-parse-string p \"\\\\noSuchCommand\")"),
             "#<unspecified>");
  check_rows ({{"(vo:parser-has-error? p)", "#t"},
               {"(vo:parser-clear-error p)", "#<unspecified>"},
               {"(vo:parser-has-error? p)", "#f"}});
  EXPECT_NE (log.text ().find ("unknown escaped string: `\\noSuchCommand'"),
             std::string::npos)
    << log.text ();
}

TEST (Parser_primitives, ParserFields)
{
  Parser_run r;
  Current_parser current (r.parser);
  r.parser->output_basename_ = "song";
  r.parser->default_duration_ = Duration (3, 0);
  // The definition of copy has to come before the rows that use it, and the C++ lines below fetch
  // it by that name.
  check_rows ({
    {"(vo:parser-output-name)", "\"song\""},
    {"(eq? (vo:parser-lexer) (vo:parser-lexer p))", "#t"},
    {"(vo:vora-lexer? (vo:parser-lexer))", "#t"},
    {"(vo:source-files)", "()"},
    {"(define copy (vo:parser-clone))", "#<unspecified>"},
    {"(vo:vora-parser? copy)", "#t"},
    {"(eq? copy p)", "#f"},
    {"(vo:parser-output-name copy)", "\"song\""},
    {"(vo:parser-has-error? copy)", "#f"},
    {"(vo:vora-parser? (vo:parser-clone '() #f))", "#t"},
  });
  Vora_parser *copy = unsmob<Vora_parser> (eval_vora ("copy"));
  ASSERT_TRUE (copy);
  EXPECT_EQ (copy->default_duration_.duration_log (), 3);
  // A cleared parser keeps answering.
  Parser_run cleared;
  cleared.parser->clear ();
  scm_c_module_define (Vora::module, "cleared", cleared.parser->self_cell ());
  // The order matters: the parse on the cleared parser throws nothing but sets the error state, so
  // #f is expected before it and #t after.
  check_rows ({{"(vo:parser-lexer cleared)", "#f"},
               {"(vo:source-files cleared)", "()"},
               {"(vo:parser-has-error? cleared)", "#f"},
               {"(vo:parser-parse-string cleared \"c\")", "#<unspecified>"},
               {"(vo:parser-has-error? cleared)", "#t"}});
}

TEST (Parser_primitives, NoteNamesOnlyInNoteMode)
{
  Parser_run r;
  Current_parser current (r.parser);
  Vora_lexer *lexer = r.lexer ();
  SCM out;
  // A negative result means that the word is not known: no note names are set yet.
  EXPECT_LT (lexer->scan_word (out, scm_from_utf8_symbol ("c")), 0);
  // Called outside note mode, with neither lyrics nor chords active, this enters note mode with
  // the given names.
  run ("(vo:parser-set-note-names pitchnames)");
  EXPECT_TRUE (lexer->is_note_state ());
  EXPECT_EQ (lexer->scan_word (out, scm_from_utf8_symbol ("c")), NOTENAME_PITCH);
  for (int mode : {0, 1})
    {
      if (mode)
        lexer->push_chord_state (SCM_EOL);
      else
        lexer->push_lyric_state ();
      // In lyric mode (0) and chord mode (1) the call must leave the state as it was.
      int const state = lexer->get_state ();
      run ("(vo:parser-set-note-names '())");
      EXPECT_EQ (lexer->get_state (), state);
      lexer->pop_state ();
    }
  // Back in note mode, c is still a pitch, so the empty name list from the loop did not replace
  // the names.
  EXPECT_EQ (lexer->scan_word (out, scm_from_utf8_symbol ("c")), NOTENAME_PITCH);
}

TEST (Parser_primitives, ParseStringNeedsANewParser)
{
  Parser_run r;
  Current_parser current (r.parser);
  // An input that is already open makes the parser no longer new, and both procedures must then
  // refuse.
  r.lexer ()->new_input ("open.vo", "c d", &r.sources);
  struct Case
  {
    char const *code, *message;
  } const cases[] = {
    {"(vo:parser-parse-string p \"c\")",
     "vo:parser-parse-string is only valid with a new parser."
     "  Use vo:parser-include-string instead."},
    {"(vo:parse-string-expression p \"c\")",
     "vo:parse-string-expression is only valid with a new parser."
     "  Use vo:parser-include-string instead."},
  };
  for (Case const &c : cases)
    {
      // Reset so that the 1 checked below comes from this case and not from the one before.
      r.parser->error_level_ = 0;
      Log_capture log;
      EXPECT_EQ (run (c.code), "#<unspecified>");
      EXPECT_NE (log.text ().find (std::string ("error: ") + c.message),
                 std::string::npos)
        << log.text ();
      EXPECT_EQ (r.parser->error_level_, 1);
    }
}

TEST (Parser_primitives, ParseStringOnANewParser)
{
  {
    Parser_run r;
    Current_parser current (r.parser);
    Log_capture log;
    // Even an empty string is registered as a source. Each block here has its own run, so
    // vo:source-files lists just the text from that block.
    check_rows ({{"(vo:parser-parse-string p \"\")", "#<unspecified>"},
                 {"(vo:source-files p)", "(\"<string>\")"}});
  }
  {
    // A file name that is no string is "<string>".
    Parser_run r;
    Current_parser current (r.parser);
    Log_capture log;
    run ("(vo:parse-string-expression p \"\" 5 2.5)");
    EXPECT_EQ (run ("(vo:source-files p)"), "(\"<string>\")");
  }
  {
    Parser_run r;
    Current_parser current (r.parser);
    Log_capture log;
    run ("(vo:parse-string-expression p \"\" \"named.vo\")");
    EXPECT_EQ (run ("(vo:source-files p)"), "(\"named.vo\")");
  }
}

TEST (Parser_primitives, IncludeString)
{
  Parser_run r;
  Current_parser current (r.parser);
  EXPECT_TRUE (r.lexer ()->is_clean ());
  EXPECT_EQ (run ("(vo:parser-include-string \"c d\")"), "#<unspecified>");
  // The string is put on the input stack, ready to be scanned, but the call itself starts no
  // parse.
  EXPECT_EQ (r.lexer ()->input_depth (), 1u);
  EXPECT_EQ (run ("(vo:source-files)"), "(\"<included string>\")");
}

// vo:parse-file over files in a scratch directory on the search path.
class Parse_file : public ::testing::Test
{
protected:
  void SetUp () override
  {
    // The process id in the name keeps test processes that run at the same time apart.
    dir_ = std::filesystem::temp_directory_path ()
           / ("vo-parse-file-" + std::to_string (getpid ()));
    std::filesystem::create_directories (dir_);
    // Saved before the scratch directory is put in front, where its files are found ahead of
    // others with the same name.
    saved_path_ = global_path;
    saved_init_ = init_name_global;
    global_path.prepend (dir_.string ());
  }
  // Runs even when an ASSERT has ended the test early. output_name_global is not among the
  // restored globals, so a test that sets it must reset it.
  void TearDown () override
  {
    global_path = saved_path_;
    init_name_global = saved_init_;
    std::filesystem::remove_all (dir_);
  }
  void write (std::string const &name, std::string const &text)
  {
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a parse reads it.
    std::ofstream (dir_ / name) << text;
  }
  std::string path (std::string const &name) const
  {
    return (dir_ / name).string ();
  }

  std::filesystem::path dir_;
  File_path saved_path_;
  std::string saved_init_;
};

TEST_F (Parse_file, PrefersTheVoFileAndThrowsItsName)
{
  // Both files exist, so the path in the error tells which one "piece" was taken to mean.
  write ("piece.vo", "");
  write ("piece", "");
  // The init file records the output name, then fails with an unknown
  // command.
  write ("fail-init.vo",
         "$(begin (set! seen-output (vo:parser-output-name)) (values))\n"
         "\\noSuchCommand\n");
  // Must exist beforehand, since the init file changes it with set!, which fails on an unbound
  // variable.
  eval_vora ("(define seen-output #f)");
  init_name_global = "fail-init.vo";
  Log_capture log;
  EXPECT_EQ (run ("(vo:parse-file \"piece\")"),
             "error vo-file-failed: vo-file-failed (\"" + path ("piece.vo")
               + "\")");
  EXPECT_NE (log.text ().find ("Processing `" + path ("piece.vo") + "'"),
             std::string::npos)
    << log.text ();
  EXPECT_NE (log.text ().find ("unknown escaped string: `\\noSuchCommand'"),
             std::string::npos)
    << log.text ();
  // strip-output-dir drops the directory.
  EXPECT_EQ (run ("seen-output"), "\"piece\"");
}

// The init file that records the output base name in seen-output.
char const *const recording_init
  = "$(begin (set! seen-output (vo:parser-output-name)) (values))\n";

TEST_F (Parse_file, OutputNames)
{
  write ("piece.vo", "");
  write ("record-init.vo", recording_init);
  init_name_global = "record-init.vo";
  eval_vora ("(define seen-output #f)");
  // Needed later, because a parse with an output directory moves the whole process there.
  std::string const cwd = get_working_directory ();
  {
    // With gui, the directory stays.
    Log_capture log;
    run ("(vo:set-option 'gui #t)");
    run ("(vo:parse-file \"piece\")");
    // The option outlives the block, so it is switched off before the next one relies on the
    // default.
    run ("(vo:set-option 'gui #f)");
    EXPECT_EQ (run ("seen-output"), "\"" + path ("piece") + "\"");
  }
  {
    // An output name in another directory: that directory becomes the
    // working directory, the name the base name.
    output_name_global = path ("sub/result");
    // The directory has to exist before the parse, which changes into it; the next block shows the
    // failure.
    std::filesystem::create_directories (dir_ / "sub");
    Log_capture log;
    run ("(vo:parse-file \"piece\")");
    EXPECT_EQ (run ("seen-output"), "\"result\"");
    EXPECT_EQ (get_working_directory (), path ("sub"));
    EXPECT_NE (log.text ().find ("Changing working directory to: `"
                                 + path ("sub") + "'"),
               std::string::npos)
      << log.text ();
    // The old working directory goes to the front of the search path, so files named relative to
    // it can still be found.
    EXPECT_EQ (global_path.directories ().front (), cwd);
    // Goes back before the next block, which compares the directory with cwd, and before TearDown
    // deletes the one the process is in.
    ASSERT_EQ (chdir (cwd.c_str ()), 0);
  }
  {
    output_name_global = "/no-such-directory-here/result";
    Log_capture log;
    // A failed change of directory fails the file as well, and the process stays where it was.
    EXPECT_EQ (run ("(vo:parse-file \"piece\")"),
               "error vo-file-failed: vo-file-failed (\"" + path ("piece.vo")
                 + "\")");
    EXPECT_NE (log.text ().find ("error: unable to change directory to: "
                                 "`/no-such-directory-here'"),
               std::string::npos)
      << log.text ();
    EXPECT_EQ (get_working_directory (), cwd);
  }
  // Cleared for the tests that follow in this process.
  output_name_global = "";
}

TEST_F (Parse_file, AnInitFileWithoutErrorsSucceeds)
{
  write ("piece.vo", "");
  write ("quiet-init.vo", "");
  init_name_global = "quiet-init.vo";
  Log_capture log;
  EXPECT_EQ (run ("(vo:parse-file \"piece\")"), "#<unspecified>");
}

TEST_F (Parse_file, MissingFiles)
{
  write ("quiet-init.vo", "");
  init_name_global = "quiet-init.vo";
  {
    Log_capture log;
    // No path was found for the file, so the list of failed files holds an empty string and not
    // the name that was asked for.
    EXPECT_EQ (run ("(vo:parse-file \"no-such-piece\")"),
               "error vo-file-failed: vo-file-failed (\"\")");
    EXPECT_EQ (log.text (), "warning: cannot find file: `no-such-piece'\n");
  }
  write ("piece.vo", "");
  init_name_global = "no-such-init.vo";
  {
    Log_capture log;
    // Here the main file was found, so its full path is in the list although the init file is what
    // is missing.
    EXPECT_EQ (run ("(vo:parse-file \"piece\")"),
               "error vo-file-failed: vo-file-failed (\"" + path ("piece.vo")
                 + "\")");
    // The search path is read after the call and still has the scratch directory in front, so the
    // expected text is built from it.
    EXPECT_EQ (log.text (),
               "warning: cannot find init file: `no-such-init.vo'\n"
               "warning: (search path: `"
                 + global_path.to_string () + "')\n");
  }
}
} // namespace
