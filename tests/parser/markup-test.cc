/*
 * Parses whole inputs and checks the markup that the parser makes of them, at top level, in books,
 * headers and music, and as arguments of music functions. Grammar_run records the calls of the
 * handlers; toplevel_text and show_markup turn the recorded markups into short text, which the
 * tables compare together with the log. Each input gets its own Grammar_run, so that handler calls
 * and definitions do not carry over from one case to the next. Error positions in the tables
 * depend on how many lines of definitions go before the input.
 */
#include "grammar-run.hh"

#include <gtest/gtest.h>

#include "music.hh"
#include "output-def.hh"
#include "score.hh"
#include "vora-guile.hh"

namespace
{
// Markup as text: commands by name without "-markup" ("?" when
// unnamed), scores as #<Score>, other values as `show' prints them.
std::string
show_markup (SCM x)
{
  // Strings are written with their quotes, so the word "x" differs from a symbol or number in the
  // expected text.
  if (scm_is_string (x))
    return vo_scm_write_string (x);
  if (vo_is_procedure (x))
    {
      SCM const name = scm_procedure_name (x);
      // A partial markup command has no name, so it shows as "?".
      if (!scm_is_symbol (name))
        return "?";
      std::string s = vo_symbol2string (name);
      // Turns bold-markup into bold and column-lines-markup-list into column-lines. A name that
      // consists of nothing but the suffix is kept whole.
      for (char const *suffix : {"-markup-list", "-markup"})
        {
          std::string const end (suffix);
          if (s.size () > end.size ()
              && s.compare (s.size () - end.size (), end.size (), end) == 0)
            return s.substr (0, s.size () - end.size ());
        }
      return s;
    }
  if (unsmob<Score> (x))
    return "#<Score>";
  // scm_ilength is negative for improper and circular lists, so the loop below only walks lists
  // that end. The empty list is no pair and goes to show, which prints ().
  if (scm_is_pair (x) && scm_ilength (x) > 0)
    {
      std::string s = "(";
      for (SCM e = x; scm_is_pair (e); e = scm_cdr (e))
        s += (e == x ? "" : " ") + show_markup (scm_car (e));
      return s + ")";
    }
  return show (x);
}

// The markups handed to toplevel-text-handler, each call's list shown.
std::string
toplevel_text (Grammar_run &run)
{
  // Each element of the calls is the argument list of one call, so scm_caar takes the first
  // argument of the call at hand. The results are joined by blanks in the order of the calls.
  std::string s;
  for (SCM c = run.calls ("toplevel-text-handler"); scm_is_pair (c);
       c = scm_cdr (c))
    s += (s.empty () ? "" : " ") + show_markup (scm_caar (c));
  return s;
}

// One input with the outcome it must have.
struct Markup_case
{
  char const *input;
  // What toplevel_text must return: one list for each call of the handler, or nothing if there was
  // no call.
  char const *markups;
  // The complete log; an empty string means that nothing may be reported.
  char const *log;
};

// Scheme values for $ and markup commands of the input's own.
char const *const definitions = R"(
words = #'("a" "b")
number = 3
improper = #(cons column-lines-markup-list 5)
circular = #(let ((l (list column-lines-markup-list))) (set-cdr! l l) l)
application = #(list column-lines-markup-list '("a" "b")) stored = \markuplist { p \bold q }
#(define-markup-command (tune layout props music) (vo:music?) "")
)";

void
check_markup_cases (Markup_case const *begin, Markup_case const *end)
{
  for (Markup_case const *c = begin; c != end; ++c)
    {
      Grammar_run run;
      run.parse (std::string (definitions) + c->input);
      EXPECT_EQ (toplevel_text (run), c->markups) << c->input;
      EXPECT_EQ (run.log (), c->log) << c->input;
    }
}

// Takes the length from the array, so a table can grow without a count to maintain.
template <size_t N>
void
check_markup_cases (Markup_case const (&cases)[N])
{
  check_markup_cases (cases, cases + N);
}

