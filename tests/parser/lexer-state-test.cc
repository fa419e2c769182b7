/*
 * Checks the state that the lexer keeps between tokens: the keyword table, the scopes in which
 * identifiers are bound, the queued extra tokens, the modes and the error level. Each test makes
 * its own Lexer_run, whose destructor removes the scopes still open, so nothing bound here reaches
 * the next test. Scheme values are compared in written form, as plain strings.
 */
#include "lexer-run.hh"

#include "parser.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"
#include "warn.hh"

#include <gtest/gtest.h>

namespace
{
SCM
sym (char const *name)
{
  return scm_from_utf8_symbol (name);
}

TEST (LexerState, Keywords)
{
  struct
  {
    char const *name;
    int token;
  } const table[] = {
    {"accepts", 273},     {"addlyrics", 262},  {"alias", 274},
    {"alternative", 260}, {"book", 275},       {"bookpart", 276},
    {"change", 277},      {"chordmode", 278},  {"chords", 279},
    {"consists", 280},    {"context", 281},    {"default", 282},
    {"defaultchild", 283}, {"denies", 284},    {"description", 285},
    {"drummode", 286},    {"drums", 287},      {"etc", 288},
    {"figuremode", 289},  {"figures", 290},    {"header", 291},
    {"layout", 293},      {"lyricmode", 294},  {"lyrics", 295},
    {"lyricsto", 296},    {"markup", 297},     {"markuplist", 298},
    {"midi", 299},        {"name", 300},       {"new", 316},
    {"notemode", 301},    {"override", 302},   {"paper", 303},
    {"remove", 304},      {"repeat", 259},     {"rest", 305},
    {"revert", 306},      {"score", 307},      {"sequential", 309},
    {"set", 310},         {"simultaneous", 311}, {"tempo", 312},
    {"type", 313},        {"unset", 314},      {"with", 315},
  };
  // Stops the build when a row is dropped or added without this count being changed.
  static_assert (std::size (table) == 45);
  Lexer_run run;
  for (auto const &k : table)
    {
      // The lookup is static and takes a symbol without the backslash, while token_name gives the
      // backslash back: accepts is 273, and 273 prints as \accepts.
      EXPECT_EQ (Vora_lexer::lookup_keyword (sym (k.name)), k.token) << k.name;
      EXPECT_EQ (token_name (k.token), std::string ("\\") + k.name);
    }
  // A name outside the table gives -1. That includes version and score-lines, which exist as
  // commands but are not found by this lookup.
  for (char const *none : {"version-error", "score-lines", "version", "foo"})
    EXPECT_EQ (Vora_lexer::lookup_keyword (sym (none)), -1) << none;
}

TEST (LexerState, SetIdentifier)
{
  Lexer_run run;
  Vora_lexer *lexer = run.lexer;
  Log_capture log;

  // The name may be a string as well as a symbol. An unbound name is looked up as the undefined
  // value, not as #f.
  lexer->set_identifier (scm_from_utf8_string ("a"), scm_from_int (1));
  EXPECT_EQ (vo_scm_write_string (lexer->lookup_identifier ("a")), "1");
  EXPECT_TRUE (SCM_UNBNDP (lexer->lookup_identifier ("unbound")));

  // Using a keyword as a name only draws a warning; the binding is made all the same.
  lexer->set_identifier (sym ("score"), scm_from_int (2));
  EXPECT_EQ (log.text (), "warning: identifier name is a keyword: `score'\n");
  EXPECT_EQ (vo_scm_write_string (lexer->lookup_identifier ("score")), "2");

  // A number is neither a name nor a path, which is reported as a programming error.
  lexer->set_identifier (scm_from_int (3), scm_from_int (3));
  EXPECT_NE (log.text ().find ("programming error: identifier is not a symbol"),
             std::string::npos)
    << log.text ();

  // A path into the innermost scope's value, or a fresh alist.
  lexer->set_identifier (scm_list_3 (sym ("p"), sym ("x"), sym ("y")),
                         scm_from_int (1));
  EXPECT_EQ (vo_scm_write_string (lexer->lookup_identifier ("p")),
             "((x (y . 1)))");
  // The second path shares p and x with the first, so z is put in front of y in the same inner
  // alist and y keeps its value.
  lexer->set_identifier (scm_list_3 (sym ("p"), sym ("x"), sym ("z")),
                         scm_from_int (2));
  EXPECT_EQ (vo_scm_write_string (lexer->lookup_identifier ("p")),
             "((x (z . 2) (y . 1)))");

  // Taken before the new scope is added, to check at the end that removing the scope makes this
  // module current again.
  SCM const outer = scm_current_module ();
  lexer->add_scope (scm_call_0 (scm_c_public_ref ("guile", "make-module")));
  // A path starts from the value in the innermost scope only. The outer p is not copied, so p is
  // ((w . 3)) here, and the outer one is unchanged once the scope is gone. A plain lookup does go
  // outwards, which is how score is still found.
  lexer->set_identifier (scm_list_2 (sym ("p"), sym ("w")), scm_from_int (3));
  EXPECT_EQ (vo_scm_write_string (lexer->lookup_identifier ("p")), "((w . 3))");
  lexer->set_identifier (sym ("a"), scm_from_int (10));
  EXPECT_EQ (vo_scm_write_string (lexer->lookup_identifier ("a")), "10");
  EXPECT_EQ (vo_scm_write_string (lexer->lookup_identifier ("score")), "2");
  lexer->remove_scope ();
  EXPECT_EQ (vo_scm_write_string (lexer->lookup_identifier ("a")), "1");
  EXPECT_EQ (vo_scm_write_string (lexer->lookup_identifier ("p")),
             "((x (z . 2) (y . 1)))");
  EXPECT_TRUE (scm_is_eq (scm_current_module (), outer));
}

// The expander resolves the module of every global name it meets by the
// module's name; Guile searches the load path for a module without a
// public interface, every time.  The init file's forms run in the first
// scope.
TEST (LexerState, ScopesHavePublicInterfaces)
{
  Lexer_run run;
  // The front of the stack is the innermost scope; in a new lexer that is the first scope, already
  // set as the current module.
  SCM const first = scm_car (run.lexer->scope_stack_);
  EXPECT_TRUE (scm_is_eq (scm_current_module (), first));
  EXPECT_TRUE (SCM_MODULEP (Guile_user::module_public_interface (first)));
}

TEST (LexerState, ExtraTokensComeFirstLastInFirstOut)
{
  Lexer_run run ("x");
  // The text "x" is already open, but the queued tokens go first, the newest before the older.
  // Only then is the text scanned.
  run.lexer->push_extra_token (Input (), STRING, scm_from_int (1));
  run.lexer->push_extra_token (Input (), SCM_IDENTIFIER, scm_from_int (2));
  EXPECT_EQ (run.next (), SCM_IDENTIFIER);
  EXPECT_EQ (run.next (), STRING);
  EXPECT_EQ (run.next (), SYMBOL);
  EXPECT_EQ (run.next (), 0);
}

TEST (LexerState, ModeStackNeverEmpties)
{
  Lexer_run run;
  Log_capture log;
  // Removing modes beyond the last one is reported as a programming error, and the state stays 0
  // instead of becoming invalid.
  run.lexer->pop_state ();
  EXPECT_EQ (run.lexer->get_state (), 0);
  run.lexer->pop_state ();
  EXPECT_EQ (run.lexer->get_state (), 0);
  EXPECT_NE (log.text ().find ("programming error"), std::string::npos);
}

TEST (LexerState, ErrorWithoutInput)
{
  Lexer_run run;
  Log_capture log;
  // No input is open, as Lexer_run got no text, so the message has no file name or position. The
  // error level still rises.
  run.lexer->LexerError ("no init file");
  EXPECT_EQ (log.text (), "error: no init file\n");
  EXPECT_EQ (run.lexer->error_level (), 1);
}
} // namespace

namespace
{
TEST (LexerState, SchemeValue)
{
  Lexer_run run;
  SCM const is_lexer
    = scm_c_eval_string_in_module ("vo:vora-lexer?", Vora::module);
  EXPECT_TRUE (scm_is_true (scm_call_1 (is_lexer, run.lexer->self_cell ())));
  EXPECT_TRUE (scm_is_false (scm_call_1 (is_lexer, scm_from_int (1))));
  std::string const printed = vo_scm_write_string (run.lexer->self_cell ());
  // Only the two ends of the printed form are compared, because the printed module between them
  // varies. The first 22 characters reach to the end of the word "module".
  EXPECT_EQ (printed.substr (0, 22), "#<Vora_lexer (#<module");
  EXPECT_EQ (printed.substr (printed.size () - 3), ") >");
}
} // namespace
