#include "grammar-run.hh"

#include <gtest/gtest.h>

namespace
{
// Functions whose music shows what they were given: the first argument
// as the text of their music, music arguments as its elements.
char const *const definitions = R"(
#(define (positive-integer? x) (and (integer? x) (positive? x)))
#(define (shown . args)
   (make-music 'SequentialMusic
               'elements (filter vo:music? args)
               'text (format #f "~s" (filter (lambda (x) (not (vo:music? x)))
                                             args))))
nm = #(define-music-function (n m) (number? vo:music?) (shown n m))
onm = #(define-music-function (n m) ((number? 5) vo:music?) (shown n m))
inm = #(define-music-function (n m) ((integer? 5) vo:music?) (shown n m))
sm = #(define-music-function (s m) (string? vo:music?) (shown s m))
lm = #(define-music-function (l m) (symbol-list? vo:music?) (shown l m))
dm = #(define-music-function (d m) (vo:duration? vo:music?) (shown d m))
mm = #(define-music-function (a b) (vo:music? vo:music?) (shown a b))
no = #(define-music-function (m n) (vo:music? (number? 5)) (shown m n))
nn = #(define-music-function (a b) (number? number?) (shown a b))
oo = #(define-music-function (a b m) ((number? 1) (string? "s") vo:music?) (shown a b m))
boom = #(define-music-function (n) (number?) (error "boom"))
pnm = #(define-music-function (n m) ((positive-integer? 5) vo:music?) (shown n m))
em = #(define-music-function (e m) (vo:event? vo:music?) (shown e m))
sem = #(define-music-function (s m) ((string? "d") vo:music?) (shown s m))
ev = #(define-event-function (n) (number?) (make-music 'FingeringEvent 'digit n))
sf = #(define-scheme-function (a b) (number? number?) (+ a b))
)";

TEST (FunctionCall, Arguments)
{
  Music_case const cases[] = {
    {"\\nm 3 c4", "(SequentialMusic text=\"(3)\" (NoteEvent c 4))", ""},
    // An optional argument: skipped, given, defaulted, negative.
    {"\\onm c4", "(SequentialMusic text=\"(5)\" (NoteEvent c 4))", ""},
    {"\\onm 7 c4", "(SequentialMusic text=\"(7)\" (NoteEvent c 4))", ""},
    {"\\onm \\default c4", "(SequentialMusic text=\"(5)\" (NoteEvent c 4))", ""},
    {"\\onm -3 c4", "(SequentialMusic text=\"(-3)\" (NoteEvent c 4))", ""},
    // Refused as a number and as a fingering: the music gets the fingering.
    {"{ \\pnm -3 c4 }", "(SequentialMusic (SequentialMusic text=\"(5)\" (FingeringEvent digit=3)) (NoteEvent c 4))", ""},
    {"\\sm foo c", "(SequentialMusic text=\"(\\\"foo\\\")\" (NoteEvent c 4))", ""},
    {"\\lm Staff.NoteHead c", "(SequentialMusic text=\"((Staff NoteHead))\" (NoteEvent c 4))", ""},
    {"\\dm 4. c", "(SequentialMusic text=\"(#<Duration 4. >)\" (NoteEvent c 4))", ""},
    {"\\mm 4. c", "(SequentialMusic text=\"()\" (NoteEvent 4.) (NoteEvent c 4.))", ""},
    // A last optional argument: given or \default.
    {"\\no c \\default", "(SequentialMusic text=\"(5)\" (NoteEvent c 4))", ""},
    {"\\no c4 7", "(SequentialMusic text=\"(7)\" (NoteEvent c 4))", ""},
    {"\\nn 1 2.5", "(SequentialMusic text=\"(1 2.5)\")", ""},
    // A run of optional arguments that all back up; a skip skips the rest.
    {"\\oo c", "(SequentialMusic text=\"(1 \\\"s\\\")\" (NoteEvent c 4))", ""},
    {"\\oo 2 c", "(SequentialMusic text=\"(2 \\\"s\\\")\" (NoteEvent c 4))", ""},
    {"{ \\oo 2 x c }", "(SequentialMusic (SequentialMusic text=\"(2 \\\"x\\\")\" (NoteEvent c 4)))", ""},
    {"{ \\oo x c }", "(SequentialMusic (SequentialMusic void=#t) (NoteEvent c 4))", "<string>:24:7: error: wrong type for argument 3.  Expecting music, found \"x\"\n{ \\oo \n      x c }\n"},
    // Post-event arguments; one refused by an optional argument goes on.
    {"\\em ^\"x\" c", "(SequentialMusic text=\"()\" (TextScriptEvent text=\"x\" direction=1) (NoteEvent c 4))", ""},
    {"\\em \\3 c", "(SequentialMusic text=\"()\" (StringNumberEvent string-number=3) (NoteEvent c 4))", ""},
    {"\\sem \\3", "(SequentialMusic text=\"(\\\"d\\\")\" (StringNumberEvent string-number=3))", ""},
    {"{ \\nm \\sf 1 2 c }", "(SequentialMusic (SequentialMusic text=\"(3)\" (NoteEvent c 4)))", ""},
    // Failed arguments: each reports its position; the call gives void music.
    {"\\nm c c", "(SequentialMusic void=#t)", "<string>:24:5: error: wrong type for argument 1.  Expecting number, found #<Pitch c >\n\\nm \n    c c\n"},
    {"\\nn x y", "(SequentialMusic void=#t)", "<string>:24:5: error: wrong type for argument 1.  Expecting number, found \"x\"\n\\nn \n    x y\n<string>:24:7: error: wrong type for argument 2.  Expecting number, found \"y\"\n\\nn x \n      y\n"},
    {"\\no c x", "(SequentialMusic void=#t)", "<string>:24:7: error: wrong type for argument 2.  Expecting number, found \"x\"\n\\no c \n      x\n"},
    {"\\boom 1 { c }", "(SequentialMusic void=#t) (SequentialMusic (NoteEvent c 4))", "<string>:24:1: error: boom\n\n\\boom 1 { c }\n"},
  };
  check_music_cases (cases, definitions);
}

