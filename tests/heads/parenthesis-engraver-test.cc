#include "engraver-recorder.hh"
#include "heads-fixture.hh"

TEST (Parenthesis_engraver, parenthesized_events)
{
  char const *const names = "NoteHead Rest Dots Beam Accidental ParenthesesItem";
  check_engravers (
    {
      // The sizes add up; an unset size counts as 0.  The parentheses
      // are caused by the head, so they are not parenthesized again.
      {"(ParenthesesItem font-size elements)",
       "{ \\override NoteHead.font-size = #-2"
       "  \\override ParenthesesItem.font-size = #1 \\parenthesize c'4 d'4 }",
       "0 NoteHead note-event Voice\n"
       "0 ParenthesesItem NoteHead Voice font-size=-1.0 elements=(NoteHead)\n"
       "1/4 NoteHead note-event Voice\n"},
      {"(ParenthesesItem font-size elements)", "{ \\parenthesize c'4 }",
       "0 NoteHead note-event Voice\n"
       "0 ParenthesesItem NoteHead Voice font-size=0.0 elements=(NoteHead)\n"},
      // Every item of the event: the head and the rest; dots and
      // accidentals are caused by their heads.  In a chord, one note.
      {"(ParenthesesItem elements)",
       "{ \\parenthesize cis'4. \\parenthesize r4 <c' \\parenthesize e'>4 }",
       "0 NoteHead note-event Voice\n"
       "0 Dots NoteHead Voice\n"
       "0 ParenthesesItem NoteHead Voice elements=(NoteHead)\n"
       "0 Accidental NoteHead Voice\n"
       "3/8 Rest rest-event Voice\n"
       "3/8 ParenthesesItem Rest Voice elements=(Rest)\n"
       "5/8 NoteHead note-event Voice\n"
       "5/8 NoteHead note-event Voice\n"
       "5/8 ParenthesesItem NoteHead Voice elements=(NoteHead)\n"
       "5/8 Accidental NoteHead Voice\n"},
      {"(ParenthesesItem elements)", "{ c'8-\\parenthesize [ d'8 ] }",
       "source:1:6: warning: Don't know how to parenthesize spanners.\n"
       "0 NoteHead note-event Voice\n"
       "0 Beam beam-event Voice\n"
       "1/8 NoteHead note-event Voice\n"},
      // Only #t counts.
      {"(ParenthesesItem elements)",
       "{ #(make-music 'NoteEvent 'duration (vo:make-duration 2 0)"
       "     'pitch (vo:make-pitch 0 0) 'parenthesize 1) }",
       "0 NoteHead note-event Voice\n"},
    },
    names, true);
}