TEST (Markup, Words)
{
  // A single markup arrives as a list of one element. Braces add a line command around their
  // content, even when they are empty.
  Markup_case const cases[] = {
    {"\\markup foo", "(\"foo\")", ""},
    {"\\markup \"foo bar\"", "(\"foo bar\")", ""},
    {"\\markup { foo bar }", "((line (\"foo\" \"bar\")))", ""},
    {"\\markup { }", "((line ()))", ""},
    // Scanned in markup mode from the first token on.
    {"\\markup { a.b }", "((line (\"a.b\")))", ""},
    {"\\markup a.b", "(\"a.b\")", ""},
    // Each markup is its own toplevel entry.
    {"\\markup a \\markup b", "(\"a\") (\"b\")", ""},
  };
  check_markup_cases (cases);
}

TEST (Markup, Commands)
{
  // A command before braces is applied to each element: \bold { a b } becomes a line of (bold "a")
  // and (bold "b"). Inside braces it takes only what follows it, so in { \bold a b } the "b" stays
  // plain. After a wrong argument the command is dropped but its markup argument stays, "foo" for
  // \fontsize; \hspace has none and leaves an empty string.
  Markup_case const cases[] = {
    {"\\markup \\bold foo", "((bold \"foo\"))", ""},
    {"\\markup \\bold \\italic foo", "((bold (italic \"foo\")))", ""},
    {"\\markup \\bold { a b }", "((line ((bold \"a\") (bold \"b\"))))", ""},
    {"\\markup { \\bold a b }", "((line ((bold \"a\") \"b\")))", ""},
    {"\\markup \\fontsize #2 foo", "((fontsize 2 \"foo\"))", ""},
    {"\\markup \\bold \\fontsize #-1 \\italic x",
     "((bold (fontsize -1 (italic \"x\"))))", ""},
    {"\\markup \\hspace #1", "((hspace 1))", ""},
    {"\\markup \\line { a \\bold b }", "((line (\"a\" (bold \"b\"))))", ""},
    {"\\markup \\column-lines { a b }",
     "((line ((column-lines (\"a\" \"b\")))))", ""},
    // A list command gets the heads once it is made.
    {"\\markup \\bold \\column-lines { a }",
     "((line ((map-markup-commands compose (column-lines (\"a\"))))))", ""},
    // A Scheme argument in braces is read in note mode.
    {"\\markup \\tune { c4 }", "((tune (NoteEvent c 4)))", ""},
    {"\\markup \\tune \\notemode { c4 }",
     "((tune (SequentialMusic (NoteEvent c 4))))", ""},
    // A wrong Scheme argument is reported; its command is left out.
    {"\\markup \\fontsize #\"x\" foo", "(\"foo\")",
     "<string>:8:19: error: wrong type for argument 1.  Expecting number, "
     "found \"x\"\n\\markup \\fontsize \n                  #\"x\" foo\n"},
    {"\\markup \\hspace #\"x\"", "(\"\")",
     "<string>:8:17: error: wrong type for argument 1.  Expecting number, "
     "found \"x\"\n\\markup \\hspace \n                #\"x\"\n"},
  };
  check_markup_cases (cases);
}

TEST (Markup, Lists)
{
  // Unlike \markup, \markuplist adds no line command, and inner braces are merged into the list: {
  // a { b c } } has three elements. A list in a variable is spliced in the same way, and a command
  // before it is applied to each of its elements.
  Markup_case const cases[] = {
    {"\\markuplist { a { b c } }", "(\"a\" \"b\" \"c\")", ""},
    {"\\markuplist { a \\bold { b c } d }",
     "(\"a\" (bold \"b\") (bold \"c\") \"d\")", ""},
    {"\\markuplist \\column-lines { a b }",
     "((column-lines (\"a\" \"b\")))", ""},
    {"\\markuplist { a $words }", "(\"a\" \"a\" \"b\")", ""},
    // A list command applied by Scheme is one element, not spliced.
    {"\\markup \\italic \\stored", "((line ((italic \"p\") (italic (bold \"q\")))))", ""},
    {"\\markuplist { x $application }",
     "(\"x\" (column-lines (\"a\" \"b\")))", ""},
    // Only a proper list is spliced.
    {"\\markuplist { x $improper y }", "(\"x\" \"\" \"y\")",
     "<string>:8:17: error: not a markup\n\\markuplist { x \n"
     "                $improper y }\n"},
    {"\\markuplist { $circular }", "(\"\")",
     "<string>:8:15: error: not a markup\n\\markuplist { \n"
     "              $circular }\n"},
  };
  check_markup_cases (cases);
}

