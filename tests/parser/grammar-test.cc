/*
 * Feeds short texts to the grammar and checks what comes out: the values passed to the recording
 * handlers, the identifiers left in the lexer, the log, and the parser's error level. Tables serve
 * where a text and its expected output say enough; the other tests take objects out of the handler
 * calls or the lexer and look inside them. Unrelated cases get a fresh Grammar_run, because
 * identifiers, log and error level carry over within one. The context tests also replace the
 * global context_def_seam, which has to be put back for whatever runs next.
 */
#include "grammar-run.hh"

#include "book-scm.hh"
#include "book.hh"
#include "context-def-seam.hh"
#include "output-def.hh"
#include "score.hh"
#include "vora-guile.hh"
#include "vora-lexer.hh"
#include "parser.hh"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace
{
// A note without a duration takes the one before it, dots included, and 4 at the start: `{ c4. d
// }` gives two dotted quarters. In `{ 8 c }` the bare 8 is a note without a pitch, and its length
// passes on to c. The row that calls (gc) collects garbage between two notes, so what the parser
// has read by then must still be reachable. Rows with an error also state the music that is left,
// as in `{ c3 }`, which yields a whole note.
TEST (Grammar, Music)
{
  // The log is compared whole, so an empty string demands a silent parse. A message quotes the
  // source split at its column: in `{ c4' }` the octave mark is the fifth character, so `{ c4`
  // ends one line and the rest follows after four spaces. A new row needs that indent to be the
  // column less one.
  Music_case const cases[] = {
    {"{ c d e }", "(SequentialMusic (NoteEvent c 4) (NoteEvent d 4) (NoteEvent e 4))", ""},
    {"{ c4 d #(begin (gc) *unspecified*) e2 }", "(SequentialMusic (NoteEvent c 4) (NoteEvent d 4) (NoteEvent e 2))", ""},
    {"<< { c } { e } >>", "(SimultaneousMusic (SequentialMusic (NoteEvent c 4)) (SequentialMusic (NoteEvent e 4)))", ""},
    {"{ c4. d }", "(SequentialMusic (NoteEvent c 4.) (NoteEvent d 4.))", ""},
    {"{ c }", "(SequentialMusic (NoteEvent c 4))", ""},
    {"{ c4\\rest }", "(SequentialMusic (RestEvent c 4))", ""},
    {"{ c! c!! c? }", "(SequentialMusic (NoteEvent c 4 force-accidental=#t) (NoteEvent c 4) (NoteEvent c 4 cautionary=#t force-accidental=#t))", ""},
    {"{ c=' c= }", "(SequentialMusic (NoteEvent c 4 absolute-octave=0) (NoteEvent c 4 absolute-octave=-1))", ""},
    {"{ c4' }", "(SequentialMusic (NoteEvent c' 4))", "<string>:1:5: error: octave marks must precede duration\n{ c4\n    ' }\n"},
    {"{ c!' }", "(SequentialMusic (NoteEvent c' 4 force-accidental=#t))", "<string>:1:5: error: badly placed octave marks\n{ c!\n    ' }\n"},
    {"{ c4*2/3 }", "(SequentialMusic (NoteEvent c 4*2/3))", ""},
    {"{ c4*2/0 }", "(SequentialMusic (NoteEvent c 4))", "<string>:1:6: error: not a multiplier\n{ c4*\n     2/0 }\n"},
    {"foo = \"x\" { c4*\\foo }", "(SequentialMusic (NoteEvent c 4))", "<string>:1:16: error: not a multiplier\nfoo = \"x\" { c4*\n               \\foo }\n"},
    {"{ c4*#3/2 }", "(SequentialMusic (NoteEvent c 4*3/2))", ""},
    {"{ c3 }", "(SequentialMusic (NoteEvent c 1))", "<string>:1:4: error: not a duration\n{ c\n   3 }\n"},
    {"{ c'99999999999999999999 }", "(SequentialMusic (NoteEvent c' 1))", "<string>:1:5: error: not a duration\n{ c'\n    99999999999999999999 }\n"},
    {"{ cx }", "(SequentialMusic (LyricEvent 4 text=\"cx\"))", "<string>:1:3: error: not a note name: cx\n{ \n  cx }\n"},
    {"{ c' \\foo }", "(SequentialMusic (NoteEvent c' 4) (LyricEvent 4 text=\"foo\"))", "<string>:1:6: error: unknown escaped string: `\\foo'\n{ c' \n     \\foo }\n<string>:1:6: error: string outside of text script or \\lyricmode\n{ c' \n     \\foo }\n"},
    {"{ c #5 }", "(SequentialMusic (NoteEvent c 4))", "<string>:1:5: warning: Ignoring non-music expression\n{ c \n    #5 }\n"},
    {"{ r8 s2 }", "(SequentialMusic (RestEvent 8) (SkipEvent 2))", ""},
    {"{ 8 c }", "(SequentialMusic (NoteEvent 8) (NoteEvent c 8))", ""},
    {"\\new Staff = \"up\" \\new Voice { c }", "(ContextSpeccedMusic context-type=Staff context-id=\"up\" create-new=#t (ContextSpeccedMusic context-type=Voice create-new=#t (SequentialMusic (NoteEvent c 4))))", ""},
    {"\\context Staff { c }", "(ContextSpeccedMusic context-type=Staff (SequentialMusic (NoteEvent c 4)))", ""},
    {"\\chords { }", "(UnrelativableMusic (ContextSpeccedMusic context-type=ChordNames create-new=#t (SequentialMusic)))", ""},
    {"\\chordmode { }", "(UnrelativableMusic (SequentialMusic))", ""},
    {"\\new Staff \\with { \\consists \"Bar_engraver\" \\remove \"Y\" } { c }", "(ContextSpeccedMusic context-type=Staff create-new=#t property-operations=((consists \"Bar_engraver\") (remove \"Y\")) (SequentialMusic (NoteEvent c 4)))", ""},
    {"\\new Staff \\with { \\accepts #'Foo } { c }", "(ContextSpeccedMusic context-type=Staff create-new=#t property-operations=(()) (SequentialMusic (NoteEvent c 4)))", "<string>:1:20: error: only \\consists and \\remove take non-string argument.\n\\new Staff \\with { \n                   \\accepts #'Foo } { c }\n"},
    {"\\new Staff \\with { \\consists #car } { c }", "(ContextSpeccedMusic context-type=Staff create-new=#t property-operations=((consists #<procedure car (_)>)) (SequentialMusic (NoteEvent c 4)))", ""},
    {"\\lyricmode { a.b }", "(SequentialMusic (LyricEvent 4 text=\"a.b\"))", ""},
    {"\\lyrics { a.b }", "(ContextSpeccedMusic context-type=Lyrics create-new=#t (SequentialMusic (LyricEvent 4 text=\"a.b\")))", ""},
    {"\\drummode { bd }", "(SequentialMusic (NoteEvent 4 drum-type=bassdrum))", ""},
    {"\\drums { bd }", "(ContextSpeccedMusic context-type=DrumStaff create-new=#t (SequentialMusic (NoteEvent 4 drum-type=bassdrum)))", ""},
    {"\\lyricmode { \\notemode { c } }", "(SequentialMusic (SequentialMusic (NoteEvent c 4)))", ""},
    {"\\sequential { c } \\simultaneous { d }", "(SequentialMusic (NoteEvent c 4)) (SimultaneousMusic (NoteEvent d 4))", ""},
    {"{ c { } }", "(SequentialMusic (NoteEvent c 4) (SequentialMusic))", ""},
  };
  check_music_cases (cases);
}
} // namespace

