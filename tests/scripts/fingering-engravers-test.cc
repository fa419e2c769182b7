// The arpeggio, fingering and fingering column engravers over real
// scores, through the recorder.
#include "engraver-recorder.hh"
#include "heads-fixture.hh"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
void
check (std::vector<Engraver_case> const &cases, char const *names)
{
  check_engravers (cases, names, true);
}

// Arpeggios in both staves, then in the lower one only.
char const *const staff_group
  = "\\new StaffGroup << \\new Staff { <c' e'>4\\arpeggio <c' e'>4 }"
    " \\new Staff { <c e>4\\arpeggio <c e>4\\arpeggio } >>";
char const *const connected
  = "\\layout { \\context { \\StaffGroup connectArpeggios = ##t } }\n"
    "\\new StaffGroup << \\new Staff { <c' e'>4\\arpeggio <c' e'>4 }"
    " \\new Staff { <c e>4\\arpeggio <c e>4\\arpeggio } >>";
} // namespace

TEST (Arpeggio_engraver, events_and_spans)
{
  check (
    {
      // One per chord: its stem as Y parent, its heads as supports.
      {"(Arpeggio stems side-support-elements)",
       "{ <c' e' g'>4\\arpeggio }",
       "0 Arpeggio arpeggio-event Voice stems=(Stem) "
       "side-support-elements=(NoteHead NoteHead NoteHead)\n"},
      // Two events in a step make one; two that differ warn.
      {"(Arpeggio)", "{ <c' e'>4\\arpeggio\\arpeggio }",
       "0 Arpeggio arpeggio-event Voice\n"},
      {"(Arpeggio arpeggio-direction)",
       "{ <c' e'>4\\arpeggio"
       " -#(make-music 'ArpeggioEvent 'arpeggio-direction 1) }",
       "source:1:11: warning: conflict with event: `arpeggio-event'\n"
       "source:1:21: warning: discarding event: `arpeggio-event'\n"
       "0 Arpeggio arpeggio-event Voice arpeggio-direction=-\n"},
    },
    "Arpeggio");
  // Connected over two staves: one more arpeggio, with both stems, the
  // staves' own made transparent; one staff alone, or unset, keeps them.
  check (
    {
      {"(Arpeggio stems transparent)", connected,
       "0 Arpeggio arpeggio-event Voice stems=(Stem) transparent=#t\n"
       "0 Arpeggio arpeggio-event Voice stems=(Stem) transparent=#t\n"
       "0 Arpeggio - StaffGroup stems=(Stem Stem) transparent=-\n"
       "1/4 Arpeggio arpeggio-event Voice stems=(Stem) transparent=-\n"},
      {"(Arpeggio stems transparent)", staff_group,
       "0 Arpeggio arpeggio-event Voice stems=(Stem) transparent=-\n"
       "0 Arpeggio arpeggio-event Voice stems=(Stem) transparent=-\n"
       "1/4 Arpeggio arpeggio-event Voice stems=(Stem) transparent=-\n"},
    },
    "Arpeggio");
  // Every note column of the step keeps the span arpeggio to its left,
  // beside its own staff's.
  check ({{"(NoteColumn conditional-elements)", connected,
           "0 NoteColumn NoteHead Voice conditional-elements=(Arpeggio Arpeggio)\n"
           "0 NoteColumn NoteHead Voice conditional-elements=(Arpeggio Arpeggio)\n"
           "1/4 NoteColumn NoteHead Voice conditional-elements=-\n"
           "1/4 NoteColumn NoteHead Voice conditional-elements=(Arpeggio)\n"}},
         "NoteColumn");
}

