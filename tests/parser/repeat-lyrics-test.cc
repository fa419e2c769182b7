/*
 * Checks \repeat with its alternatives, and the ways of tying lyrics to a voice. Both tests pass
 * rows of input, expected music and expected log to check_music_cases. The repeat rows look at how
 * alternatives are assigned and how bad arguments are survived; the lyrics rows look at where the
 * lyrics are attached, which context name links them to the notes, and when lyric mode starts and
 * ends.
 */
#include "grammar-run.hh"

#include <gtest/gtest.h>

namespace
{
// The type word picks the music's name, so volta gives VoltaRepeatedMusic and tremolo gives
// TremoloRepeatedMusic. Type and count may each be written plainly, as a string or identifier, or
// as a Scheme value. The printed form shows the body first and then the alternatives at the same
// level, so the first row lists c, d and e side by side.
TEST (Repeats, Table)
{
  // A bad count is replaced by 0 and the repeat survives, whereas an unknown type drops the repeat
  // and leaves just its body. The errors are placed accordingly: column 15 is the count, column 1
  // the whole construct. 99999999999 fails like a negative number because it exceeds 4294967295,
  // the largest 32-bit unsigned value. In the row with two \alternative blocks, d goes to the
  // inner repeat of 3 and e to the outer one of 2.
  Music_case const cases[] = {
    {"\\repeat volta 2 { c } \\alternative { { d } { e } }", "(VoltaRepeatedMusic repeat-count=2 (SequentialMusic (NoteEvent c 4)) (SequentialMusic (NoteEvent d 4)) (SequentialMusic (NoteEvent e 4)))", ""},
    // Without \\alternative the alternatives are '().
    {"\\repeat unfold 3 c \\repeat percent 2 { c } \\repeat tremolo 4 { c16 d }", "(UnfoldedRepeatedMusic repeat-count=3 (NoteEvent c 4)) (PercentRepeatedMusic repeat-count=2 (SequentialMusic (NoteEvent c 4))) (TremoloRepeatedMusic repeat-count=4 (SequentialMusic (NoteEvent c 16) (NoteEvent d 16)))", ""},
    {"n = 2 \\repeat \"volta\" \\n c \\repeat #\"unfold\" #3 c", "(VoltaRepeatedMusic repeat-count=2 (NoteEvent c 4)) (UnfoldedRepeatedMusic repeat-count=3 (NoteEvent c 4))", ""},
    // \\alternative goes to the innermost \\repeat without one.
    {"\\repeat volta 2 \\repeat volta 3 { c } \\alternative { { d } } \\alternative { { e } }", "(VoltaRepeatedMusic repeat-count=2 (VoltaRepeatedMusic repeat-count=3 (SequentialMusic (NoteEvent c 4)) (SequentialMusic (NoteEvent d 4))) (SequentialMusic (NoteEvent e 4)))", ""},
    {"\\repeat volta 2 \\repeat volta 3 { c } \\alternative { { d } }", "(VoltaRepeatedMusic repeat-count=2 (VoltaRepeatedMusic repeat-count=3 (SequentialMusic (NoteEvent c 4)) (SequentialMusic (NoteEvent d 4))))", ""},
    // A bad count or type is reported; the music stays.
    {"\\repeat volta #-1 c", "(VoltaRepeatedMusic repeat-count=0 (NoteEvent c 4))", "<string>:1:15: error: not an unsigned integer\n\\repeat volta \n              #-1 c\n"},
    {"\\repeat volta 99999999999 c", "(VoltaRepeatedMusic repeat-count=0 (NoteEvent c 4))", "<string>:1:15: error: not an unsigned integer\n\\repeat volta \n              99999999999 c\n"},
    {"\\repeat volta #'x c", "(VoltaRepeatedMusic repeat-count=0 (NoteEvent c 4))", "<string>:1:15: error: not an unsigned integer\n\\repeat volta \n              #'x c\n"},
    {"\\repeat foo 2 { c } { d }", "(SequentialMusic (NoteEvent c 4)) (SequentialMusic (NoteEvent d 4))", "<string>:1:1: error: unknown repeat type `foo': must be volta, unfold, percent or tremolo\n\n\\repeat foo 2 { c } { d }\n"},
  };
  check_music_cases (cases);
}

// Lyrics find their notes by the voice's context-id, which must equal the associated-context of
// each LyricCombineMusic. A voice written with a name keeps it; one without gets a generated name.
// The \lyricsto command takes the name as given and builds no voice; it sets
// associated-context-type only when a type is written, as in Staff = "s".
TEST (Lyrics, Table)
{
  // Generated names start again at uniqueContext0 in each row, so rows can be added or moved
  // freely. A named voice uses up no number: after the voice "v", the next one is still
  // uniqueContext0. Two \addlyrics after one voice share its name and sit beside it in a single
  // SimultaneousMusic. Plain music is wrapped in a Voice without create-new, which appears only
  // where \new was written. In the markup row, "lo" has no duration and takes the 2 from "la".
  Music_case const cases[] = {
    // The lyrics attach inside the Staff, to the Voice, which gets a name.
    {"\\new Staff \\new Voice { c } \\addlyrics { la }", "(ContextSpeccedMusic context-type=Staff create-new=#t (SimultaneousMusic (ContextSpeccedMusic context-type=Voice context-id=\"uniqueContext0\" create-new=#t (SequentialMusic (NoteEvent c 4))) (ContextSpeccedMusic context-type=Lyrics create-new=#t (LyricCombineMusic associated-context=\"uniqueContext0\" associated-context-type=Voice (SequentialMusic (LyricEvent 4 text=\"la\"))))))", ""},
    // Plain music goes into a voice of its own; several lyrics in written
    // order, each with its own context mods; then note mode again.
    {"{ c } \\addlyrics { la } \\addlyrics \\with { x = 1 } { lo } { d }", "(SimultaneousMusic (ContextSpeccedMusic context-type=Voice context-id=\"uniqueContext0\" (SequentialMusic (NoteEvent c 4))) (ContextSpeccedMusic context-type=Lyrics create-new=#t (LyricCombineMusic associated-context=\"uniqueContext0\" associated-context-type=Voice (SequentialMusic (LyricEvent 4 text=\"la\")))) (ContextSpeccedMusic context-type=Lyrics create-new=#t property-operations=((assign x 1)) (LyricCombineMusic associated-context=\"uniqueContext0\" associated-context-type=Voice (SequentialMusic (LyricEvent 4 text=\"lo\"))))) (SequentialMusic (NoteEvent d 4))", ""},
    {"\\new Voice = \"v\" { c } \\addlyrics { la } \\new Voice { d } \\addlyrics { lo }", "(SimultaneousMusic (ContextSpeccedMusic context-type=Voice context-id=\"v\" create-new=#t (SequentialMusic (NoteEvent c 4))) (ContextSpeccedMusic context-type=Lyrics create-new=#t (LyricCombineMusic associated-context=\"v\" associated-context-type=Voice (SequentialMusic (LyricEvent 4 text=\"la\"))))) (SimultaneousMusic (ContextSpeccedMusic context-type=Voice context-id=\"uniqueContext0\" create-new=#t (SequentialMusic (NoteEvent d 4))) (ContextSpeccedMusic context-type=Lyrics create-new=#t (LyricCombineMusic associated-context=\"uniqueContext0\" associated-context-type=Voice (SequentialMusic (LyricEvent 4 text=\"lo\")))))", ""},
    {"\\new Voice { c } \\addlyrics { la } \\addlyrics { lo }", "(SimultaneousMusic (ContextSpeccedMusic context-type=Voice context-id=\"uniqueContext0\" create-new=#t (SequentialMusic (NoteEvent c 4))) (ContextSpeccedMusic context-type=Lyrics create-new=#t (LyricCombineMusic associated-context=\"uniqueContext0\" associated-context-type=Voice (SequentialMusic (LyricEvent 4 text=\"la\")))) (ContextSpeccedMusic context-type=Lyrics create-new=#t (LyricCombineMusic associated-context=\"uniqueContext0\" associated-context-type=Voice (SequentialMusic (LyricEvent 4 text=\"lo\")))))", ""},
    // \\addlyrics continues the innermost construct: here the body of the
    // repeat.
    {"\\repeat volta 2 { c } \\addlyrics { la }", "(VoltaRepeatedMusic repeat-count=2 (SimultaneousMusic (ContextSpeccedMusic context-type=Voice context-id=\"uniqueContext0\" (SequentialMusic (NoteEvent c 4))) (ContextSpeccedMusic context-type=Lyrics create-new=#t (LyricCombineMusic associated-context=\"uniqueContext0\" associated-context-type=Voice (SequentialMusic (LyricEvent 4 text=\"la\"))))))", ""},
    // Lyric mode is on for the first word: a.b is one syllable.
    {"{ c } \\addlyrics { a.b }", "(SimultaneousMusic (ContextSpeccedMusic context-type=Voice context-id=\"uniqueContext0\" (SequentialMusic (NoteEvent c 4))) (ContextSpeccedMusic context-type=Lyrics create-new=#t (LyricCombineMusic associated-context=\"uniqueContext0\" associated-context-type=Voice (SequentialMusic (LyricEvent 4 text=\"a.b\")))))", ""},
    {"\\lyricsto \"v\" { la }", "(LyricCombineMusic associated-context=\"v\" (SequentialMusic (LyricEvent 4 text=\"la\")))", ""},
    {"\\lyricsto Staff = \"s\" { a.b } { c }", "(LyricCombineMusic associated-context=\"s\" associated-context-type=Staff (SequentialMusic (LyricEvent 4 text=\"a.b\"))) (SequentialMusic (NoteEvent c 4))", ""},
    {"lyr = \\lyricmode { lo } \\new Lyrics \\lyricsto v \\lyr", "(ContextSpeccedMusic context-type=Lyrics create-new=#t (LyricCombineMusic associated-context=\"v\" (SequentialMusic (LyricEvent 4 text=\"lo\"))))", ""},
    // A markup value in lyric mode is a syllable, with a duration; outside
    // it is no music.
    {"\\lyricmode { $\"la\" 2 #\"lo\" -- }", "(SequentialMusic (LyricEvent 2 text=\"la\") (LyricEvent 2 text=\"lo\" articulations=((HyphenEvent))))", ""},
    {"{ $\"x\" c }", "(SequentialMusic (NoteEvent c 4))", "<string>:1:3: warning: Ignoring non-music expression\n{ \n  $\"x\" c }\n"},
  };
  // The rows that go on with { d } or { c } after lyrics also prove that note mode is back: in
  // lyric mode those letters would come out as a LyricEvent.
  check_music_cases (cases);
}
} // namespace