namespace
{
// A row without a music column, for input where the messages alone matter.
struct Log_case
{
  char const *input;
  char const *log;
};

// Messages name the unexpected token and, in some states, the tokens expected there. In `} } { c
// }` the second brace follows the first at once and is not reported, whereas in `} { c } }` a
// whole block is read in between, so the last brace gets a message of its own.
TEST (Grammar, SyntaxErrors)
{
  Log_case const cases[] = {
    {"\\chordmode { c/ }", "<string>:1:17: error: syntax error, unexpected '}', expecting TONICNAME_PITCH\n\\chordmode { c/ \n                }\n"},
    {"\\chords { c:7/+ }", "<string>:1:17: error: syntax error, unexpected '}', expecting TONICNAME_PITCH\n\\chords { c:7/+ \n                }\n"},
    {"\\figuremode { < }", "<string>:1:17: error: syntax error, unexpected '}'\n\\figuremode { < \n                }\n"},
    {"\\figures { < }", "<string>:1:14: error: syntax error, unexpected '}'\n\\figures { < \n             }\n"},
    {"{ < }", "<string>:1:5: error: syntax error, unexpected '}'\n{ < \n    }\n"},
    {"{ c'4 d'4", "<string>:1:10: error: syntax error, unexpected end of input\n{ c'4 d'4\n         \n"},
    {"\\score c", "<string>:1:8: error: syntax error, unexpected NOTENAME_PITCH, expecting '{'\n\\score \n       c\n"},
    {"\\repeat", "<string>:1:8: error: syntax error, unexpected end of input, expecting SCM_IDENTIFIER or SCM_TOKEN or STRING or SYMBOL\n\\repeat\n       \n"},
    {"\\score \"x\"", "<string>:1:8: error: syntax error, unexpected STRING, expecting '{'\n\\score \n       \"x\"\n"},
    {"\\new {", "<string>:1:6: error: syntax error, unexpected '{', expecting SCM_IDENTIFIER or SCM_TOKEN or STRING or SYMBOL\n\\new \n     {\n"},
    {"\\figuremode { \\\\ }", "<string>:1:15: error: syntax error, unexpected \\\\\n\\figuremode { \n              \\\\ }\n"},
    {"} } { c }", "<string>:1:1: error: syntax error, unexpected '}'\n\n} } { c }\n"},
    {"} { c } }", "<string>:1:1: error: syntax error, unexpected '}'\n\n} { c } }\n<string>:1:9: error: syntax error, unexpected '}'\n} { c } \n        }\n"},
    {"\\header { x = }", "<string>:1:15: error: syntax error, unexpected '}'\n\\header { x = \n              }\n"},
  };
  for (Log_case const &c : cases)
    {
      Grammar_run run;
      run.parse (c.input);
      EXPECT_EQ (run.log (), c.log) << c.input;
      // The level is not a count of errors: it is 1 for the row with two messages as well.
      EXPECT_EQ (run.parser->error_level_, 1) << c.input;
    }
}
} // namespace

