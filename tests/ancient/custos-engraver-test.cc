#include "engraver-recorder.hh"
#include "heads-fixture.hh"

#include <string>

namespace
{
char const *const names = "Custos";
char const *const shown = "(Custos staff-position style)";
} // namespace

TEST (Custos_engraver, at_bars)
{
  // On a mensural staff, middle C at -6.
  check_engravers ({
    // A chord after a bar: three custodes, the last head's first; none
    // at the first note, where no bar is.
    {shown, "\\new MensuralStaff { c'1 <c' e' g'>1 }",
     "1 Custos NoteHead MensuralStaff staff-position=-2 style=mensural\n"
     "1 Custos NoteHead MensuralStaff staff-position=-4 style=mensural\n"
     "1 Custos NoteHead MensuralStaff staff-position=-6 style=mensural\n"},
    // Notes between bars give none, and are forgotten by the next bar.
    {shown, "\\new MensuralStaff { c'2 d'2 r1 e'1 }",
     "2 Custos NoteHead MensuralStaff staff-position=-4 style=mensural\n"},
    // A bar that only whichBar announces.
    {shown, "\\new MensuralStaff \\with { \\remove \"Bar_engraver\" }"
            " { c'1 f'1 }",
     "1 Custos NoteHead MensuralStaff staff-position=-3 style=mensural\n"},
    // With stems the step is acknowledged again: still one custos a head.
    {shown, "\\new MensuralStaff { c'2 d' <e' g'>4 a'4 b'2 }",
     "1 Custos NoteHead MensuralStaff staff-position=-2 style=mensural\n"
     "1 Custos NoteHead MensuralStaff staff-position=-4 style=mensural\n"},
    // Middle C where the staff's middleCPosition says.
    {shown, "\\new Staff \\with { \\consists \"Custos_engraver\" }"
            " { \\clef bass c'1 c'1 }",
     "1 Custos NoteHead Staff staff-position=6 style=mensural\n"},
    // Drum notes have no pitch: no custos.
    {shown, "\\new DrumStaff \\with { \\consists \"Custos_engraver\" }"
            " \\drummode { sn1 sn1 }",
     ""},
  }, names, true);
}

TEST (Custos_engraver, last_step_custodes_are_killed)
{
  // The music ends at the bar where d' begins: its custos is made, then
  // killed: its properties and name are gone.
  check_engravers ({
    {shown, "\\new MensuralStaff { c'1 d'1*0 }",
     "1 #f - MensuralStaff\n"},
    // A step after it: the custos stays.
    {shown, "\\new MensuralStaff { c'1 d'1 }",
     "1 Custos NoteHead MensuralStaff staff-position=-5 style=mensural\n"},
  }, names, true);
}
