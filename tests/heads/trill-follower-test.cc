// Pitched trills and voice-follower lines over real scores, through the
// recorder: the grobs made, their links and their supports.
#include "engraver-recorder.hh"
#include "heads-fixture.hh"

#include <cstdlib>
#include <iostream>

namespace
{
char const *const trill_names
  = "TrillPitchHead TrillPitchAccidental TrillPitchGroup";
char const *const trill_shown
  = "(TrillPitchHead staff-position accidental-grob)"
    " (TrillPitchAccidental alteration side-support-elements)"
    " (TrillPitchGroup elements side-support-elements)";

void
run (std::vector<Engraver_case> const &cases, char const *names)
{
  if (std::getenv ("COMPLETION_DUMP"))
    for (Engraver_case const &c : cases)
      std::cout << "=== " << c.source << "\n"
                << recorded (c.shown, c.source, names, true);
  check_engravers (cases, names, true);
}
} // namespace

TEST (Pitched_trill_engraver, heads_and_accidentals)
{
  run ({
    // A natural always shows; the group is placed beside the note's head
    // and stem; the end of the trill makes nothing.
    {trill_shown, "{ \\pitchedTrill c''2\\startTrillSpan d'' c''2\\stopTrillSpan }",
     "0 TrillPitchHead trill-span-event Voice staff-position=8 accidental-grob=TrillPitchAccidental\n"
     "0 TrillPitchGroup trill-span-event Voice elements=(TrillPitchHead TrillPitchAccidental) side-support-elements=(NoteHead Stem)\n"
     "0 TrillPitchAccidental trill-span-event Voice alteration=0 side-support-elements=(TrillPitchHead)\n"},
    // A sharp the bar already shows is not repeated; in the next bar it is.
    {trill_shown,
     "{ fis''4 \\pitchedTrill e''2\\startTrillSpan fis'' d''4\\stopTrillSpan |"
     "  \\pitchedTrill e''2\\startTrillSpan fis'' d''2\\stopTrillSpan }",
     "1/4 TrillPitchHead trill-span-event Voice staff-position=10 accidental-grob=-\n"
     "1/4 TrillPitchGroup trill-span-event Voice elements=(TrillPitchHead) side-support-elements=(NoteHead Stem)\n"
     "1 TrillPitchHead trill-span-event Voice staff-position=10 accidental-grob=TrillPitchAccidental\n"
     "1 TrillPitchGroup trill-span-event Voice elements=(TrillPitchHead TrillPitchAccidental) side-support-elements=(NoteHead Stem)\n"
     "1 TrillPitchAccidental trill-span-event Voice alteration=1/2 side-support-elements=(TrillPitchHead)\n"},
    // Another alteration in the bar, or a natural recorded: shown.
    {trill_shown,
     "{ f''4 \\pitchedTrill e''4\\startTrillSpan fis'' f''4\\stopTrillSpan"
     "  \\pitchedTrill e''4\\startTrillSpan f'' }",
     "1/4 TrillPitchHead trill-span-event Voice staff-position=10 accidental-grob=TrillPitchAccidental\n"
     "1/4 TrillPitchGroup trill-span-event Voice elements=(TrillPitchHead TrillPitchAccidental) side-support-elements=(NoteHead Stem)\n"
     "1/4 TrillPitchAccidental trill-span-event Voice alteration=1/2 side-support-elements=(TrillPitchHead)\n"
     "3/4 TrillPitchHead trill-span-event Voice staff-position=10 accidental-grob=TrillPitchAccidental\n"
     "3/4 TrillPitchGroup trill-span-event Voice elements=(TrillPitchHead TrillPitchAccidental) side-support-elements=(NoteHead Stem)\n"
     "3/4 TrillPitchAccidental trill-span-event Voice alteration=0 side-support-elements=(TrillPitchHead)\n"},
    // force-accidental on the trill start shows the repeated sharp.
    {trill_shown,
     "forced = #(define-event-function (ev) (vo:music?)"
     "  (vo:music-set-property! ev 'force-accidental #t) ev)"
     "{ fis''4 \\pitchedTrill e''2-\\forced \\startTrillSpan fis'' }",
     "1/4 TrillPitchHead trill-span-event Voice staff-position=10 accidental-grob=TrillPitchAccidental\n"
     "1/4 TrillPitchGroup trill-span-event Voice elements=(TrillPitchHead TrillPitchAccidental) side-support-elements=(NoteHead Stem)\n"
     "1/4 TrillPitchAccidental trill-span-event Voice alteration=1/2 side-support-elements=(TrillPitchHead)\n"},
    // Records set by hand after the first step (where the key engraver
    // resets them), the accidental engraver removed: a tied
    // record counts as no alteration, an entry of another shape as no
    // entry; an entry of this bar with the sharp hides it.
    {trill_shown,
     "\\new Staff \\with { \\remove \"Accidental_engraver\" }"
     "{ c''4 \\set Staff.localAlterations = #'(((1 . 3) tied 1 . 0))"
     "  \\pitchedTrill e''2\\startTrillSpan fis'' }",
     "1/4 TrillPitchHead trill-span-event Voice staff-position=10 accidental-grob=TrillPitchAccidental\n"
     "1/4 TrillPitchGroup trill-span-event Voice elements=(TrillPitchHead TrillPitchAccidental) side-support-elements=(NoteHead Stem)\n"
     "1/4 TrillPitchAccidental trill-span-event Voice alteration=1/2 side-support-elements=(TrillPitchHead)\n"},
    {trill_shown,
     "\\new Staff \\with { \\remove \"Accidental_engraver\" }"
     "{ c''4 \\set Staff.localAlterations = #'(((1 . 3) . 1/2))"
     "  \\pitchedTrill e''2\\startTrillSpan fis'' }",
     "1/4 TrillPitchHead trill-span-event Voice staff-position=10 accidental-grob=TrillPitchAccidental\n"
     "1/4 TrillPitchGroup trill-span-event Voice elements=(TrillPitchHead TrillPitchAccidental) side-support-elements=(NoteHead Stem)\n"
     "1/4 TrillPitchAccidental trill-span-event Voice alteration=1/2 side-support-elements=(TrillPitchHead)\n"},
    {trill_shown,
     "\\new Staff \\with { \\remove \"Accidental_engraver\" }"
     "{ c''4 \\set Staff.localAlterations = #'(((1 . 3) 1/2 1 . 0))"
     "  \\pitchedTrill e''2\\startTrillSpan fis'' }",
     "1/4 TrillPitchHead trill-span-event Voice staff-position=10 accidental-grob=-\n"
     "1/4 TrillPitchGroup trill-span-event Voice elements=(TrillPitchHead) side-support-elements=(NoteHead Stem)\n"},
    // Without a pitch, nothing.
    {trill_shown, "{ c''2\\startTrillSpan c''2\\stopTrillSpan }",
     ""},
    // Two pitched trills in one step of one engraver: the second is made,
    // and only it gets the supports.
    {trill_shown,
     "\\new Staff \\with { \\consists \"Pitched_trill_engraver\" }"
     "  << { \\pitchedTrill c''2\\startTrillSpan d'' } \\\\"
     "     { \\pitchedTrill a'2\\startTrillSpan b' } >>",
     "programming error: already have a trill head.\n"
     "0 TrillPitchHead trill-span-event Voice staff-position=8 accidental-grob=TrillPitchAccidental\n"
     "0 TrillPitchGroup trill-span-event Voice elements=(TrillPitchHead TrillPitchAccidental) side-support-elements=(NoteHead Stem)\n"
     "0 TrillPitchAccidental trill-span-event Voice alteration=0 side-support-elements=(TrillPitchHead)\n"
     "0 TrillPitchHead trill-span-event Voice staff-position=6 accidental-grob=TrillPitchAccidental\n"
     "0 TrillPitchGroup trill-span-event Voice elements=(TrillPitchHead TrillPitchAccidental) side-support-elements=(NoteHead Stem)\n"
     "0 TrillPitchAccidental trill-span-event Voice alteration=0 side-support-elements=(TrillPitchHead)\n"
     "0 TrillPitchHead trill-span-event Staff staff-position=2 accidental-grob=TrillPitchAccidental\n"
     "0 TrillPitchGroup trill-span-event Staff elements=(TrillPitchHead TrillPitchAccidental) side-support-elements=-\n"
     "0 TrillPitchAccidental trill-span-event Staff alteration=0 side-support-elements=(TrillPitchHead)\n"
     "0 TrillPitchHead trill-span-event Staff staff-position=0 accidental-grob=TrillPitchAccidental\n"
     "0 TrillPitchGroup trill-span-event Staff elements=(TrillPitchHead TrillPitchAccidental) side-support-elements=(NoteHead NoteHead Stem Stem)\n"
     "0 TrillPitchAccidental trill-span-event Staff alteration=0 side-support-elements=(TrillPitchHead)\n"
     "level 1\n"},
  }, trill_names);
}