namespace
{
// After a syntax error the scanner leaves the modes and scopes of the
// abandoned construct: what follows reads as it would alone.
TEST (Grammar, RecoveryLeavesModesAndScopes)
{
  // The first line of a row breaks off inside a mode or scope and the next has to read as plain
  // notes: if markup or lyric mode stayed on, `{ c4 d }` would not give two NoteEvents. The last
  // row tests the scope. module-local-variable looks in the current module itself and not in its
  // imports, so the expression raises an error if the module of the broken \header is still
  // current, and \x must then find the music defined before it.
  Music_case const cases[] = {
    {"\\markup { a \\bold }\n{ c4 d }", "(SequentialMusic (NoteEvent c 4) (NoteEvent d 4))", "<string>:1:19: error: syntax error, unexpected '}'\n\\markup { a \\bold \n                  }\n"},
    {"\\markuplist { \\bold }\n{ c4 d }", "(SequentialMusic (NoteEvent c 4) (NoteEvent d 4))", "<string>:1:21: error: syntax error, unexpected '}'\n\\markuplist { \\bold \n                    }\n"},
    {"\\lyricmode { a = }\n{ c4 d }", "(SequentialMusic (LyricEvent 4 text=\"a\") (Music error-found=#t) (Music error-found=#t)) (SequentialMusic (NoteEvent c 4) (NoteEvent d 4))", "<string>:1:16: error: syntax error, unexpected '='\n\\lyricmode { a \n               = }\n"},
    {"{ e4^\\markup { \\bold } }\n{ f }", "(SequentialMusic (Music error-found=#t)) (SequentialMusic (NoteEvent f 4))", "<string>:1:22: error: syntax error, unexpected '}'\n{ e4^\\markup { \\bold \n                     } }\n"},
    {"x = { e }\n\\header { title = }\n#(if (not (module-local-variable (current-module) 'x)) (error \"scope left open\"))\n\\x", "(SequentialMusic (NoteEvent e 4))", "<string>:2:19: error: syntax error, unexpected '}'\n\\header { title = \n                  }\n"},
  };
  check_music_cases (cases);
}

TEST (Grammar, InvalidTokenIsUndefined)
{
  EXPECT_EQ (token_name ('%'), "$undefined");
  Grammar_run run;
  // The extra token is queued ahead of the empty text, so it is the first thing the grammar meets.
  // The character is no token of the grammar and is reported under the name $undefined.
  run.parser->lexer_->push_extra_token (Input (), '%');
  run.parse ("");
  EXPECT_NE (run.log ().find ("syntax error, unexpected $undefined\n"),
             std::string::npos)
    << run.log ();
}

// Each run of the grammar in its own frame, as the parser runs it.
int
run_grammar (Grammar_run &run, std::string const &text)
{
  // Calls yyparse directly, where Grammar_run::parse would not hand back its result: 0 for a
  // finished parse, 2 when the stacks cannot grow further. Input is queued on the lexer first,
  // since yyparse reads from there.
  run.parser->lexer_->new_input ("<string>", text, run.sources.get ());
  SCM slot = SCM_UNDEFINED;
  return yyparse (run.parser, &slot);
}

TEST (Grammar, RunResults)
{
  {
    Grammar_run run;
    EXPECT_EQ (run_grammar (run, ""), 0);
    EXPECT_EQ (run.log (), "");
    EXPECT_EQ (run.parser->error_level_, 0);
  }
  {
    // The stacks grow to 100000 entries: nesting fills them once.
    Grammar_run run;
    // Deep but allowed nesting: 10000 levels fit in the stacks and must leave the log empty, which
    // the next check relies on when it looks for a single message.
    EXPECT_EQ (run_grammar (run, std::string (10000, '{') + "c"
                                   + std::string (10000, '}')),
               0);
    EXPECT_EQ (run.log (), "");
    // 60000 open braces overrun 100000 entries because a level takes more than one entry. The same
    // run is used again, so the stacks also have to be usable after the first parse.
    EXPECT_EQ (run_grammar (run, std::string (60000, '{')), 2);
    std::string const log = run.log ();
    size_t const at = log.find ("error: memory exhausted\n");
    EXPECT_NE (at, std::string::npos) << log;
    // The message found at AT is 24 characters long with its newline, so a search from 30 on
    // starts past it and finds a second report if there is one.
    EXPECT_EQ (log.find ("memory exhausted", at + 30), std::string::npos) << log;
    EXPECT_EQ (run.parser->error_level_, 1);
  }
}
} // namespace

