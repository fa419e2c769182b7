#include "engraver-recorder.hh"
#include "heads-fixture.hh"

namespace
{
void
check (std::vector<Engraver_case> const &cases, char const *names)
{
  check_engravers (cases, names, true);
}
} // namespace

TEST (Ottava_spanner_engraver, brackets_and_bounds)
{
  check (
    {
      // From the first to the last note column, the columns as supports,
      // the text the property's markup; above for an ottava alta.
      {"(OttavaBracket bound-names bounds side-support-elements text"
       " direction)",
       "{ \\ottava #1 c'''4 d''' e''' \\ottava #0 f'''4 }",
       "0 OttavaBracket - Staff bound-names=(NoteColumn NoteColumn) "
       "bounds=(0 1/2) side-support-elements=(NoteColumn NoteColumn "
       "NoteColumn) text=8va direction=1\n"},
      // Below for an ottava bassa.
      {"(OttavaBracket text direction)", "{ \\ottava #-2 c4 \\ottava #0 d4 }",
       "0 OttavaBracket - Staff text=15mb direction=-1\n"},
      // The same object twice starts nothing; an equal markup ends the
      // bracket and starts another.
      {"(OttavaBracket bounds)",
       "{ #(define t \"8va\") \\set Staff.ottavation = #t c'4"
       " \\set Staff.ottavation = #t d'4 \\set Staff.ottavation = \"8va\" e'4 }",
       "0 OttavaBracket - Staff bounds=(0 1/4)\n"
       "1/2 OttavaBracket - Staff bounds=(1/2 1/2)\n"},
      // Skips only: both bounds at the musical column where it ended.
      {"(OttavaBracket bound-names bounds)",
       "{ \\ottava #1 s4 s4 \\ottava #0 c'4 }",
       "0 OttavaBracket - Staff bound-names=(PaperColumn PaperColumn) "
       "bounds=(1/2 1/2)\n"},
      // Without an offset the definition's direction stays.
      {"(OttavaBracket text direction)",
       "{ \\set Staff.ottavation = \"x\" c'4 }",
       "0 OttavaBracket - Staff text=x direction=1\n"},
      // Running to the end: bounded by its last note column, no message.
      {"(OttavaBracket bound-names bounds)", "{ \\ottava #1 c'4 d'4 }",
       "0 OttavaBracket - Staff bound-names=(NoteColumn NoteColumn) "
       "bounds=(0 1/4)\n"},
    },
    "OttavaBracket");
}

TEST (Piano_pedal_engraver, texts_and_brackets)
{
  check (
    {
      // Text style: press, change, release.
      {"(SustainPedal text)",
       "{ c'4\\sustainOn d'4\\sustainOff\\sustainOn e'4\\sustainOff }",
       "0 SustainPedal sustain-event Staff text=Ped.\n"
       "1/4 SustainPedal sustain-event Staff text=*Ped.\n"
       "1/2 SustainPedal sustain-event Staff text=*\n"},
      // A release without a press warns, again after a release.
      {"(SustainPedal text)", "{ c'4\\sustainOff d'4\\sustainOff }",
       "source:1:6: warning: cannot find start of piano pedal: `Sustain'\n"
       "source:1:21: warning: cannot find start of piano pedal: `Sustain'\n"},
      // Too few strings.
      {"(SustainPedal text)",
       "{ \\set Staff.pedalSustainStrings = #'(\"P\") c'4\\sustainOn }",
       "source:1:47: warning: expect 3 strings for piano pedals, found: 1\n"},
      // Bracket style: press, change, release; the flare kept at the
      // meeting point only.
      {"(PianoPedalBracket bounds bracket-flare)",
       "{ \\set Staff.pedalSustainStyle = #'bracket c'4\\sustainOn "
       "d'4\\sustainOff\\sustainOn e'4\\sustainOff }",
       "0 PianoPedalBracket sustain-event Staff bounds=(0 1/4) "
       "bracket-flare=(0 . 0.5)\n"
       "1/4 PianoPedalBracket sustain-event Staff bounds=(1/4 1/2) "
       "bracket-flare=(0.5 . 0)\n"},
      {"(PianoPedalBracket bounds)",
       "{ \\set Staff.pedalSustainStyle = #'bracket c'4\\sustainOff }",
       "source:1:47: warning: cannot find start of piano pedal bracket: "
       "`Sustain'\n"},
      // Mixed: a text at the press, the bracket pointing at it; a pedal
      // down at the end ends at the last command column.
      {"(SostenutoPedal text) (PianoPedalBracket pedal-text bound-names)",
       "{ c'4\\sostenutoOn d'4\\sostenutoOff e'4\\sostenutoOn }",
       "0 SostenutoPedal sostenuto-event Staff text=Sost. Ped.\n"
       "0 PianoPedalBracket sostenuto-event Staff pedal-text=SostenutoPedal "
       "bound-names=(PaperColumn PaperColumn)\n"
       "1/2 SostenutoPedal sostenuto-event Staff text=Sost. Ped.\n"
       "1/2 PianoPedalBracket sostenuto-event Staff pedal-text=SostenutoPedal "
       "bound-names=(PaperColumn NonMusicalPaperColumn)\n"},
      // Sustain and sostenuto at once: each pedal its own marks, the
      // sostenuto's mixed.
      {"(SustainPedal text) (SostenutoPedal text)"
       " (PianoPedalBracket pedal-text bounds)",
       "{ c'4\\sustainOn\\sostenutoOn d'4\\sustainOff"
       " e'4\\sostenutoOff }",
       "0 SostenutoPedal sostenuto-event Staff text=Sost. Ped.\n"
       "0 PianoPedalBracket sostenuto-event Staff "
       "pedal-text=SostenutoPedal bounds=(0 1/2)\n"
       "0 SustainPedal sustain-event Staff text=Ped.\n"
       "1/4 SustainPedal sustain-event Staff text=*\n"},
      // Another style makes nothing.
      {"(SustainPedal text)",
       "{ \\set Staff.pedalSustainStyle = #'none c'4\\sustainOn }", ""},
    },
    "SustainPedal SostenutoPedal PianoPedalBracket");
}