TEST (Markup, EmbeddedScheme)
{
  // A list after \markup is treated like braces and gets a line command. A value that is no markup
  // is reported at its own position and replaced by an empty string, whether it came through $, #
  // or an identifier.
  Markup_case const cases[] = {
    {"\\markup $words", "((line (\"a\" \"b\")))", ""},
    {"\\markup \\bold $words", "((line ((bold \"a\") (bold \"b\"))))", ""},
    {"\\markup #\"x\"", "(\"x\")", ""},
    {"\\markup #(list bold-markup \"x\")", "((bold \"x\"))", ""},
    {"\\markup { #\"x\" y }", "((line (\"x\" \"y\")))", ""},
    // $ of a markup command is the command.
    {"\\markup $bold-markup x", "((bold \"x\"))", ""},
    {"\\markup $number", "(\"\")",
     "<string>:8:9: error: not a markup\n\\markup \n        $number\n"},
    {"\\markup #'x", "(\"\")",
     "<string>:8:9: error: not a markup\n\\markup \n        #'x\n"},
    {"\\markup \\number", "(\"\")",
     "<string>:8:9: error: not a markup\n\\markup \n        \\number\n"},
  };
  check_markup_cases (cases);
}

// Toplevel markup reaches the text handler as a one-element list, a
// markup list as it is; in a book, the book's text handler.
TEST (Markup, Toplevel)
{
  // A string or a list of strings given by $ at top level counts as markup too, so four calls of
  // the toplevel handler are expected.
  Grammar_run run;
  run.parse ("\\paper { } \\markup foo \\markuplist { a b } $\"x\" $'(\"y\")"
             "\\book { \\markup bar \\markuplist { c } }");
  EXPECT_EQ (toplevel_text (run),
             "(\"foo\") (\"a\" \"b\") (\"x\") (\"y\")");
  SCM const book = run.calls ("book-text-handler");
  ASSERT_EQ (scm_ilength (book), 2);
  // The markup list is the second argument of the book's handler: scm_cadar takes it from the
  // first call, scm_cadadr from the second.
  EXPECT_EQ (show_markup (scm_cadar (book)), "(\"bar\")");
  EXPECT_EQ (show_markup (scm_cadadr (book)), "(\"c\")");
  EXPECT_EQ (run.log (), "");
}