char const *const more_definitions = R"(
pso = #(define-music-function (n s m) ((positive-integer? 5) (string? "s") vo:music?) (shown n s m))
#(define (two a b) (shown a b))
arity = #(vo:make-music-function (list vo:music? number?) two)
)";

TEST (FunctionCall, RefusedDefaults)
{
  Music_case const cases[] = {
    // A default that its own predicate refuses (#f for an optional pitch)
    // still stands for the omitted argument.
    {"\\opm { c }", "(SequentialMusic text=\"(#f)\" (SequentialMusic (NoteEvent c 4)))", ""},
    {"\\opm \\default { c }", "(SequentialMusic text=\"(#f)\" (SequentialMusic (NoteEvent c 4)))", ""},
    {"\\opm d' { c }", "(SequentialMusic text=\"(#<Pitch d' >)\" (SequentialMusic (NoteEvent c 4)))", ""},
    {"\\oopm { c }", "(SequentialMusic text=\"(1 #f)\" (SequentialMusic (NoteEvent c 4)))", ""},
  };
  check_music_cases (cases, std::string (definitions) + R"(
opm = #(define-music-function (p m) ((vo:pitch?) vo:music?) (shown p m))
oopm = #(define-music-function (n p m) ((number? 1) (vo:pitch?) vo:music?) (shown n p m))
)");
}

TEST (FunctionCall, BackupRunsAndFailedCalls)
{
  Music_case const cases[] = {
    // A run of optional arguments that all back up the same tokens ends
    // at the mandatory one.
    {"{ \\pso -3 c4 }", "(SequentialMusic (SequentialMusic text=\"(5 \\\"s\\\")\" (FingeringEvent digit=3)) (NoteEvent c 4))", ""},
    {"{ \\pso \\default c4 }", "(SequentialMusic (SequentialMusic text=\"(5 \\\"s\\\")\" (NoteEvent c 4)))", ""},
    {"{ \\pso 2 \\default c4 }", "(SequentialMusic (SequentialMusic text=\"(2 \\\"s\\\")\" (NoteEvent c 4)))", ""},
    // A procedure taking another number of arguments than the signature
    // says: a located error and void music.
    {"\\arity 1 { c }", "(SequentialMusic void=#t) (SequentialMusic (NoteEvent c 4))", "<string>:28:1: error: Wrong number of arguments to #<procedure two (a b)>\n\n\\arity 1 { c }\n"},
  };
  check_music_cases (cases, std::string (definitions) + more_definitions);
}

TEST (FunctionCall, TrailingOptionalArgumentsLeftOut)
{
  Music_case const cases[] = {
    // Where nothing that could be an argument follows, the last optional
    // arguments take their defaults: a closing brace, the end of input.
    {"{ \\no c }", "(SequentialMusic (SequentialMusic text=\"(5)\" (NoteEvent c 4)))", ""},
    {"\\no c", "(SequentialMusic text=\"(5)\" (NoteEvent c 4))", ""},
    {"<< \\no c >>", "(SimultaneousMusic (SequentialMusic text=\"(5)\" (NoteEvent c 4)))", ""},
    {"{ \\onn }", "(SequentialMusic (SequentialMusic text=\"(1 \\\"s\\\")\"))", ""},
    {"{ \\onn 2 }", "(SequentialMusic (SequentialMusic text=\"(2 \\\"s\\\")\"))", ""},
    {"{ \\onn 2 x }", "(SequentialMusic (SequentialMusic text=\"(2 \\\"x\\\")\"))", ""},
    {"{ \\onn \\default }", "(SequentialMusic (SequentialMusic text=\"(1 \\\"s\\\")\"))", ""},
    {"{ c4 \\onn } { d4 }", "(SequentialMusic (NoteEvent c 4) (SequentialMusic text=\"(1 \\\"s\\\")\")) (SequentialMusic (NoteEvent d 4))", ""},
    // A token that can be an argument is still read as one and checked.
    {"{ \\no c d }", "(SequentialMusic (SequentialMusic void=#t))", "<string>:26:9: error: wrong type for argument 2.  Expecting number, found #<Pitch d >\n{ \\no c \n        d }\n"},
  };
  check_music_cases (cases, std::string (definitions) + R"(
onn = #(define-music-function (n s) ((number? 1) (string? "s")) (shown n s))
)");
}