TEST (Fingering_engraver, priorities_and_directions)
{
  check (
    {
      // Undirected: above, 200 and 201, the later event made first.
      {"(Fingering script-priority direction text)", "{ c'4-1-2 }",
       "0 Fingering fingering-event Voice script-priority=201 direction=1 "
       "text=2\n"
       "0 Fingering fingering-event Voice script-priority=200 direction=1 "
       "text=1\n"},
      // A definition's priority counts from there, in event order.
      {"(Fingering script-priority text)",
       "{ \\override Fingering.script-priority = #100 c'4-1-2-3 }",
       "0 Fingering fingering-event Voice script-priority=102 text=3\n"
       "0 Fingering fingering-event Voice script-priority=101 text=2\n"
       "0 Fingering fingering-event Voice script-priority=100 text=1\n"},
      // A forced direction wins; an override's stays; a callback is
      // replaced by up.
      {"(Fingering direction)",
       "{ c'4_1 \\override Fingering.direction = #-1 c'4-2"
       " \\override Fingering.direction = #(lambda (g) -1) c'4-3 c'4_4 }",
       "0 Fingering fingering-event Voice direction=-1\n"
       "1/4 Fingering fingering-event Voice direction=-1\n"
       "1/2 Fingering fingering-event Voice direction=1\n"
       "3/4 Fingering fingering-event Voice direction=-1\n"},
      // Aligned on the note column's main heads; without a note column
      // this engraver gives no X parent (the paper column takes it).
      {"(Fingering X-parent X-align-on-main-noteheads)", "{ c'4-1 }",
       "0 Fingering fingering-event Voice X-parent=NoteColumn "
       "X-align-on-main-noteheads=#t\n"},
      {"(Fingering X-parent)",
       "\\new Voice \\with { \\remove \"Rhythmic_column_engraver\" }"
       " { c'4-1 }",
       "0 Fingering fingering-event Voice X-parent=PaperColumn\n"},
      // The lower voice's fingerings go below.
      {"(Fingering direction)", "{ \\voiceTwo c'4-1 }",
       "0 Fingering fingering-event Voice direction=-1\n"},
    },
    "Fingering");
}

TEST (New_fingering_engraver, orientations)
{
  // Each fingering of the chord, in the order made:
  //   text direction side-axis script-priority
  struct Case
  {
    char const *orientations;
    char const *chord;
    std::vector<std::string> fingerings;
    char const *messages = "";
  };
  Case const cases[] = {
    // Up: all above, priorities from the staff position, so that the
    // highest note's stands outermost.
    {"(up)", "<c'-1 e'-3 g'-5>", {"1 1 1 200", "3 1 1 202", "5 1 1 204"}},
    {"(up down)", "<c'-1 e'-3 g'-5>",
     {"1 -1 1 200", "3 1 1 202", "5 1 1 204"}},
    // Sideways: no priority.
    {"(left)", "<c'-1 e'-3 g'-5>", {"1 -1 0 -", "3 -1 0 -", "5 -1 0 -"}},
    {"(up left)", "<c'-1 e'-3 g'-5>", {"1 -1 0 -", "3 -1 0 -", "5 1 1 204"}},
    {"(up down left)", "<c'-1 e'-3 g'-5>",
     {"1 -1 1 200", "3 -1 0 -", "5 1 1 204"}},
    {"(left right)", "<c'-1 e'-3 g'-5>", {"1 1 0 -", "3 1 0 -", "5 1 0 -"}},
    // A single note takes the first vertical slot.
    {"(up left)", "<c'-1>", {"1 1 1 200"}},
    {"(down right)", "<c'-1>", {"1 -1 1 200"}},
    // A forced direction keeps its place; the others share the rest.
    {"(left)", "<c'-1 e'_3 g'-5>", {"1 -1 0 -", "3 -1 1 198", "5 -1 0 -"}},
    {"(up left)", "<c'-1 e'^3 g'-5>", {"1 -1 0 -", "3 1 1 202", "5 -1 0 -"}},
    // No orientation at all: both warnings, at the lowest fingering; the
    // fingerings below.
    {"()", "<c'-1 e'-3>", {"1 -1 1 200", "3 -1 1 198"},
     "source:1:40: warning: no placement found for fingerings\n"
     "source:1:40: warning: placing below\n"},
  };
  for (Case const &c : cases)
    {
      std::string const source = std::string ("{ \\set fingeringOrientations = #'")
                                 + c.orientations + " " + c.chord + "4 }";
      std::string expected = c.messages;
      for (std::string const &f : c.fingerings)
        {
          std::string fields[4];
          std::istringstream in (f);
          in >> fields[0] >> fields[1] >> fields[2] >> fields[3];
          expected += "0 Fingering fingering-event Voice text=" + fields[0]
                      + " direction=" + fields[1] + " side-axis=" + fields[2]
                      + " script-priority=" + fields[3] + "\n";
        }
      EXPECT_EQ (recorded ("(Fingering text direction side-axis script-priority)",
                           source, "Fingering", true),
                 expected)
        << source;
    }
}