// The scores of \score and \score-lines in markup.
TEST (Markup, Scores)
{
  struct Case
  {
    char const *input, *markups;
    // The value of the layout variable x of the score's one output
    // definition, #f for none.
    char const *x;
  } const cases[] = {
    {"\\markup \\score { c }", "((score #<Score>))", "#f"},
    {"\\markup \\score { c \\layout { x = 1 } }", "((score #<Score>))", "1"},
    {"\\markuplist \\score-lines { c }", "((score-lines #<Score>))", "#f"},
    {"\\markuplist \\score-lines { \\layout { x = 2 } c }",
     "((score-lines #<Score>))", "2"},
    {"\\markup \\bold \\score { { c } }", "((bold (score #<Score>)))", "#f"},
  };
  for (Case const &c : cases)
    {
      Grammar_run run;
      run.parse (c.input);
      EXPECT_EQ (toplevel_text (run), c.markups) << c.input;
      EXPECT_EQ (run.log (), "") << c.input;
      // Follows the last element down until it is the score. For \bold the steps are ((bold (score
      // S))), (bold (score S)), (score S) and then S itself.
      SCM s = run.first ("toplevel-text-handler");
      while (scm_is_pair (s) && !unsmob<Score> (s))
        s = scm_car (scm_last_pair (s));
      Score *score = unsmob<Score> (s);
      ASSERT_TRUE (score) << c.input;
      // A score without a \layout block has one output definition as well, so the variable can be
      // looked up in each case.
      ASSERT_EQ (score->output_defs ().size (), 1u) << c.input;
      Output_def *def = score->output_defs ()[0];
      EXPECT_TRUE (is_true (def->c_variable ("is-layout"))) << c.input;
      SCM const x = def->c_variable ("x");
      // An unbound variable and an empty list both count as not set.
      EXPECT_EQ (SCM_UNBNDP (x) || scm_is_null (x) ? "#f" : show (x), c.x)
        << c.input;
      EXPECT_TRUE (unsmob<Music> (score->get_music ())) << c.input;
      // The origin must cover a stretch of the input, not just a point.
      EXPECT_GT (score->origin ()->end () - score->origin ()->start (), 5)
        << c.input;
    }
}

// \markup NAME = command defines \NAME in the running parse.
TEST (Markup, DefinedCommands)
{
  // A command bound directly keeps the name of its procedure and shows as bold, while one made
  // with \etc is a new command called loud. A value that is no markup command is reported and
  // defines nothing, and a list command is refused as well; the markup after it is still read.
  Markup_case const cases[] = {
    {"\\markup loud = #bold-markup \\markup \\loud x", "((bold \"x\"))", ""},
    {"\\markup loud = \\markup \\bold \\italic \\etc \\markup \\loud x",
     "((loud \"x\"))", ""},
    {"\\markup \\tune { c4 }", "((tune (NoteEvent c 4)))", ""},
    {"\\markup loud = #3 \\markup x", "(\"x\")",
     "<string>:8:16: error: Not a markup function\n\\markup loud = \n"
     "               #3 \\markup x\n"},
    {"\\markup loud = #column-lines-markup-list", "",
     "<string>:8:16: error: Not a markup function\n\\markup loud = \n"
     "               #column-lines-markup-list\n"},
  };
  check_markup_cases (cases);
}

// One request's markup commands are unknown to the next.
TEST (Markup, CommandsStayInTheirParse)
{
  {
    // The inner block ends this run before the next one starts. It defines one command by
    // assignment and one by define-markup-command, because both kinds have to vanish with it.
    Grammar_run run;
    run.parse ("\\markup loud = #bold-markup "
               "#(define-markup-command (soft layout props arg) (markup?) \"\")"
               "\\markup \\loud \\soft x");
    EXPECT_EQ (toplevel_text (run), "((bold (soft \"x\")))");
    EXPECT_EQ (run.log (), "");
  }
  Grammar_run next;
  // An unknown command is reported, and its name is then taken as a plain word.
  next.parse ("\\markup \\loud \\markup \\soft");
  EXPECT_EQ (next.log (),
             "<string>:1:9: error: unknown escaped string: `\\loud'\n"
             "\\markup \n        \\loud \\markup \\soft\n"
             "<string>:1:23: error: unknown escaped string: `\\soft'\n"
             "\\markup \\loud \\markup \n"
             "                      \\soft\n");
  EXPECT_EQ (toplevel_text (next), "(\"loud\") (\"soft\")");
  // The lookup from Scheme must not find them either. That bold is still found shows that only the
  // commands of the earlier parse are gone.
  EXPECT_FALSE (scm_is_true (vora_eval ("(lookup-markup-command \"loud\")")));
  EXPECT_FALSE (scm_is_true (vora_eval ("(lookup-markup-command \"soft\")")));
  EXPECT_TRUE (scm_is_pair (vora_eval ("(lookup-markup-command \"bold\")")));
}