namespace
{
SCM
only_call (Grammar_run &run, char const *handler)
{
  // Returns the last argument of the call. The count is checked with EXPECT because ASSERT cannot
  // be used in a function that returns a value. With no call the result is #f, which is no Score
  // or Book, so the caller's ASSERT_TRUE on the unsmobbed pointer stops the test.
  SCM const calls = run.calls (handler);
  EXPECT_EQ (scm_ilength (calls), 1) << handler << "\n" << run.log ();
  return scm_is_pair (calls) ? scm_car (scm_last_pair (scm_car (calls)))
                             : SCM_BOOL_F;
}

std::string
variable (Output_def *def, char const *name)
{
  // DEF must not be null. The word for a missing variable cannot be mistaken for a string value,
  // since `show` prints strings with their quotes.
  SCM const v = def->c_variable (name);
  return SCM_UNBNDP (v) ? "unbound" : show (v);
}

std::string
header_field (SCM module, char const *name)
{
  // Tells apart a header that was never made and one that lacks the field. A string value comes
  // back with quotes, so the title T is compared as "\"T\"".
  if (!Book_scm::is_module (module))
    return "no header";
  SCM const var = scm_module_variable (module, scm_from_utf8_symbol (name));
  return scm_is_false (var) ? "unbound" : show (scm_variable_ref (var));
}

// The blocks are separate runs, but a failed ASSERT leaves the whole test, so the blocks after it
// do not run.
TEST (Grammar, ScoreBlocks)
{
  {
    Grammar_run run;
    // A score without music is still handed to the handler, with its layout kept and its music the
    // empty list. The error points at the opening brace, column 8.
    run.parse ("\\score { \\layout { } }");
    Score *score = unsmob<Score> (only_call (run, "toplevel-score-handler"));
    ASSERT_TRUE (score);
    EXPECT_TRUE (scm_is_null (score->get_music ()));
    ASSERT_EQ (score->output_defs ().size (), 1u);
    EXPECT_EQ (variable (score->output_defs ()[0], "is-layout"), "#t");
    EXPECT_NE (run.log ().find ("1:8: error: Missing music in \\score"),
               std::string::npos) << run.log ();
  }
  {
    Grammar_run run;
    // The first music wins; the second, which starts at column 16, is reported and dropped.
    run.parse ("\\score { { c } { d } }");
    Score *score = unsmob<Score> (only_call (run, "toplevel-score-handler"));
    ASSERT_TRUE (score);
    EXPECT_EQ (show (score->get_music ()), "(SequentialMusic (NoteEvent c 4))");
    EXPECT_NE (run.log ().find ("1:16: error: Spurious expression in \\score"),
               std::string::npos) << run.log ();
  }
  {
    Grammar_run run;
    // The \paper block is refused and leaves no output definition behind, but the music after it
    // is still read.
    run.parse ("\\score { \\paper { } { c } }");
    Score *score = unsmob<Score> (only_call (run, "toplevel-score-handler"));
    ASSERT_TRUE (score);
    EXPECT_EQ (show (score->get_music ()), "(SequentialMusic (NoteEvent c 4))");
    EXPECT_TRUE (score->output_defs ().empty ());
    EXPECT_NE (run.log ().find (
                 "error: \\paper cannot be used in \\score, use \\layout instead"),
               std::string::npos) << run.log ();
  }
  {
    // Header and definitions before the music reach the score, in order.
    Grammar_run run;
    // The two literals join into one line. Three definitions are expected in the order written,
    // the third from after the music; index 1 is recognised by is-midi, as its block sets nothing.
    run.parse ("\\score { \\header { title = \"T\" } \\layout { n = 1 } "
               "\\midi { } { c } \\layout { n = 3 } }");
    Score *score = unsmob<Score> (only_call (run, "toplevel-score-handler"));
    ASSERT_TRUE (score);
    EXPECT_EQ (run.log (), "");
    EXPECT_EQ (header_field (score->get_header (), "title"), "\"T\"");
    ASSERT_EQ (score->output_defs ().size (), 3u);
    EXPECT_EQ (variable (score->output_defs ()[0], "n"), "1");
    EXPECT_EQ (variable (score->output_defs ()[1], "is-midi"), "#t");
    EXPECT_EQ (variable (score->output_defs ()[2], "n"), "3");
  }
}

TEST (Grammar, OutputDefinitions)
{
  // A procedure rather than a value, so that each block below gets a definition of its own and
  // variables set in one run cannot show up in the next.
  SCM const make = vora_eval (
    "(lambda () (let ((d (vo:make-output-def)))"
    "  (module-define! (vo:output-def-scope d) 'is-layout #t)"
    "  (module-define! (vo:output-def-scope d) 'x 5) d))");
  {
    Grammar_run run;
    run.define ("mylayout", scm_call_0 (make));
    // At the head of the block the identifier supplies the starting variables, and the assignment
    // adds to them: x is 5 from the definition, y is 2 from the text.
    run.parse ("\\layout { $mylayout y = 2 }");
    EXPECT_EQ (run.log (), "");
    Output_def *def = unsmob<Output_def> (run.lookup ("$defaultlayout"));
    ASSERT_TRUE (def);
    EXPECT_EQ (variable (def, "x"), "5");
    EXPECT_EQ (variable (def, "y"), "2");
  }
  {
    Grammar_run run;
    run.define ("mylayout", scm_call_0 (make));
    // After an assignment the same identifier is refused, at column 17 where the dollar sign
    // stands. The block itself is still stored as the default, without x.
    run.parse ("\\layout { y = 2 $mylayout }");
    EXPECT_NE (run.log ().find ("1:17: error: bad expression type"),
               std::string::npos) << run.log ();
    Output_def *def = unsmob<Output_def> (run.lookup ("$defaultlayout"));
    ASSERT_TRUE (def);
    EXPECT_EQ (variable (def, "x"), "unbound");
  }
  {
    Grammar_run run;
    // Each kind of block is stored under its own identifier, even the empty \layout.
    run.parse ("\\paper { a = 1 } \\midi { b = 2 } \\layout { }");
    EXPECT_EQ (variable (unsmob<Output_def> (run.lookup ("$defaultpaper")), "a"), "1");
    EXPECT_EQ (variable (unsmob<Output_def> (run.lookup ("$defaultmidi")), "b"), "2");
    EXPECT_TRUE (unsmob<Output_def> (run.lookup ("$defaultlayout")));
  }
}

// One run takes a series of values at top level. The empty list at 1:1 and the output definition
// at 2:25 are refused, and the parse goes on after both: the text between them reaches its handler
// as a list of one, and the header is stored. Two errors still give level 1.
TEST (Grammar, ToplevelValues)
{
  Grammar_run run;
  run.parse ("$'() $\"text\" $(if #f #f) #(+ 1 2)\n"
             "\\header { title = \"T\" } $(vo:make-output-def)");
  EXPECT_NE (run.log ().find ("1:1: error: bad expression type"),
             std::string::npos) << run.log ();
  EXPECT_EQ (show (only_call (run, "toplevel-text-handler")), "(\"text\")");
  EXPECT_EQ (header_field (run.lookup ("$defaultheader"), "title"), "\"T\"");
  // An output definition of no kind.
  EXPECT_NE (run.log ().find ("2:25: error: bad expression type"),
             std::string::npos) << run.log ();
  EXPECT_EQ (run.parser->error_level_, 1);
}

TEST (Grammar, NestedAssignments)
{
  Grammar_run run;
  // Assigning to foo.bar and then foo.baz builds one association list with the newest key in
  // front. Multiplication binds tighter than subtraction, so 3 - 4 * 2 is 3 - 8 = -5, where plain
  // left to right would give -2. A dotted word on the right becomes a list of symbols.
  run.parse ("foo.bar = 1 foo.baz = 2 num = 3 - 4 * 2 path = x.y");
  EXPECT_EQ (run.log (), "");
  EXPECT_EQ (show (run.lookup ("foo")), "((baz . 2) (bar . 1))");
  EXPECT_EQ (show (run.lookup ("num")), "-5");
  EXPECT_EQ (show (run.lookup ("path")), "(x y)");
}

TEST (Grammar, Books)
{
  {
    Grammar_run run;
    // The book's paper starts from the top-level one and adds to it, so both a and x are found.
    run.parse ("\\paper { a = 1 } \\book { \\paper { x = 1 } { c } }");
    EXPECT_EQ (run.log (), "");
    SCM const book_scm = only_call (run, "toplevel-book-handler");
    Book *book = unsmob<Book> (book_scm);
    ASSERT_TRUE (book && book->paper_);
    EXPECT_EQ (variable (book->paper_, "a"), "1");
    EXPECT_EQ (variable (book->paper_, "x"), "1");
    EXPECT_EQ (variable (book->paper_, "is-paper"), "#t");
    // Book handlers get the book first and the item second. The book must be the very object that
    // the toplevel handler gets at the end, not a copy, or what the inner handlers add would be
    // lost.
    SCM const music_call = scm_car (run.calls ("book-music-handler"));
    EXPECT_TRUE (scm_is_eq (scm_car (music_call), book_scm));
    EXPECT_EQ (show (scm_cadr (music_call)), "(SequentialMusic (NoteEvent c 4))");
    // The current book is reset to #f when the block closes, so later music does not land in it.
    EXPECT_EQ (show (run.lookup ("$current-book")), "#f");
  }
  {
    // An error in the body empties the book.
    Grammar_run run;
    // The score is complete before the stray `=`, and its handler, which also adds it to the book,
    // has run once. An empty score list afterwards therefore shows that the error cleared the
    // book, not that the score never arrived.
    run.parse ("\\paper { } \\book { \\score { { c } } = }");
    Book *book = unsmob<Book> (only_call (run, "toplevel-book-handler"));
    ASSERT_TRUE (book);
    EXPECT_EQ (scm_ilength (run.calls ("book-score-handler")), 1);
    EXPECT_FALSE (book->paper_);
    EXPECT_TRUE (scm_is_null (book->scores_));
    EXPECT_NE (run.log ().find ("syntax error, unexpected '='"),
               std::string::npos) << run.log ();
  }
  {
    Grammar_run run;
    // Without a top-level \paper there is nothing to start the book's paper from: this is logged,
    // and the book is handed over with no paper. That is why the other book cases begin with a
    // \paper block.
    run.parse ("\\book { }");
    EXPECT_NE (run.log ().find ("error: need \\paper for paper block"),
               std::string::npos) << run.log ();
    Book *book = unsmob<Book> (only_call (run, "toplevel-book-handler"));
    ASSERT_TRUE (book);
    EXPECT_FALSE (book->paper_);
  }
  {
    // A book identifier is a copy; \paper after it in a body pushes.
    Grammar_run run;
    // Two calls are expected from three books in the text, because the assignment to bk makes no
    // call. The first call gets a Book that is not the object stored in bk; the second gets the
    // book whose body begins with \bk and then sets x.
    run.parse ("\\paper { } bk = \\book { } \\bk \\book { \\bk \\paper { x = 2 } }");
    EXPECT_EQ (run.log (), "");
    SCM const calls = run.calls ("toplevel-book-handler");
    ASSERT_EQ (scm_ilength (calls), 2);
    SCM const first = scm_caar (calls);
    EXPECT_TRUE (unsmob<Book> (first));
    EXPECT_FALSE (scm_is_eq (first, run.lookup ("bk")));
    Book *second = unsmob<Book> (scm_caadr (calls));
    ASSERT_TRUE (second && second->paper_);
    EXPECT_EQ (variable (second->paper_, "x"), "2");
  }
  {
    Grammar_run run;
    // A book part needs no \paper: the log stays empty here, unlike for the bare \book above.
    run.parse ("\\bookpart { \\header { t = 1 } { c } }");
    EXPECT_EQ (run.log (), "");
    Book *part = unsmob<Book> (only_call (run, "toplevel-bookpart-handler"));
    ASSERT_TRUE (part);
    EXPECT_EQ (header_field (part->header_, "t"), "1");
    EXPECT_EQ (show (run.lookup ("$current-bookpart")), "#f");
  }
}
} // namespace