TEST (Piano_pedal_align_engraver, lines)
{
  check (
    {
      // A bracket's line from its press to its release, the note columns
      // as supports; sustain and una corda apart.
      {"(SustainPedalLineSpanner bounds elements side-support-elements)"
       " (UnaCordaPedalLineSpanner bounds elements)",
       "{ \\set Staff.pedalSustainStyle = #'bracket c'4\\sustainOn\\unaCorda "
       "d'4 e'4\\sustainOff\\treCorde }",
       "0 SustainPedalLineSpanner PianoPedalBracket Staff bounds=(0 1/2) "
       "elements=(PianoPedalBracket) side-support-elements=(NoteColumn "
       "NoteColumn NoteColumn)\n"
       "0 UnaCordaPedalLineSpanner UnaCordaPedal Staff bounds=(0 0) "
       "elements=(UnaCordaPedal)\n"
       "1/2 UnaCordaPedalLineSpanner UnaCordaPedal Staff bounds=(1/2 1/2) "
       "elements=(UnaCordaPedal)\n"},
      // Sustain and sostenuto at once: a line each.
      {"(SustainPedalLineSpanner elements) (SostenutoPedalLineSpanner elements)",
       "{ c'4\\sustainOn\\sostenutoOn d'4\\sustainOff"
       " e'4\\sostenutoOff }",
       "0 SostenutoPedalLineSpanner SostenutoPedal Staff "
       "elements=(SostenutoPedal PianoPedalBracket)\n"
       "0 SustainPedalLineSpanner SustainPedal Staff "
       "elements=(SustainPedal SustainPedal)\n"},
      // Texts in consecutive steps share a line; a step between parts them.
      {"(SustainPedalLineSpanner elements)",
       "{ c'4\\sustainOn d'4\\sustainOff e'4 f'4\\sustainOn }",
       "0 SustainPedalLineSpanner SustainPedal Staff elements=(SustainPedal "
       "SustainPedal)\n"
       "3/4 SustainPedalLineSpanner SustainPedal Staff "
       "elements=(SustainPedal)\n"},
      // Pedal marks of no pedal's event (one in each of the two steps)
      // join the sustain line.
      {"(SustainPedalLineSpanner elements)",
       "\\new Staff \\with { \\consists #`((process-music . ,(lambda (e)"
       " (vo:grob-set-property! (vo:engraver-make-grob e 'SustainPedal '())"
       " 'text \"*\")))) } { c'4 }",
       "programming error: Unknown piano pedal type.  Defaulting to sustain\n"
       "programming error: Unknown piano pedal type.  Defaulting to sustain\n"
       "0 SustainPedalLineSpanner SustainPedal Staff "
       "elements=(SustainPedal SustainPedal)\n"
       "level 1\n"},
    },
    "SustainPedalLineSpanner SostenutoPedalLineSpanner"
    " UnaCordaPedalLineSpanner");
}

TEST (Episema_engraver, starts_stops_and_bounds)
{
  check (
    {
      // From the first head to the last of the stop step, every head a
      // support.
      {"(Episema bound-names bounds side-support-elements)",
       "{ c'4\\episemInitium d' e'\\episemFinis f' }",
       "0 Episema episema-event Voice bound-names=(NoteHead NoteHead) "
       "bounds=(0 1/2) side-support-elements=(NoteHead NoteHead NoteHead)\n"},
      // A chord at the start: the first head left, the last right.
      {"(Episema bound-names bounds)",
       "{ <c' e' g'>4\\episemInitium\\episemFinis }",
       "0 Episema episema-event Voice bound-names=(NoteHead NoteHead) "
       "bounds=(0 0)\n"},
      // The faults.
      {"(Episema bounds)",
       "{ c'4\\episemFinis d'4\\episemInitium e'4\\episemInitium "
       "f'4\\episemFinis g'4\\episemInitium }",
       "source:1:6: warning: cannot find start of episema\n"
       "source:1:40: warning: already have an episema\n"
       "source:1:74: warning: unterminated episema\n"
       "1/4 Episema episema-event Voice bounds=(1/4 3/4)\n"
       "1 #f - Voice\n"},
      // One that starts on a skip after another ended: its left bound the
      // skip's column, not the last column of the one before.
      {"(Episema bound-names bounds)",
       "{ c'4\\episemInitium d'4\\episemFinis s4\\episemInitium"
       " e'4\\episemFinis }",
       "0 Episema episema-event Voice bound-names=(NoteHead NoteHead) "
       "bounds=(0 1/4)\n"
       "1/2 Episema episema-event Voice bound-names=(PaperColumn NoteHead) "
       "bounds=(1/2 3/4)\n"},
      // Two starts in one step: the later one, without a warning.
      {"(Episema bounds)",
       "{ c'4\\episemInitium\\episemInitium d'4\\episemFinis }",
       "0 Episema episema-event Voice bounds=(0 1/4)\n"},
    },
    "Episema");
}