// A markup in a header.
TEST (Markup, Header)
{
  Grammar_run run;
  run.parse ("\\header { title = \\markup \\bold x }");
  EXPECT_EQ (run.log (), "");
  // The header is a module, and title is a variable in it.
  SCM const header = run.lookup ("$defaultheader");
  EXPECT_EQ (show_markup (scm_variable_ref (
               scm_module_variable (header, scm_from_utf8_symbol ("title")))),
             "(bold \"x\")");
}

// A partial markup command with a failed argument is #f.
TEST (Markup, FailedPartialCommand)
{
  Grammar_run run;
  run.parse ("p = \\markup \\fontsize #\"x\" \\etc");
  EXPECT_EQ (run.parser->error_level_, 1);
  // The assignment still takes place, so p is bound to #f and not left unbound.
  EXPECT_TRUE (scm_is_false (run.lookup ("p")));
}

// A partial markup command takes the arguments its innermost command
// lacks.
TEST (Markup, PartialCommands)
{
  // The signature lists the arguments still to come: \fontsize alone lacks a number and a markup,
  // and \fontsize #2 only the markup. An outer \bold adds nothing, as its argument is the command
  // inside it.
  struct Case
  {
    char const *input, *signature;
  } const cases[] = {
    {"p = \\markup \\bold \\etc", "(markup?)"},
    {"p = \\markup \\bold \\italic \\etc", "(markup?)"},
    {"p = \\markup \\fontsize \\etc", "(number? markup?)"},
    {"p = \\markup \\fontsize #2 \\etc", "(markup?)"},
    {"p = \\markup \\bold \\fontsize #2 \\etc", "(markup?)"},
  };
  for (Case const &c : cases)
    {
      Grammar_run run;
      run.parse (c.input);
      EXPECT_EQ (run.log (), "") << c.input;
      SCM const p = run.lookup ("p");
      SCM const is = vora_eval ("markup-function?");
      EXPECT_TRUE (scm_is_true (scm_call_1 (is, p))) << c.input;
      SCM const sig
        = scm_call_1 (vora_eval ("markup-command-signature"), p);
      // The signature is a list of predicates, so their procedure names are compared.
      SCM const names = scm_call_2 (vora_eval ("map"),
                                    vora_eval ("procedure-name"), sig);
      EXPECT_EQ (vo_scm_write_string (names), c.signature)
        << c.input;
    }
}

// Markup in music: text scripts, lyrics, and markup elsewhere.
TEST (Markup, InMusic)
{
  Music_case const cases[] = {
    {"{ c^\\markup x }",
     "(SequentialMusic (NoteEvent c 4 articulations=((TextScriptEvent "
     "text=\"x\" direction=1))))",
     ""},
    {"{ c-\\markup \"x y\" }",
     "(SequentialMusic (NoteEvent c 4 articulations=((TextScriptEvent "
     "text=\"x y\"))))",
     ""},
    {"\\lyricmode { \\markup x 2 }",
     "(SequentialMusic (LyricEvent 2 text=\"x\"))", ""},
    {"{ \\markup x }", "(SequentialMusic (LyricEvent 4 text=\"x\"))",
     "<string>:1:3: error: markup outside of text script or \\lyricmode\n"
     "{ \n  \\markup x }\n"},
    // A markup as a property value.
    {"{ \\override TextScript.text = \\markup x }",
     "(SequentialMusic (ContextSpeccedMusic context-type=Bottom "
     "(OverrideProperty symbol=TextScript grob-property-path=(text) "
     "grob-value=\"x\")))",
     ""},
  };
  check_music_cases (cases);
}

