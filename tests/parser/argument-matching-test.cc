/*
 * Checks how one argument is matched against a Scheme predicate: the check that collects arguments
 * and marks a failure, the copy that gives music its place of use, and the conversions from
 * strings and symbols that are tried for a predicate. Most results are compared in their printed
 * form, where #<undefined> means that no variant fits. Tests that use symbol-list? or
 * counting-number? must evaluate the predicates text first.
 */
#include "parser-run.hh"

#include "argument-matching.hh"
#include "context-mod.hh"
#include "warn.hh"

#include <gtest/gtest.h>

namespace Vora
{
extern Scm_variable f_parser;
} // namespace Vora

namespace
{
// Binds %parser as a running grammar does.
struct Current_parser
{
  explicit Current_parser (Vora_parser *parser)
  {
    scm_fluid_set_x (Vora::f_parser, parser->self_cell ());
  }
  // This puts back #f and not the earlier value, so a nested one would leave the outer one without
  // its parser.
  ~Current_parser () { scm_fluid_set_x (Vora::f_parser, SCM_BOOL_F); }
};

// counting-number? records each call, which lets a test prove that the predicate was not asked.
// Evaluating this text again sets the count back to 0.
char const *const predicates = R"(
(define (symbol-list? x) (and (pair? x) (list? x) (and-map symbol? x)))
(define pred-calls 0)
(define (counting-number? x) (set! pred-calls (1+ pred-calls)) (number? x))
)";

TEST (Argument_matching, CheckSchemeArgMarksTheFailedCall)
{
  eval_vora (predicates);
  Parser_run run;
  // Declared after run and so destroyed before it: the fluid lets go of the parser while run still
  // exists.
  Current_parser current (run.parser);
  SCM const number_p = eval_vora ("number?");
  Log_capture log;
  SCM args = check_scheme_arg (run.parser, Input (), scm_from_int (1), SCM_EOL,
                               number_p);
  EXPECT_EQ (vo_scm_write_string (args), "(1)");
  EXPECT_EQ (log.text (), "");

  args = check_scheme_arg (run.parser, Input (), vo_string2scm ("x"), args,
                           number_p);
  // New arguments go to the front, and a failure replaces the closing () with #f, so the list is
  // improper from then on. The position is the number of pairs already there plus one: only 1 came
  // before "x", which makes it argument 2.
  EXPECT_EQ (vo_scm_write_string (args), "(\"x\" 1 . #f)");
  EXPECT_EQ (log.text (),
             "error: wrong type for argument 2.  Expecting number, found \"x\"\n");
  EXPECT_EQ (run.parser->error_level_, 1);

  // A later failure reports its own position; the mark stays.
  args = check_scheme_arg (run.parser, Input (), scm_from_int (3), args,
                           number_p);
  EXPECT_EQ (vo_scm_write_string (args), "(3 \"x\" 1 . #f)");
  args = check_scheme_arg (run.parser, Input (), scm_from_utf8_symbol ("y"),
                           args, number_p);
  // Three pairs were collected before y, hence argument 4 in the message, although the list
  // already ended in #f.
  EXPECT_EQ (vo_scm_write_string (args), "(y 3 \"x\" 1 . #f)");
  EXPECT_NE (log.text ().find ("argument 4.  Expecting number, found y\n"),
             std::string::npos)
    << log.text ();
}

TEST (Argument_matching, CheckSchemeArgWithAnUndefinedArgument)
{
  eval_vora (predicates);
  Parser_run run;
  Log_capture log;
  SCM const args
    = check_scheme_arg (run.parser, Input (), SCM_UNDEFINED, SCM_EOL,
                        eval_vora ("counting-number?"),
                        scm_from_utf8_symbol ("shown"));
  // An undefined argument fails without a call of the predicate, and the symbol passed last stands
  // in for it in both the list and the message.
  EXPECT_EQ (vo_scm_write_string (args), "(shown . #f)");
  EXPECT_EQ (vo_scm_write_string (eval_vora ("pred-calls")), "0");
  EXPECT_NE (log.text ().find ("argument 1"), std::string::npos) << log.text ();
  EXPECT_NE (log.text ().find ("shown"), std::string::npos) << log.text ();
}

TEST (Argument_matching, AFailingPredicateIsAnError)
{
  Parser_run run;
  Log_capture log;
  // Taking car of 1 raises a Scheme error. It counts as a failed match and does not escape from
  // the call.
  SCM const args = check_scheme_arg (run.parser, Input (), scm_from_int (1),
                                     SCM_EOL, eval_vora ("car"));
  EXPECT_EQ (vo_scm_write_string (args), "(1 . #f)");
  EXPECT_EQ (run.parser->error_level_, 1);
}