TEST (Pitched_trill_engraver, pitched_trill_command)
{
  run ({
    // A chord's trill start takes the pitch too.
    {trill_shown, "{ \\pitchedTrill <c'' e''>2\\startTrillSpan g'' }",
     "0 TrillPitchHead trill-span-event Voice staff-position=11 accidental-grob=TrillPitchAccidental\n"
     "0 TrillPitchGroup trill-span-event Voice elements=(TrillPitchHead TrillPitchAccidental) side-support-elements=(NoteHead NoteHead Stem)\n"
     "0 TrillPitchAccidental trill-span-event Voice alteration=0 side-support-elements=(TrillPitchHead)\n"},
    // No trill start: the warning, and the note unchanged.
    {trill_shown, "{ \\pitchedTrill c''2 d'' }",
     "source:1:17: warning: no trill start for \\pitchedTrill\n"},
    {trill_shown, "{ c''2\\startTrillSpan \\pitchedTrill c''2\\stopTrillSpan d'' }",
     "source:1:37: warning: no trill start for \\pitchedTrill\n"},
  }, trill_names);
}

TEST (Note_head_line_engraver, lines)
{
  char const *const shown = "(VoiceFollower bounds bound-names)";
  char const *const names = "VoiceFollower";
  run ({
    // Over and back: two lines, none for the first note.
    {shown,
     "<< \\new Staff = \"up\" { \\set followVoice = ##t c''4 d''"
     "  \\change Staff = \"down\" c4 d \\change Staff = \"up\" e''2 }"
     "   \\new Staff = \"down\" { s1 s1 } >>",
     "1/2 VoiceFollower NoteHead Voice bounds=(1/4 1/2) bound-names=(NoteHead NoteHead)\n"
     "1 VoiceFollower NoteHead Voice bounds=(3/4 1) bound-names=(NoteHead NoteHead)\n"},
    // Set after the change: the change is forgotten.
    {shown,
     "<< \\new Staff = \"up\" { c''4 \\change Staff = \"down\" c4"
     "  \\set followVoice = ##t d4 e4 }"
     "   \\new Staff = \"down\" { s1 } >>",
     ""},
    // A voice in no Staff context never gets a line.
    {shown,
     "\\layout { \\context { \\Staff \\name \"Lane\" \\alias \"Lane\" }"
     "  \\context { \\Score \\accepts \"Lane\" } }"
     "<< \\new Lane = \"a\" { \\set followVoice = ##t c''4"
     "  \\change Lane = \"b\" c4 } \\new Lane = \"b\" { s2 } >>",
     ""},
    // Over a step without heads, from the chord's last head.
    {shown,
     "<< \\new Staff = \"up\" { \\set followVoice = ##t <c'' e''>4 s4"
     "  \\change Staff = \"down\" <c e>4 }"
     "   \\new Staff = \"down\" { s1 } >>",
     "1/2 VoiceFollower NoteHead Voice bounds=(0 1/2) bound-names=(NoteHead NoteHead)\n"},
  }, names);
}
