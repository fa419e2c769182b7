#include "grammar-run.hh"

#include <gtest/gtest.h>

namespace
{
// The data files' script abbreviations and shorthand post-events, on the
// second line of each input.
char const *const shorthands = "\\include \"shorthands.vo\"\n";

TEST (Shorthands, Table)
{
  Music_case const cases[] = {
    {"{ c-. }", "(SequentialMusic (NoteEvent c 4 articulations=((ArticulationEvent articulation-type=\"staccato\"))))", ""},
    // A neutral direction, then the abbreviation Dash of dashDash.
    {"{ c-- }", "(SequentialMusic (NoteEvent c 4 articulations=((ArticulationEvent articulation-type=\"tenuto\"))))", ""},
    {"{ c-^ c-+ c-! c-> c^_ }", "(SequentialMusic (NoteEvent c 4 articulations=((ArticulationEvent articulation-type=\"marcato\"))) (NoteEvent c 4 articulations=((ArticulationEvent articulation-type=\"stopped\"))) (NoteEvent c 4 articulations=((ArticulationEvent articulation-type=\"staccatissimo\"))) (NoteEvent c 4 articulations=((ArticulationEvent articulation-type=\"accent\"))) (NoteEvent c 4 articulations=((ArticulationEvent direction=1 articulation-type=\"portato\"))))", ""},
    {"{ c~ c }", "(SequentialMusic (NoteEvent c 4 articulations=((TieEvent))) (NoteEvent c 4))", ""},
    {"{ c( d) c\\( d\\) }", "(SequentialMusic (NoteEvent c 4 articulations=((SlurEvent span-direction=-1))) (NoteEvent d 4 articulations=((SlurEvent span-direction=1))) (NoteEvent c 4 articulations=((PhrasingSlurEvent span-direction=-1))) (NoteEvent d 4 articulations=((PhrasingSlurEvent span-direction=1))))", ""},
    {"{ c8[ d] }", "(SequentialMusic (NoteEvent c 8 articulations=((BeamEvent span-direction=-1))) (NoteEvent d 8 articulations=((BeamEvent span-direction=1))))", ""},
    {"{ c\\< d\\! e\\> f\\! }", "(SequentialMusic (NoteEvent c 4 articulations=((CrescendoEvent span-direction=-1))) (NoteEvent d 4 articulations=((CrescendoEvent span-direction=1))) (NoteEvent e 4 articulations=((DecrescendoEvent span-direction=-1))) (NoteEvent f 4 articulations=((CrescendoEvent span-direction=1))))", ""},
    // Directions; each use is a copy of its own.
    {"{ c^( d_) c( }", "(SequentialMusic (NoteEvent c 4 articulations=((SlurEvent direction=1 span-direction=-1))) (NoteEvent d 4 articulations=((SlurEvent direction=-1 span-direction=1))) (NoteEvent c 4 articulations=((SlurEvent span-direction=-1))))", ""},
    // A post-event after music without post-events of its own goes to
    // the music's last note; one in front of all music to a chord of its
    // own.
    {"{ { c } ( d ) }", "(SequentialMusic (SequentialMusic (NoteEvent c 4 articulations=((SlurEvent span-direction=-1)))) (NoteEvent d 4 articulations=((SlurEvent span-direction=1))))", ""},
    {"{ ~ c }", "(SequentialMusic (EventChord (TieEvent)) (NoteEvent c 4))", "<string>:2:3: warning: Unattached TieEvent\n{ \n  ~ c }\n"},
    // The input may define its own.
    {"dashDot = \"tenuto\" \"~\" = #(make-span-event 'SlurEvent -1) { c-. d~ }", "(SequentialMusic (NoteEvent c 4 articulations=((ArticulationEvent articulation-type=\"tenuto\"))) (NoteEvent d 4 articulations=((SlurEvent span-direction=-1))))", ""},
  };
  check_music_cases (cases, shorthands);
}
} // namespace