TEST (New_fingering_engraver, string_numbers_harmonics_and_scripts)
{
  check (
    {
      // A string number without a stencil makes none.
      {"(StringNumber text)",
       "{ <c'\\1 e'\\2>4 \\override StringNumber.stencil = ##f <c'\\3>4 }",
       "0 NoteHead note-event Voice\n"
       "0 NoteHead note-event Voice\n"
       "0 StringNumber string-number-event Voice text=1\n"
       "0 StringNumber string-number-event Voice text=2\n"
       "1/4 NoteHead note-event Voice\n"},
      // A harmonic head's dots go unless harmonicDots is set.
      {"(NoteHead style) (Dots)",
       "{ <c' g'\\harmonic>4. \\set harmonicDots = ##t <c' g'\\harmonic>4. }",
       "0 NoteHead note-event Voice style=default\n"
       "0 NoteHead note-event Voice style=harmonic\n"
       "0 Dots NoteHead Voice\n"
       "3/8 NoteHead note-event Voice style=default\n"
       "3/8 NoteHead note-event Voice style=harmonic\n"
       "3/8 Dots NoteHead Voice\n"
       "3/8 Dots NoteHead Voice\n"},
      // One fingering beside a note is aligned on it; several beside a
      // chord have their stencils centred instead.
      {"(Fingering X-parent Y-offset avoid-slur side-axis direction)",
       "{ \\set fingeringOrientations = #'(right) <c'-1>4"
       " \\set fingeringOrientations = #'(left) <c'-1 e'-2>4 }",
       "0 NoteHead note-event Voice\n"
       "0 Fingering fingering-event Voice X-parent=NoteHead"
       " Y-offset=-0.43464363235113185 avoid-slur=inside side-axis=0"
       " direction=1\n"
       "1/4 NoteHead note-event Voice\n"
       "1/4 NoteHead note-event Voice\n"
       "1/4 Fingering fingering-event Voice X-parent=FingeringColumn"
       " Y-offset=0.0 avoid-slur=inside side-axis=0 direction=-1\n"
       "1/4 Fingering fingering-event Voice X-parent=FingeringColumn"
       " Y-offset=0.0 avoid-slur=inside side-axis=0 direction=-1\n"},
      // Only the last-made script takes the step's accidental.
      {"(Script side-support-elements)", "{ <cis'-. -> e'>4 }",
       "0 NoteHead note-event Voice\n"
       "0 NoteHead note-event Voice\n"
       "0 Script articulation-event Voice"
       " side-support-elements=(NoteHead NoteHead Stem)\n"
       "0 Script articulation-event Voice"
       " side-support-elements=(Accidental NoteHead NoteHead Stem)\n"},
      // Above a chord each fingering stands on its head, or, aligned on
      // the main heads, on the note column: none without one.
      {"(Fingering X-parent)", "{ <c'-1 e'-2>4 }",
       "0 NoteHead note-event Voice\n"
       "0 NoteHead note-event Voice\n"
       "0 Fingering fingering-event Voice X-parent=NoteHead\n"
       "0 Fingering fingering-event Voice X-parent=NoteHead\n"},
      {"(Fingering X-parent)",
       "\\new Voice \\with { \\remove \"Rhythmic_column_engraver\" }"
       " { \\override Fingering.X-align-on-main-noteheads = ##t"
       " <c'-1 e'-2>4 }",
       "0 NoteHead note-event Voice\n"
       "0 NoteHead note-event Voice\n"
       "0 Fingering fingering-event Voice X-parent=PaperColumn\n"
       "0 Fingering fingering-event Voice X-parent=PaperColumn\n"},
      // Texts on a chord's note are refused.
      {"(TextScript)", "{ <c'^\"a\" e'>4 }",
       "source:1:6: warning: cannot add text scripts to individual note"
       " heads\n"
       "0 NoteHead note-event Voice\n"
       "0 NoteHead note-event Voice\n"},
    },
    "StringNumber NoteHead Dots TextScript Fingering Script");
}