TEST (FunctionCall, PartialApplications)
{
  Music_case const cases[] = {
    {"part = \\nm 3 \\etc \\part c4", "(SequentialMusic text=\"(3)\" (NoteEvent c 4))", ""},
    {"part = \\nm 3 \\onm 7 \\etc \\part c4", "(SequentialMusic text=\"(3)\" (SequentialMusic text=\"(7)\" (NoteEvent c 4)))", ""},
    {"part = \\oo 2 \\etc \\part c4", "(SequentialMusic text=\"(2 \\\"s\\\")\" (NoteEvent c 4))", ""},
    // A direction before a partial application, or alone.
    {"part = ^\\ev \\etc { c\\part 3 }", "(SequentialMusic (NoteEvent c 4 articulations=((FingeringEvent digit=3 direction=1))))", ""},
    {"part = _\\etc { c\\part \\ev 2 }", "(SequentialMusic (NoteEvent c 4 articulations=((FingeringEvent digit=2 direction=-1))))", ""},
    {"part = -\\ev \\etc { c\\part 3 }", "(SequentialMusic (NoteEvent c 4 articulations=((FingeringEvent digit=3))))", ""},
    {"part = \\nm x \\etc", "", "<string>:24:12: error: wrong type for argument 1.  Expecting number, found \"x\"\npart = \\nm \n           x \\etc\n"},
    // Property operations lacking their value; one may take it from a
    // partial application.
    {"part = \\override NoteHead.color = \\etc { \\part #'red }", "(SequentialMusic (ContextSpeccedMusic context-type=Bottom (OverrideProperty symbol=NoteHead grob-property-path=(color) grob-value=red)))", ""},
    {"part = \\set Staff.fontSize = \\etc { \\part 3 }", "(SequentialMusic (ContextSpeccedMusic context-type=Staff (PropertySet symbol=fontSize value=3)))", ""},
    {"part = \\override Staff.NoteHead.color = \\sf 1 \\etc { \\part 2 }", "(SequentialMusic (ContextSpeccedMusic context-type=Staff (OverrideProperty symbol=NoteHead grob-property-path=(color) grob-value=3)))", ""},
    // A bad path fails the whole application.
    {"part = \\override Foo.bar = \\etc", "", "<string>:24:18: error: bad grob property path\npart = \\override \n                 Foo.bar = \\etc\n"},
    {"part = \\set Staff.a.b = \\nm 3 \\etc", "", "<string>:24:13: error: bad context property path\npart = \\set \n            Staff.a.b = \\nm 3 \\etc\n"},
  };
  for (Music_case const &c : cases)
    {
      Grammar_run run;
      run.parse (std::string (definitions) + c.input);
      EXPECT_EQ (toplevel_music (run), c.music) << c.input;
      EXPECT_EQ (run.log (), c.log) << c.input;
      // A failed partial application is stored as #f.
      EXPECT_EQ (scm_is_false (run.lookup ("part")), c.music[0] == '\0')
        << c.input;
    }
}
} // namespace

namespace
{
// A failing call is a located error of level 1; the parse goes on.
TEST (FunctionCall, FailuresRaiseTheErrorLevel)
{
  char const *const inputs[] = {"\\boom 1 { c }", "{ c\\ev x } { c }",
                                "\\nn x y { c }", "part = \\oo x \\etc { c }",
                                "{ \\onm } { c }", "{ \\mm c } { c }"};
  for (char const *input : inputs)
    {
      Grammar_run run;
      run.parse (std::string (definitions) + input);
      EXPECT_EQ (run.parser->error_level_, 1) << input;
      SCM const calls = run.calls ("toplevel-music-handler");
      ASSERT_TRUE (scm_is_pair (calls)) << input;
      EXPECT_EQ (show (scm_caar (scm_last_pair (calls))),
                 "(SequentialMusic (NoteEvent c 4))")
        << input;
    }
}
} // namespace

namespace
{
// A value of the wrong type is shown as values in messages are: long
// music by its start and end around an elision, not kilobytes of it.
TEST (FunctionCall, WrongTypeShowsValueBounded)
{
  std::string notes;
  for (int i = 0; i < 200; i++)
    notes += "c d e f ";
  Grammar_run run;
  run.parse (std::string (definitions) + "\\nn { " + notes + "} 1");
  std::string const log = run.log ();
  std::string const start = "<string>:24:5: error: wrong type for argument 1."
                            "  Expecting number, found #<Prob: Music";
  EXPECT_EQ (log.compare (0, start.size (), start), 0) << log;
  EXPECT_NE (log.find ("\n :\n :\n"), std::string::npos) << log;
  // The message and the quoted line with the music's notes.
  EXPECT_LT (log.size (), 300 + 2 * notes.size ()) << log.size ();
  EXPECT_LT (log.find ("\n" + std::string ("\\nn")), 400u) << log;
}
} // namespace
