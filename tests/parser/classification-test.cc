/*
 * Checks which token the lexer makes of a word and which value comes with it, for keywords,
 * identifiers, functions, pitches, chord modifiers and markup commands. A test either steps
 * through a Lexer_run, whose value and location describe the token last read, or compares a whole
 * token dump as text. Functions and markup commands also queue marks for their parameters, which
 * come out as tokens right behind them. Scheme definitions go into the shared Vora module and
 * outlive the test that makes them, so a replaced procedure has to be put back.
 */
#include "lexer-run.hh"
#include "token-dump.hh"

#include "input.hh"
#include "music-function.hh"
#include "music.hh"
#include "parser.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"
#include "warn.hh"

#include <gtest/gtest.h>

namespace
{
SCM
eval (char const *code)
{
  return scm_c_eval_string_in_module (code, Vora::module);
}

std::string
dump (char const *condition, char const *text, char const *pitches = "'()")
{
  Token_dump_request r;
  r.condition = condition;
  // This is Scheme text for the pitch table, not a table itself.
  r.pitches = pitches;
  r.sources = {{"data:main.vo", text}};
  return token_dump (r);
}

TEST (Classification, KeywordsWinOverIdentifiers)
{
  Lexer_run run ("\\score \\foo");
  Log_capture log;
  // The name is stored as an identifier, yet \score still reads as the keyword; \foo shows that
  // identifiers set this way are otherwise found.
  run.lexer->set_identifier (scm_from_utf8_symbol ("score"), scm_from_int (1));
  run.lexer->set_identifier (scm_from_utf8_symbol ("foo"), scm_from_int (1));
  EXPECT_EQ (run.next (), SCORE);
  EXPECT_EQ (run.next (), NUMBER_IDENTIFIER);
}

TEST (Classification, IdentifierValues)
{
  Lexer_run run ("\\m\n  \\m \\e \\n \\s \\l \\p \\d");
  SCM const music = eval ("(make-music 'NoteEvent)");
  SCM const event = eval ("(make-music 'ArticulationEvent)");
  Vora_lexer *lexer = run.lexer;
  auto set = [lexer] (char const *name, SCM value) {
    lexer->set_identifier (scm_from_utf8_symbol (name), value);
  };
  set ("m", music);
  set ("e", event);
  set ("n", eval ("1/3"));
  set ("s", eval ("\"text\""));
  set ("l", eval ("'((a . 1))"));
  set ("p", eval ("(vo:make-pitch 0 2)"));
  set ("d", eval ("(vo:make-duration 2)"));

  // Every use gets a copy, and the stored music the place of the use.
  for (int line : {1, 2})
    {
      EXPECT_EQ (run.next (), MUSIC_IDENTIFIER);
      EXPECT_FALSE (scm_is_eq (run.value, music));
      EXPECT_TRUE (unsmob<Music> (run.value));
      // The origin is read from the stored music, not from the copy, and before the next token,
      // since the next use overwrites it.
      Input const *origin = unsmob<Music> (music)->origin ();
      EXPECT_EQ (origin->line_number (), line);
    }
  EXPECT_EQ (run.next (), EVENT_IDENTIFIER);
  EXPECT_EQ (run.next (), NUMBER_IDENTIFIER);
  EXPECT_EQ (vo_scm_write_string (run.value), "1/3");
  // The string arrives as a general SCM_IDENTIFIER, while the alist behind it has a token of its
  // own.
  EXPECT_EQ (run.next (), SCM_IDENTIFIER);
  EXPECT_EQ (run.next (), LOOKUP_IDENTIFIER);
  EXPECT_EQ (run.next (), PITCH_IDENTIFIER);
  EXPECT_EQ (run.next (), DURATION_IDENTIFIER);
}

TEST (Classification, MusicFunctionsQueueTheirMarks)
{
  Lexer_run run ("\\f \\g \\h");
  // The first entry is the predicate of the result and selects the function token; the others
  // describe parameters. A pair adds a default to its predicate, and an undefined default stands
  // for none.
  SCM const signature = scm_list_5 (
    eval ("vo:music?"), eval ("number?"),
    scm_cons (eval ("string?"), scm_from_utf8_string ("dflt")),
    scm_cons (eval ("symbol?"), SCM_UNDEFINED), eval ("list?"));
  SCM const proc = eval ("(lambda args 0)");
  run.lexer->set_identifier (scm_from_utf8_symbol ("f"),
                             Music_function::make (signature, proc));
  run.lexer->set_identifier (
    scm_from_utf8_symbol ("g"),
    Music_function::make (scm_list_2 (scm_list_1 (eval ("vo:event?")), eval ("1")),
                          proc));
  run.lexer->set_identifier (
    scm_from_utf8_symbol ("h"),
    Music_function::make (scm_list_1 (eval ("1")), proc));

  EXPECT_EQ (run.next (), MUSIC_FUNCTION);
  struct
  {
    int token;
    // Marks come out last parameter first, so list? leads and number? is the final predicate. The
    // default "dflt" comes just ahead of its string?, whereas symbol? has no EXPECT_OPTIONAL
    // because its default is undefined.
    char const *value;
  } const marks[] = {
    {EXPECT_SCM, "#<procedure list? (_)>"},
    {EXPECT_SCM, "#<procedure symbol? (_)>"},
    {EXPECT_OPTIONAL, "\"dflt\""},
    {EXPECT_SCM, "#<procedure string? (_)>"},
    {EXPECT_SCM, "#<procedure number? (_)>"},
    {EXPECT_NO_MORE_ARGS, "#<unspecified>"},
  };
  for (auto const &m : marks)
    {
      EXPECT_EQ (run.next (), m.token);
      EXPECT_EQ (vo_scm_write_string (run.value), m.value);
    }

  Log_capture log;
  EXPECT_EQ (run.next (), EVENT_FUNCTION);
  EXPECT_EQ (run.next (), EXPECT_NO_MORE_ARGS);
  // Compared before \h is read, so the log holds only the complaint about \g. The parameter 1 is
  // no predicate and is dropped, leaving just the end mark.
  EXPECT_EQ (log.text (), "programming error: Function parameter without "
                          "type-checking predicate\ncontinuing, cross fingers\n");
  EXPECT_EQ (run.next (), SCM_FUNCTION);
  EXPECT_EQ (run.next (), EXPECT_NO_MORE_ARGS);
  // In \h the 1 stands in the place of the result predicate, so the function falls back to
  // SCM_FUNCTION.
  EXPECT_NE (log.text ().find ("Bad syntax function predicate"), std::string::npos);
}

TEST (Classification, Dumps)
{
  struct
  {
    char const *condition;
    char const *input;
    char const *pitches;
    // Messages and tokens share one text in the order they arise. In the first case $(values 1 2
    // 3) yields three tokens, all placed at the dollar sign, while no values and an unspecified
    // value yield none; x keeps its own column, 39.
    char const *dump;
  } const cases[] = {
    {"initial", "$(values 1 2 3) $(values) $(if #f #f) x", "'()",
     "271 NUMBER_IDENTIFIER 1 1:1-1:2\n"
     "271 NUMBER_IDENTIFIER 2 1:1-1:2\n"
     "271 NUMBER_IDENTIFIER 3 1:1-1:2\n"
     "365 SYMBOL \"x\" 1:39-1:40\n"
     "0 end of input 1:40-1:40\n"},
    {"initial", "\\foo ~", "'()",
     "data:main.vo:1:1: error: unknown escaped string: `\\foo'\n"
     "\n"
     "\\foo ~\n"
     "362 STRING \"foo\" 1:1-1:5\n"
     "data:main.vo:1:6: error: undefined character or shorthand: ~\n"
     "\\foo \n"
     "     ~\n"
     "362 STRING \"~\" 1:6-1:7\n"
     "0 end of input 1:7-1:7\n"},
    {"note", "bd c", "drumPitchNames",
     "344 DRUM_PITCH bassdrum 1:1-1:3\n"
     "365 SYMBOL \"c\" 1:4-1:5\n"
     "0 end of input 1:5-1:5\n"},
    {"initial", "c bd", "pitchnames",
     "365 SYMBOL \"c\" 1:1-1:2\n"
     "365 SYMBOL \"bd\" 1:3-1:5\n"
     "0 end of input 1:5-1:5\n"},
    {"initial", "\xC0\x80 \xE1\x41", "'()",
     "data:main.vo:1:1: warning: non-UTF-8 input\n"
     "\n"
     "\xC0\x80 \xE1\x41\n"
     "data:main.vo:1:2: warning: non-UTF-8 input\n"
     "\xC0\n"
     " \x80 \xE1\x41\n"
     "365 SYMBOL \"??\" 1:1-1:2\n"
     "data:main.vo:1:3: warning: non-UTF-8 input\n"
     "\xC0\x80 \n"
     "  \xE1\x41\n"
     "365 SYMBOL \"?A\" 1:3-1:5\n"
     "0 end of input 1:5-1:5\n"},
  };
  // The pitch table matters only in the matching mode: bd is a drum pitch in note mode but a plain
  // symbol in initial mode. Bytes that are not UTF-8 turn into question marks, and the valid A
  // after one survives.
  for (auto const &c : cases)
    EXPECT_EQ (dump (c.condition, c.input, c.pitches), c.dump) << c.input;
}

TEST (Classification, ChordModifiers)
{
  Lexer_run run ("c m x");
  run.lexer->push_chord_state (eval ("pitchnames"));
  // The modifier is entered by hand, so the 5 seen below can only come from this table. The word x
  // is in neither table and stays a symbol.
  scm_hashq_set_x (run.lexer->chord_modifier_table_, scm_from_utf8_symbol ("m"),
                   scm_from_int (5));
  EXPECT_EQ (run.next (), TONICNAME_PITCH);
  EXPECT_EQ (run.next (), CHORD_MODIFIER);
  EXPECT_EQ (vo_scm_write_string (run.value), "5");
  EXPECT_EQ (run.next (), SYMBOL);
}
} // namespace