TEST (Fingering_column_engraver, columns_made_and_killed)
{
  check (
    {
      // Three to the left: a column holding them; the right one killed
      // (a killed grob shows as #f).
      {"(FingeringColumn fingerings)",
       "{ \\set fingeringOrientations = #'(left) <c'-1 e'-3 g'-5>4 }",
       "0 FingeringColumn - Voice fingerings=(Fingering Fingering Fingering)\n"
       "0 #f - Voice\n"},
      // A fingering left and a stroke finger right: both made, both
      // killed.
      {"(FingeringColumn fingerings)",
       "{ \\set fingeringOrientations = #'(left)"
       " <c'-1\\rightHandFinger #2 >4 }",
       "0 #f - Voice\n0 #f - Voice\n"},
      // Both to the right: the left one killed.
      {"(FingeringColumn fingerings)",
       "{ \\set fingeringOrientations = #'(left right) <c'-1 g'-5>4 }",
       "0 #f - Voice\n"
       "0 FingeringColumn - Voice fingerings=(Fingering Fingering)\n"},
      // Above the chord: made and killed.
      {"(FingeringColumn fingerings)",
       "{ \\set fingeringOrientations = #'(up) <c'-1 g'-5>4 }",
       "0 #f - Voice\n0 #f - Voice\n"},
      // One without a stencil is left out, but counts for making them.
      {"(FingeringColumn fingerings)",
       "{ \\set fingeringOrientations = #'(left)"
       " <c'-1 e'-\\tweak stencil ##f -3 g'-5>4"
       " <c'-1 e'-\\tweak stencil ##f -3>4 }",
       "0 FingeringColumn - Voice fingerings=(Fingering Fingering)\n"
       "0 #f - Voice\n1/4 #f - Voice\n1/4 #f - Voice\n"},
      // String numbers beside a chord are spread as well.
      {"(FingeringColumn fingerings)",
       "{ \\set stringNumberOrientations = #'(left) <c'\\3 e'\\2>4 }",
       "0 FingeringColumn - Voice fingerings=(StringNumber StringNumber)\n"
       "0 #f - Voice\n"},
      // A single fingering makes none.
      {"(FingeringColumn fingerings)",
       "{ \\set fingeringOrientations = #'(left) <c'-1>4 }", ""},
    },
    "FingeringColumn");
  check ({
      // A sideways one without a side is not filed; with one other
      // finger grob both columns are made and killed.
      {"(Fingering side-axis direction) (FingeringColumn fingerings)",
       "\\new Voice \\with { \\consists #(let ((made #f))"
       " `((process-music . ,(lambda (e) (if (not made)"
       " (let ((g (vo:engraver-make-grob e 'Fingering '())))"
       " (set! made #t) (vo:grob-set-property! g 'text \"x\")"
       " (vo:grob-set-property! g 'side-axis 0)"
       " (vo:grob-set-property! g 'direction 0))))))) } { c'4-1 }",
       "warning: Cannot add a fingering without a direction.\n"
       "0 Fingering fingering-event Voice side-axis=1 direction=1\n"
       "0 Fingering - Voice side-axis=0 direction=0\n"
       "0 #f - Voice\n0 #f - Voice\n"},
    },
    "Fingering FingeringColumn");
  // The step's arpeggio stands left of the fingerings set left, not of
  // those above.
  check ({
      {"(Arpeggio side-support-elements)",
       "{ \\set fingeringOrientations = #'(left) <c'-1 e'-3>4\\arpeggio"
       " \\set fingeringOrientations = #'(up) <c'-1 e'-3>4\\arpeggio }",
       "0 Arpeggio arpeggio-event Voice "
       "side-support-elements=(NoteHead NoteHead Fingering Fingering)\n"
       "1/4 Arpeggio arpeggio-event Voice "
       "side-support-elements=(NoteHead NoteHead)\n"},
    },
    "Arpeggio");
}
