/*
 * Checks how scripts, fingerings, tremolos, hyphens and other post-events attach to the note or
 * syllable before them. The table test hands rows of input, expected music and expected log to
 * check_music_cases, together with a block of shared definitions. The second test puts tokens into
 * the lexer by hand, parses the closing brace as text, and then compares the music and the log.
 */
#include "grammar-run.hh"
#include "parser.hh"
#include "pitch.hh"
#include "vora-lexer.hh"

#include <gtest/gtest.h>

namespace
{
char const *const definitions = R"(
dashDot = "staccato"
dashDash = "tenuto"
dashHat = #(make-music 'ArticulationEvent 'articulation-type "marcato")
dashBang = 3
ev = #(define-event-function (n) (number?) (make-music 'FingeringEvent 'digit n))
mk = #(define-music-function () () (make-music 'SkipEvent))
mm = #(define-music-function (a b) (vo:music? vo:music?) (make-music 'SequentialMusic 'elements (list a b)))
onm = #(define-music-function (n m) ((number? 5) vo:music?) (make-music 'SequentialMusic 'elements (list m) 'text (format #f "~a" n)))
)";

TEST (PostEvents, Table)
{
  // '^' gives direction=1, '_' gives direction=-1, and '-' leaves the property out. A rejected
  // post-event costs only itself: the note stays and parsing goes on. A rejected tremolo number
  // also leaves the remembered one alone, so c:3 after c:16 still yields 16, while the next row
  // expects 8 because nothing carries over between rows.
  Music_case const cases[] = {
    {"{ c-. }", "(SequentialMusic (NoteEvent c 4 articulations=((ArticulationEvent articulation-type=\"staccato\"))))", ""},
    // '-' before '-' is a neutral direction, the second the abbreviation.
    {"{ c-- }", "(SequentialMusic (NoteEvent c 4 articulations=((ArticulationEvent articulation-type=\"tenuto\"))))", ""},
    {"{ c -- d }", "(SequentialMusic (NoteEvent c 4 articulations=((ArticulationEvent articulation-type=\"tenuto\"))) (NoteEvent d 4))", ""},
    {"{ c-^ c_! }", "(SequentialMusic (NoteEvent c 4 articulations=((ArticulationEvent articulation-type=\"marcato\"))) (NoteEvent c 4))", "<string>:10:9: error: expecting string or post-event as script definition\n{ c-^ c_\n        ! }\n"},
    {"{ c^\"x\" c_\"y\" c-#\"z\" }", "(SequentialMusic (NoteEvent c 4 articulations=((TextScriptEvent text=\"x\" direction=1))) (NoteEvent c 4 articulations=((TextScriptEvent text=\"y\" direction=-1))) (NoteEvent c 4 articulations=((TextScriptEvent text=\"z\"))))", ""},
    {"{ c_1 c-2 c^3 }", "(SequentialMusic (NoteEvent c 4 articulations=((FingeringEvent digit=1 direction=-1))) (NoteEvent c 4 articulations=((FingeringEvent digit=2))) (NoteEvent c 4 articulations=((FingeringEvent digit=3 direction=1))))", ""},
    {"{ c\\3 }", "(SequentialMusic (NoteEvent c 4 articulations=((StringNumberEvent string-number=3))))", ""},
    // The tremolo subdivision: 8 at first, then the last one written.
    {"{ c4: c:16 c: c:3 }", "(SequentialMusic (NoteEvent c 4 articulations=((TremoloEvent tremolo-type=8))) (NoteEvent c 4 articulations=((TremoloEvent tremolo-type=16))) (NoteEvent c 4 articulations=((TremoloEvent tremolo-type=16))) (NoteEvent c 4 articulations=((TremoloEvent tremolo-type=16))))", "<string>:10:17: error: not a duration\n{ c4: c:16 c: c:\n                3 }\n"},
    {"{ c:99999999999999999999 }", "(SequentialMusic (NoteEvent c 4 articulations=((TremoloEvent tremolo-type=8))))", "<string>:10:5: error: not a duration\n{ c:\n    99999999999999999999 }\n"},
    {"\\lyricmode { a -- b __ }", "(SequentialMusic (LyricEvent 4 text=\"a\" articulations=((HyphenEvent))) (LyricEvent 4 text=\"b\" articulations=((ExtenderEvent))))", ""},
    {"{ c\\ev 4 c^\\ev 5 }", "(SequentialMusic (NoteEvent c 4 articulations=((FingeringEvent digit=4))) (NoteEvent c 4 articulations=((FingeringEvent digit=5 direction=1))))", ""},
    {"{ c-\\mk }", "(SequentialMusic (NoteEvent c 4))", "<string>:10:5: error: post-event expected\n{ c-\n    \\mk }\n"},
    // A fingering after a negative argument, and after a negative number.
    {"{ \\onm -3 c4-1 }", "(SequentialMusic (SequentialMusic text=\"-3\" (NoteEvent c 4 articulations=((FingeringEvent digit=1)))))", ""},
    {"x = -3 { c-1 }", "(SequentialMusic (NoteEvent c 4 articulations=((FingeringEvent digit=1))))", ""},
    // Post-events after a re-read rhythm belong to it.
    {"\\mm 8.-.-1 c", "(SequentialMusic (NoteEvent 8. articulations=((ArticulationEvent articulation-type=\"staccato\") (FingeringEvent digit=1))) (NoteEvent c 8.))", ""},
    {"{ 4-. }", "(SequentialMusic (NoteEvent 4 articulations=((ArticulationEvent articulation-type=\"staccato\"))))", ""},
  };
  check_music_cases (cases, definitions);
}

// Hyphens and extenders come only from lyric mode; one that reaches the
// grammar in another mode is reported and kept.
TEST (PostEvents, LyricTokensOutsideLyricMode)
{
  for (int token : {HYPHEN, EXTENDER})
    {
      // A fresh run for each token keeps the music and log of the first out of the second
      // comparison.
      Grammar_run run;
      Vora_lexer *lexer = run.parser->lexer_;
      // Extra tokens come back last in, first out, so they are pushed in reverse: the parser reads
      // '{', the pitch, then the hyphen or extender.
      lexer->push_extra_token (Input (), token);
      lexer->push_extra_token (Input (), NOTENAME_PITCH,
                               Pitch (-1, 0, 0).smobbed_copy ());
      lexer->push_extra_token (Input (), '{');
      // The text is read once the pushed tokens are used up, so this brace closes the pushed one.
      run.parse ("}");
      EXPECT_EQ (toplevel_music (run),
                 token == HYPHEN
                   ? "(SequentialMusic (NoteEvent c 4 articulations=((HyphenEvent))))"
                   : "(SequentialMusic (NoteEvent c 4 articulations=((ExtenderEvent))))");
      // The tokens carry an empty Input, so the message has no file, line or column in front.
      EXPECT_EQ (run.log (), "error: have to be in Lyric mode for lyrics\n");
    }
}
} // namespace