namespace
{
TEST (Classification, MarkupCommands)
{
  // The lookup is replaced by one that knows only "bold". Its signature starts with markup-list?,
  // while the one stored on the procedure starts with markup?, so the marks tell which of the two
  // was used.
  eval ("(define saved-lookup lookup-markup-command)"
        "(define (stand-in-bold-markup . args) 0)"
        "(set-object-property! stand-in-bold-markup 'markup-signature (list markup? number?))"
        "(set! lookup-markup-command"
        "  (lambda (name) (and (string=? name \"bold\")"
        "                      (cons stand-in-bold-markup (list markup-list? number?)))))");
  Lexer_run run ("\\bold $stand-in-bold-markup \\new \\oops");
  run.lexer->push_markup_state ();
  Log_capture log;
  // Again the last parameter comes first: EXPECT_SCM for number?, then the markup mark. \bold
  // takes the signature from the lookup and the $ form the one on the procedure. \new remains a
  // keyword in markup mode, and the unknown \oops becomes a string.
  int const expected[] = {
    MARKUP_FUNCTION, EXPECT_SCM, EXPECT_MARKUP_LIST, EXPECT_NO_MORE_ARGS,
    MARKUP_FUNCTION, EXPECT_SCM, EXPECT_MARKUP, EXPECT_NO_MORE_ARGS,
    NEWCONTEXT, STRING, 0,
  };
  for (int token : expected)
    EXPECT_EQ (run.next (), token);
  eval ("(set! lookup-markup-command saved-lookup)");
  EXPECT_NE (log.text ().find ("unknown escaped string: `\\oops'"),
             std::string::npos);

  // A failing lookup is located and answers no command.
  eval ("(set! lookup-markup-command (lambda (name) (car name)))");
  // Here car is applied to the string "bold" and raises an error, so the word ends up as a plain
  // string.
  Lexer_run failing ("\\bold");
  failing.lexer->push_markup_state ();
  EXPECT_EQ (failing.next (), STRING);
  eval ("(set! lookup-markup-command saved-lookup)");
  EXPECT_NE (log.text ().find ("data:main.vo:1:1: error: GUILE signaled"),
             std::string::npos)
    << log.text ();
}
} // namespace

namespace
{
TEST (Classification, CopiedLexerForcesItsLocation)
{
  Lexer_run run ("x\ny");
  run.next ();
  run.next ();
  Input const forced = run.location;
  SCM const music = eval ("(make-music 'NoteEvent)");
  run.lexer->set_identifier (scm_from_utf8_symbol ("m"), music);

  Vora_lexer *copy
    = new Vora_lexer (*run.lexer, nullptr, forced.smobbed_copy ());
  SCM value;
  Input location;
  // The copy gets slots of its own for its results, apart from those of run.
  copy->set_token_slots (&value, &location);
  copy->new_input ("data:string", "\\m", &run.sources);
  EXPECT_EQ (copy->yylex (), MUSIC_IDENTIFIER);
  EXPECT_EQ (unsmob<Music> (music)->origin ()->line_number (), 2);
  copy->unprotect_self ();
}
} // namespace