namespace
{
TEST (Grammar, Trace)
{
  Grammar_run run;
  // The trace goes to stderr, so the descriptor itself is pointed at a temporary file. Flushing
  // first sends text already buffered to the real stderr and keeps it out of the trace. Between
  // the two dup2 calls no ASSERT may be added: its early return would leave stderr on the file.
  std::fflush (stderr);
  FILE *trace = std::tmpfile ();
  int const saved = dup (fileno (stderr));
  dup2 (fileno (trace), fileno (stderr));
  run.parser->set_yydebug (true);
  run.parse ("{ \"x\" }");
  run.parser->set_yydebug (false);
  // The trace still in the buffer has to reach the file before the descriptor is switched back, or
  // it would go to the real stderr.
  std::fflush (stderr);
  dup2 (saved, fileno (stderr));
  close (saved);
  // Descriptors made by dup2 share one file offset, which now stands at the end of the trace;
  // reading has to start from the beginning.
  std::rewind (trace);
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread (buffer, 1, sizeof buffer, trace)) > 0;)
    text.append (buffer, n);
  std::fclose (trace);
  EXPECT_NE (text.find ("Starting parse\n"), std::string::npos) << text;
  EXPECT_NE (text.find ("Next token is token STRING (: \"x\")"),
             std::string::npos) << text;
  EXPECT_NE (text.find ("Reducing stack by rule"), std::string::npos);
}
} // namespace