TEST (Argument_matching, LocOnCopy)
{
  Parser_run run;
  Source_file *file = new Source_file ("use.vo", "\\m");
  run.sources.add (file);
  Input where;
  where.set (file, file->c_str (), file->c_str () + 2);

  for (char const *code : {"1", "#t", "\"text\"", "'sym", "'(1 2)"})
    {
      // Plain values have no place to store, so the very same object must come back, not an equal
      // one.
      SCM const v = eval_vora (code);
      EXPECT_TRUE (scm_is_eq (loc_on_copy (run.parser, where, v), v)) << code;
    }

  SCM const music = eval_vora ("(make-music 'NoteEvent)");
  SCM const copy = loc_on_copy (run.parser, where, music);
  ASSERT_TRUE (unsmob<Music> (copy));
  EXPECT_FALSE (scm_is_eq (copy, music));
  EXPECT_EQ (unsmob<Music> (copy)->origin ()->get_source_file (), file);
  // The original must not gain the place of use. Its origin may be null, so that is tested before
  // the file is asked for.
  EXPECT_FALSE (unsmob<Music> (music)->origin ()
                && unsmob<Music> (music)->origin ()->get_source_file ());

  SCM const mod = Context_mod ().smobbed_copy ();
  SCM const mod_copy = loc_on_copy (run.parser, where, mod);
  EXPECT_TRUE (unsmob<Context_mod> (mod_copy));
  EXPECT_FALSE (scm_is_eq (mod_copy, mod));
}

TEST (Argument_matching, TryStringVariants)
{
  eval_vora (predicates);
  struct Case
  {
    // A string may become a symbol or a list of one symbol, and a symbol a list, but a symbol
    // never becomes a string here and a number is not converted at all.
    char const *pred, *value, *result;
  } const cases[] = {
    {"symbol-list?", "\"Staff\"", "(Staff)"},
    {"symbol?", "\"Staff\"", "Staff"},
    {"string?", "\"Staff\"", "\"Staff\""},
    {"symbol-list?", "'Staff", "(Staff)"},
    {"string?", "'Staff", "#<undefined>"},
    {"string?", "5", "#<undefined>"},
    {"symbol?", "5", "#<undefined>"},
    {"number?", "\"5\"", "#<undefined>"},
  };
  for (Case const &c : cases)
    EXPECT_EQ (vo_scm_write_string (
                 try_string_variants (eval_vora (c.pred), eval_vora (c.value))),
               c.result)
      << c.pred << " " << c.value;
}

TEST (Argument_matching, IsRegularIdentifier)
{
  struct Case
  {
    char const *text;
    // The expected answers for one word alone and for several joined by dots or commas. A word is
    // made of letters with single - or _ between them, so "a--b", "a-" and "a1" fail both ways,
    // while "a.b" passes only as multiple.
    bool single, multiple;
  } const cases[] = {
    {"Staff", true, true},        {"a-b_c", true, true},
    {"a--b", false, false},       {"-a", false, false},
    {"a-", false, false},         {"a1", false, false},
    {"a.b", false, true},         {"a,b.c", false, true},
    {"a.", false, false},         {"a.-b", false, false},
    {"", false, false},           {"a b", false, false},
    {"\xc3\xa9t\xc3\xa9", true, true},
  };
  for (Case const &c : cases)
    {
      SCM const s = vo_string2scm (c.text);
      EXPECT_EQ (is_regular_identifier (s, false), c.single) << c.text;
      EXPECT_EQ (is_regular_identifier (s, true), c.multiple) << c.text;
    }
  // A symbol is refused even where its text would pass as a string.
  EXPECT_FALSE (is_regular_identifier (scm_from_utf8_symbol ("a"), true));
}

TEST (Argument_matching, TryWordVariants)
{
  eval_vora (predicates);
  struct Case
  {
    // Strings are split at dots and commas, so "a.b,c" gives three symbols, and one that is not a
    // regular identifier gives none. Unlike in try_string_variants, a lone symbol is not wrapped
    // into a list.
    char const *pred, *value, *result;
  } const cases[] = {
    {"symbol-list?", "\"Staff.NoteHead\"", "(Staff NoteHead)"},
    {"symbol-list?", "\"a.b,c\"", "(a b c)"},
    {"symbol?", "\"NoteHead\"", "NoteHead"},
    {"symbol-list?", "\"NoteHead\"", "(NoteHead)"},
    {"symbol?", "\"Staff.NoteHead\"", "#<undefined>"},
    {"string?", "\"Staff.NoteHead\"", "\"Staff.NoteHead\""},
    {"symbol?", "\"a1\"", "#<undefined>"},
    {"symbol?", "'a", "a"},
    {"symbol-list?", "'a", "#<undefined>"},
  };
  for (Case const &c : cases)
    EXPECT_EQ (vo_scm_write_string (
                 try_word_variants (eval_vora (c.pred), eval_vora (c.value))),
               c.result)
      << c.pred << " " << c.value;
}
} // namespace
