/*
 * Checks the property commands, both as music and inside a \with block. In music, a command
 * becomes an element of its own, wrapped in the context it applies to; in a \with block it becomes
 * an entry in the property-operations list of the new context. Both tests pass rows of input,
 * expected music and expected log to check_music_cases, without shared definitions.
 */
#include "grammar-run.hh"

#include <gtest/gtest.h>

namespace
{
// The path is split by position: an optional context, then the grob, then the property path.
// Staff.Foo.bar.baz gives the context Staff, the grob Foo and the path (bar baz), while
// NoteHead.color has no context and falls back to Bottom. Foo shows that an unfamiliar name is
// accepted as a grob once a context stands before it.
TEST (Properties, Music)
{
  // A bad path still consumes its '=' and value, so the c behind it is parsed as an ordinary note.
  // The error points at the start of the path: in the first bad row, column 13 is the S of Staff.
  // A value can be a number, string, symbol, pitch or symbol list. In the row ending in c4.d, the
  // revert path must stop at a, as no dot follows; c4. is then a dotted note, and d inherits its
  // duration.
  Music_case const cases[] = {
    // A path starting with a grob name is in Bottom.
    {"{ \\override NoteHead.color = #'red }", "(SequentialMusic (ContextSpeccedMusic context-type=Bottom (OverrideProperty symbol=NoteHead grob-property-path=(color) grob-value=red)))", ""},
    {"{ \\override Staff.NoteHead.color = 3 }", "(SequentialMusic (ContextSpeccedMusic context-type=Staff (OverrideProperty symbol=NoteHead grob-property-path=(color) grob-value=3)))", ""},
    {"{ \\override Staff.Foo.bar.baz = -2 }", "(SequentialMusic (ContextSpeccedMusic context-type=Staff (OverrideProperty symbol=Foo grob-property-path=(bar baz) grob-value=-2)))", ""},
    // No property, or no grob: void music in place, the music around intact.
    {"{ \\override Staff.NoteHead = 1 c }", "(SequentialMusic (SequentialMusic void=#t) (NoteEvent c 4))", "<string>:1:13: error: bad grob property path\n{ \\override \n            Staff.NoteHead = 1 c }\n"},
    {"{ \\override color = 1 c }", "(SequentialMusic (SequentialMusic void=#t) (NoteEvent c 4))", "<string>:1:13: error: bad grob property path\n{ \\override \n            color = 1 c }\n"},
    {"{ \\set fontSize = 3 }", "(SequentialMusic (ContextSpeccedMusic context-type=Bottom (PropertySet symbol=fontSize value=3)))", ""},
    {"{ \\set Staff.instrumentName = \"Vl\" }", "(SequentialMusic (ContextSpeccedMusic context-type=Staff (PropertySet symbol=instrumentName value=\"Vl\")))", ""},
    // A context property path has one or two elements.
    {"{ \\set Staff.foo.bar = 1 c }", "(SequentialMusic (SequentialMusic void=#t) (NoteEvent c 4))", "<string>:1:8: error: bad context property path\n{ \\set \n       Staff.foo.bar = 1 c }\n"},
    // ... of symbols: a number is no property.
    {"{ \\unset 1 \\set Staff.1 = 2 c }", "(SequentialMusic (SequentialMusic void=#t) (SequentialMusic void=#t) (NoteEvent c 4))", "<string>:1:10: error: bad context property path\n{ \\unset \n         1 \\set Staff.1 = 2 c }\n<string>:1:17: error: bad context property path\n{ \\unset 1 \\set \n                Staff.1 = 2 c }\n"},
    {"{ \\unset Staff.fontSize \\unset fontSize }", "(SequentialMusic (ContextSpeccedMusic context-type=Staff (PropertyUnset symbol=fontSize)) (ContextSpeccedMusic context-type=Bottom (PropertyUnset symbol=fontSize)))", ""},
    {"{ \\set x = Staff.NoteHead \\set y = c' }", "(SequentialMusic (ContextSpeccedMusic context-type=Bottom (PropertySet symbol=x value=(Staff NoteHead))) (ContextSpeccedMusic context-type=Bottom (PropertySet symbol=y value=c')))", ""},
    // The rest of the path is read again: written in pieces, by Scheme keys.
    {"{ \\override Staff.NoteHead.a = c \\revert Staff.NoteHead.a c4.d }", "(SequentialMusic (ContextSpeccedMusic context-type=Staff (OverrideProperty symbol=NoteHead grob-property-path=(a) grob-value=c)) (ContextSpeccedMusic context-type=Staff (RevertProperty symbol=NoteHead grob-property-path=(a))) (NoteEvent c 4.) (NoteEvent d 4.))", ""},
    {"{ \\revert NoteHead.color }", "(SequentialMusic (ContextSpeccedMusic context-type=Bottom (RevertProperty symbol=NoteHead grob-property-path=(color))))", ""},
    {"{ \\revert Staff.NoteHead.color }", "(SequentialMusic (ContextSpeccedMusic context-type=Staff (RevertProperty symbol=NoteHead grob-property-path=(color))))", ""},
    {"{ \\revert Staff . NoteHead . color }", "(SequentialMusic (ContextSpeccedMusic context-type=Staff (RevertProperty symbol=NoteHead grob-property-path=(color))))", ""},
    {"{ \\revert Staff #'NoteHead #'color }", "(SequentialMusic (ContextSpeccedMusic context-type=Staff (RevertProperty symbol=NoteHead grob-property-path=(color))))", ""},
    {"{ \\revert #'(Staff NoteHead) . color c }", "(SequentialMusic (ContextSpeccedMusic context-type=Staff (RevertProperty symbol=NoteHead grob-property-path=(color))) (NoteEvent c 4))", ""},
    {"{ \\change Staff = \"up\" \\change Staff = down }", "(SequentialMusic (ContextChange change-to-type=Staff change-to-id=\"up\") (ContextChange change-to-type=Staff change-to-id=\"down\"))", ""},
  };
  check_music_cases (cases);
}

// There is no context part in these paths, since the block already belongs to one: the first
// element is the grob. In a push entry the value stands before the property path, so \override
// Foo.bar.baz = #'x becomes (push Foo x bar baz), and the path is simply the rest of the list. A
// pop entry has the grob and path alone.
TEST (Properties, ContextMods)
{
  // The expected lists depend on order: x is assigned first and unset last, and sorting or merging
  // the operations would fail the comparison. A path may be joined by dots, spaced out or given as
  // Scheme values, with the same entry as result. The row with a lone Foo ends in a syntax error,
  // unlike a bad path in music: no void music takes its place, error-found elements appear
  // instead, and the 2 after the sign is read as a note without pitch.
  Music_case const cases[] = {
    // Property operations in a \\with block keep their written order.
    {"{ \\new Staff \\with { x = 1 \\override Foo.bar = 2 \\revert Foo.bar \\unset x } c }", "(SequentialMusic (ContextSpeccedMusic context-type=Staff create-new=#t property-operations=((assign x 1) (push Foo 2 bar) (pop Foo bar) (unset x)) (NoteEvent c 4)))", ""},
    // Path elements after a dot are never note names.
    {"{ \\new Staff \\with { x = 1 \\override A.b = 2 \\revert A.b \\unset x } c }", "(SequentialMusic (ContextSpeccedMusic context-type=Staff create-new=#t property-operations=((assign x 1) (push A 2 b) (pop A b) (unset x)) (NoteEvent c 4)))", ""},
    {"{ \\new Staff \\with { \\override Foo.bar.baz = #'x \\revert Foo . bar \\revert #'Foo #\"bar\" } c }", "(SequentialMusic (ContextSpeccedMusic context-type=Staff create-new=#t property-operations=((push Foo x bar baz) (pop Foo bar) (pop Foo bar)) (NoteEvent c 4)))", ""},
    // A one-element path is backed up for more, so '=' is unexpected.
    {"{ \\new Staff \\with { \\override Foo = 2 } c }", "(SequentialMusic (Music error-found=#t) (Music error-found=#t) (NoteEvent 2))", "<string>:1:36: error: syntax error, unexpected '='\n{ \\new Staff \\with { \\override Foo \n                                   = 2 } c }\n"},
    {"{ \\new Staff \\with { \\consists \"Bar_engraver\" fontSize = -1 } c }", "(SequentialMusic (ContextSpeccedMusic context-type=Staff create-new=#t property-operations=((consists \"Bar_engraver\") (assign fontSize -1)) (NoteEvent c 4)))", ""},
  };
  check_music_cases (cases);
}
} // namespace