// The text of a text script in braces, and one of a partial text script.
TEST (Markup, TextScripts)
{
  // Each row has the input, the text of the script on the first note, and its direction. In the
  // last two rows p lacks arguments, which are read after c\p in the music; the direction comes
  // from the sign in the definition of p.
  char const *const inputs[][3] = {
    {"{ c^\\markup { x } }", "(line (\"x\"))", "1"},
    {"{ c_\\markup \\bold { x y } }", "(line ((bold \"x\") (bold \"y\")))", "-1"},
    {"p = _\\markup \\bold \\etc { c\\p \\markup \\italic y }",
     "(? (italic \"y\"))", "-1"},
    {"p = ^\\markup \\fontsize \\etc { c\\p #3 y }", "(? 3 \"y\")", "1"},
  };
  for (auto const &in : inputs)
    {
      Grammar_run run;
      run.parse (in[0]);
      EXPECT_EQ (run.log (), "") << in[0];
      SCM const music = run.first ("toplevel-music-handler");
      // The script is the first articulation of the first element of the music.
      Music *note = unsmob<Music> (scm_car (get_property (unsmob<Music> (music), "elements")));
      ASSERT_TRUE (note) << in[0];
      Music *script = unsmob<Music> (scm_car (get_property (note, "articulations")));
      ASSERT_TRUE (script) << in[0];
      EXPECT_EQ (show_markup (get_property (script, "text")), in[1]) << in[0];
      EXPECT_EQ (show (get_property (script, "direction")), in[2]) << in[0];
    }
}

// Markup as the argument of a music function.
TEST (Markup, FunctionArguments)
{
  char const *const functions = R"(
#(define (shown text m) (make-music 'SequentialMusic 'elements (list m) 'text text))
mm = #(define-music-function (t m) (markup? vo:music?) (shown t m))
sm = #(define-music-function (t m) (string? vo:music?) (shown t m))
om = #(define-music-function (t m) ((markup? "d") vo:music?) (shown t m))
nm = #(define-music-function (n m) ((number? 1) vo:music?) (shown n m))
mo = #(define-music-function (m t) (vo:music? (markup? "d")) (shown t m)) lm = #(define-music-function (t m) (markup-list? vo:music?) (shown t m))
)";
  // A plain word is a string and passes string?, but (bold "x") does not. An optional argument
  // that is left out takes its default, "d" in \om c.
  struct Case
  {
    char const *input, *text, *log;
  } const cases[] = {
    {"\\mm \\markup \\bold x c", "(bold \"x\")", ""},
    {"\\mm \\markup x c", "\"x\"", ""},
    {"\\sm \\markup x c", "\"x\"", ""},
    {"\\om \\markup { x } c", "(line (\"x\"))", ""},
    {"\\om c", "\"d\"", ""},
    {"\\mo c \\markup \\italic x", "(italic \"x\")", ""},
    {"\\lm \\markuplist { a \\bold b } c", "(\"a\" (bold \"b\"))", ""},
    // A markup refused by an optional argument goes to the next one.
    {"\\nm \\markup x { c }", "void",
     "<string>:8:5: error: wrong type for argument 2.  Expecting music, "
     "found \"x\"\n\\nm \n    \\markup x { c }\n"},
    {"\\sm \\markup \\bold x c", "void",
     "<string>:8:5: error: wrong type for argument 1.  Expecting string, "
     "found ("},
  };
  for (Case const &c : cases)
    {
      Grammar_run run;
      run.parse (std::string (functions) + c.input);
      std::string const log = run.log ();
      // Compares only as many characters as c.log has, because a message can go on with the
      // printed form of a command.
      EXPECT_EQ (log.substr (0, std::string (c.log).size ()), c.log)
        << c.input << "\n" << log;
      SCM const music = run.first ("toplevel-music-handler");
      Music *m = unsmob<Music> (music);
      ASSERT_TRUE (m) << c.input;
      // A call with a wrong argument gives music whose void property is true; it has no text to
      // compare, so it is shown as "void".
      std::string const text = scm_is_eq (get_property (m, "void"), SCM_BOOL_T)
                                 ? "void"
                                 : show_markup (get_property (m, "text"));
      EXPECT_EQ (text, c.text) << c.input;
    }
}
} // namespace
