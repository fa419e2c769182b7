/*
 * Checks how Scheme embedded in input text is read, evaluated and reported. Some tests call
 * parse_embedded_scheme and evaluate_embedded_scheme directly on a Lexer_run, others let the lexer
 * reach the expression through next, or dump all tokens and search the dump for messages. The
 * tests share process-wide state: the bindings in Vora::module, parse_protect_global,
 * be_safe_global and the cached safe module. A test that changes one of the flags or the module
 * maker has to put it back, or later tests run under other rules.
 */
#include "lexer-run.hh"
#include "token-dump.hh"

#include "global-vars.hh"
#include "parse-scm.hh"
#include "parser.hh"
#include "program-option.hh"
#include "source-file.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"
#include "warn.hh"

#include <gtest/gtest.h>

namespace
{
// Definitions and assignments made here stay in Vora::module, so a later call sees them;
// OneSafeModulePerRequest relies on that.
SCM
eval (char const *code)
{
  return scm_c_eval_string_in_module (code, Vora::module);
}

// The datum read from the start of the main text, and the bytes taken.
std::pair<std::string, long>
read_at_start (Lexer_run &run)
{
  // The source is the one the lexer reads now, so after new_input it is the new text. The start is
  // an empty span at its first byte, and end comes back spanning the form.
  Source_file *file = run.lexer->get_source_file ();
  Input start;
  start.set (file, file->c_str (), file->c_str ());
  Input end;
  SCM const form = parse_embedded_scheme (start, false, run.lexer, &end);
  return {SCM_UNBNDP (form) ? "undefined" : vo_scm_write_string (form),
          end.end () - end.start ()};
}

TEST (EmbeddedScheme, Reading)
{
  struct
  {
    char const *text;
    char const *form;
    // Counts a prefix and line breaks inside the form but not what follows it: "@(a b)" takes 6
    // bytes, "abc " takes 3.
    long length;
  } const cases[] = {
    {"abc ", "abc", 3},
    {"@(a b)", "(apply values (a b))", 6},
    {"(a\n b) c", "(a b)", 6},
    {"[a b]", "(a b)", 5},
  };
  for (auto const &c : cases)
    {
      Lexer_run run (c.text);
      EXPECT_EQ (read_at_start (run), std::pair (std::string (c.form), c.length))
        << c.text;
    }

  Lexer_run run ("  ");
  Log_capture log;
  // Both blanks are skipped, so reading starts at the terminating null, where no datum can follow.
  run.lexer->skip_chars (2);
  Source_file *file = run.lexer->get_source_file ();
  Input start;
  start.set (file, file->c_str () + 2, file->c_str () + 2);
  Input end;
  EXPECT_TRUE (SCM_UNBNDP (parse_embedded_scheme (start, false, run.lexer, &end)));
  EXPECT_NE (log.text ().find ("error: Scheme expression expected"),
             std::string::npos);
}

TEST (EmbeddedScheme, TheReaderKnowsWhereItReads)
{
  Lexer_run run ("x\n  #(a\n b)");
  EXPECT_EQ (run.next (), SYMBOL);
  EXPECT_EQ (run.next (), SCM_TOKEN);
  EXPECT_EQ (vo_scm_write_string (scm_source_properties (run.value)),
             "((filename . \"data:main.vo\") (line . 1) (column . 2))");
  // The whole list is skipped.
  EXPECT_EQ (run.next (), 0);
  EXPECT_EQ (run.location.line_number (), 3);
}

TEST (EmbeddedScheme, ClosuresApplyInTheMainInputOnly)
{
  Lexer_run run ("(a)");
  SCM const closure = eval ("(lambda () 1)");
  // The key is an offset into the main text. Key 0 matches the form at its first byte, so the
  // closure stands in for what was written, wrapped in a list as a call without arguments.
  run.lexer->closures_ = scm_acons (scm_from_int (0), closure, SCM_EOL);
  auto const [form, length] = read_at_start (run);
  EXPECT_EQ (form, "(" + vo_scm_write_string (closure) + ")");
  EXPECT_EQ (length, 3);

  Lexer_run nested ("x");
  nested.lexer->closures_ = run.lexer->closures_;
  // The included text also starts at offset 0, so a lookup by offset alone would wrongly find the
  // closure.
  nested.lexer->new_input ("data:inc.vo", "(a)", &nested.sources);
  EXPECT_EQ (read_at_start (nested).first, "(a)");
}

TEST (EmbeddedScheme, ErrorsAreCaughtAndLocated)
{
  struct
  {
    char const *input;
    char const *message;
  } const cases[] = {
    {"#(a b", "unexpected end of input while searching for: )"},
    {"$(car '())", "Wrong type (expecting pair): ()"},
    {"$(exit 3)", "quit (3)"},
    {"$(let f ((n 0)) (+ 1 (f (+ n 1))))", "Stack overflow"},
  };
  for (auto const &c : cases)
    {
      Token_dump_request r;
      r.condition = "initial";
      r.sources = {{"data:main.vo", c.input}};
      std::string const d = token_dump (r);
      EXPECT_EQ (token_dump_error_level (), 1) << c.input;
      std::string const located
        = "data:main.vo:1:2: error: GUILE signaled an error for the "
          "expression beginning here\n";
      // Searching again from at + 1 shows that the report comes once. If it is absent, npos + 1
      // wraps to 0 and the second search finds nothing either, so just the first expectation
      // fails.
      size_t const at = d.find (located);
      EXPECT_NE (at, std::string::npos) << d;
      EXPECT_EQ (d.find (located, at + 1), std::string::npos) << d;
      size_t const msg = d.find (c.message);
      EXPECT_NE (msg, std::string::npos) << d;
      EXPECT_EQ (d.find (c.message, msg + 1), std::string::npos) << d;
    }
}

TEST (EmbeddedScheme, EachEvaluationGetsANewLocation)
{
  Lexer_run run ("x");
  run.next ();
  // The quote keeps the call as data, so it is evaluated afresh by each of the two calls below.
  SCM const form = eval ("'(fluid-ref %location)");
  SCM const a = evaluate_embedded_scheme (form, run.location, false, run.lexer);
  SCM const b = evaluate_embedded_scheme (form, run.location, false, run.lexer);
  ASSERT_TRUE (unsmob<Input> (a) && unsmob<Input> (b));
  EXPECT_FALSE (scm_is_eq (a, b));
  EXPECT_EQ (unsmob<Input> (a)->start (), run.location.start ());
  EXPECT_EQ (unsmob<Input> (b)->end (), run.location.end ());
}

TEST (EmbeddedScheme, ThrowsThatPassThrough)
{
  Lexer_run run ("$(car '()) $(throw 'vo-fatal)");
  // Returns the key of whatever is thrown out of the next token. The callbacks capture nothing
  // because scm_internal_catch takes plain function pointers; the run travels through the void
  // pointer.
  auto caught = [&run] {
    SCM const r = scm_internal_catch (
      SCM_BOOL_T,
      [] (void *lexer) -> SCM {
        return scm_from_int (static_cast<Lexer_run *> (lexer)->next ());
      },
      &run, [] (void *, SCM key, SCM) { return key; }, nullptr);
    return vo_scm_write_string (r);
  };
  // Unprotected, even an ordinary error leaves the lexer. The second call goes on to the next
  // expression, where vo-fatal passes although protection is on.
  parse_protect_global = false;
  EXPECT_EQ (caught (), "wrong-type-arg");
  parse_protect_global = true;
  EXPECT_EQ (caught (), "vo-fatal");
}

TEST (EmbeddedScheme, OneSafeModulePerRequest)
{
  // Wraps the module maker in a counter, so safe-made tells how many safe modules were built.
  eval ("(define safe-made 0)"
        "(define saved-maker make-safe-vorantel-module)"
        "(set! make-safe-vorantel-module"
        "  (lambda () (set! safe-made (+ safe-made 1)) (saved-maker)))");
  Lexer_run run ("x");
  run.next ();
  // Drops a module cached by an earlier test, which would leave the count at 0.
  reset_safe_module ();
  for (int i = 0; i < 2; i++)
    EXPECT_EQ (vo_scm_write_string (evaluate_embedded_scheme (
                 eval ("''a"), run.location, true, run.lexer)),
               "a");
  EXPECT_EQ (vo_scm_write_string (eval ("safe-made")), "1");
  reset_safe_module ();
  evaluate_embedded_scheme (eval ("1"), run.location, true, run.lexer);
  EXPECT_EQ (vo_scm_write_string (eval ("safe-made")), "2");
  eval ("(set! make-safe-vorantel-module saved-maker)");

  // Code of the main input and of what it includes runs in it under the
  // safe option, that of the init file does not.
  be_safe_global = true;
  Token_dump_request r;
  r.condition = "initial";
  // Three getenv calls run, but just the one in the main input may fail, hence a single message
  // below.
  r.init = "$(getenv \"HOME\") \\maininput $(getenv \"HOME\")";
  r.sources = {{"data:main.vo", "$(getenv \"HOME\")"}};
  std::string const d = token_dump (r);
  be_safe_global = false;
  size_t const at = d.find ("Unbound variable: getenv");
  EXPECT_NE (at, std::string::npos) << d;
  EXPECT_EQ (d.find ("Unbound variable: getenv", at + 1), std::string::npos) << d;

  Lexer_run lexer ("x");
  be_safe_global = true;
  // The option is on just while this input is opened, which alone must not make its locations
  // safe.
  lexer.lexer->new_input ("data:string", "y", &lexer.sources);
  be_safe_global = false;
  lexer.next ();
  EXPECT_FALSE (lexer.lexer->is_safe_location (lexer.location));
}
} // namespace