namespace
{
// Context definitions as lists (context-def mod ...), for the blocks.
struct Fake_context_defs
{
  // Members are initialised before the constructor's body runs, so this keeps the seam as it was
  // before the assignments below.
  Context_def_seam saved = context_def_seam;
  Fake_context_defs ()
  {
    context_def_seam.make_scm
      = [] { return scm_list_1 (scm_from_utf8_symbol ("context-def")); };
    context_def_seam.is_context_def = [] (SCM x) {
      return scm_is_pair (x)
             && scm_is_eq (scm_car (x), scm_from_utf8_symbol ("context-def"));
    };
    // Appends in place, so the caller's DEF stays the same object and sees the new entry. This
    // works because a definition is never empty: make_scm starts it with the symbol.
    context_def_seam.add_context_mod = [] (SCM def, SCM mod) {
      scm_append_x (scm_list_2 (def, scm_list_1 (mod)));
    };
    context_def_seam.set_origin = [] (SCM, Input const &) {};
    // A new list spine, so that appending to the clone leaves the original as it was.
    context_def_seam.clone = [] (SCM x) { return scm_list_copy (x); };
    // Puts the newest definition in front of those already in the variable, and starts a list if
    // it is unbound.
    context_def_seam.assign_context_def = [] (Output_def *out, SCM def) {
      out->set_variable (scm_from_utf8_symbol ("contexts"),
                         scm_cons (def, SCM_UNBNDP (out->c_variable ("contexts"))
                                          ? SCM_EOL
                                          : out->c_variable ("contexts")));
    };
  }
  ~Fake_context_defs () { context_def_seam = saved; }
};

TEST (Grammar, ContextBlocks)
{
  {
    // Declared before the run so that it is destroyed after it: the fake functions stay in place
    // while the parser is torn down.
    Fake_context_defs fake;
    Grammar_run run;
    run.parse ("\\layout { \\context { \\consists \"Bar_engraver\" \\with { \\remove \"Y\" } } "
               "\\context { } }");
    EXPECT_EQ (run.log (), "");
    Output_def *def = unsmob<Output_def> (run.lookup ("$defaultlayout"));
    ASSERT_TRUE (def);
    // The second, empty \context comes first, as new definitions go in front. The \remove inside
    // \with ends up in the same flat list as the \consists before it.
    EXPECT_EQ (variable (def, "contexts"),
               "((context-def) (context-def (consists \"Bar_engraver\") (remove \"Y\")))");
  }
  {
    // Without context definitions the block is left out.
    Context_def_seam const saved = context_def_seam;
    // A seam with no functions set stands for a program without context definitions; the parse has
    // to log this and carry on.
    context_def_seam = Context_def_seam {};
    Grammar_run run;
    run.parse ("\\layout { \\context { \\consists \"Bar_engraver\" } }");
    EXPECT_NE (run.log ().find ("programming error: context definitions are not available"),
               std::string::npos) << run.log ();
    // Restored by hand, so this block uses EXPECT, which goes on after a failure; an ASSERT above
    // could return and leave the empty seam for later tests.
    context_def_seam = saved;
  }
}
} // namespace
