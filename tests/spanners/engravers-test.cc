#include "engraver-recorder.hh"
#include "heads-fixture.hh"

namespace
{
void
check (std::vector<Engraver_case> const &cases, char const *names)
{
  check_engravers (cases, names, true);
}

// The voice's own empty musical column would hide the score's: refused.
char const *const without_columns
  = "\\applycontext #(lambda (c) (vo:context-set-property! c "
    "'currentMusicalColumn #f))";
} // namespace

TEST (Text_spanner_engraver, starts_stops_and_bounds)
{
  check (
    {
      // From the first note column to the one of the stop, all four
      // columns attached.
      {"(TextSpanner bound-names bounds note-columns)",
       "{ c'4\\startTextSpan d' e' f'\\stopTextSpan }",
       "0 TextSpanner text-span-event Voice bound-names=(NoteColumn "
       "NoteColumn) bounds=(0 3/4) note-columns=(NoteColumn NoteColumn "
       "NoteColumn NoteColumn)\n"},
      // A start without a note: the musical column of its moment.
      {"(TextSpanner bound-names bounds)",
       "{ s4\\startTextSpan c'4 d'4\\stopTextSpan }",
       "0 TextSpanner text-span-event Voice bound-names=(PaperColumn "
       "NoteColumn) bounds=(0 1/2)\n"},
      // A stop and a start on one note: the old spanner ends at its
      // musical column, the new one takes the note column.
      {"(TextSpanner bound-names bounds)",
       "{ c'4\\startTextSpan d'4\\stopTextSpan\\startTextSpan e'4\\stopTextSpan }",
       "0 TextSpanner text-span-event Voice bound-names=(NoteColumn "
       "PaperColumn) bounds=(0 1/4)\n"
       "1/4 TextSpanner text-span-event Voice bound-names=(NoteColumn "
       "NoteColumn) bounds=(1/4 1/2)\n"},
      // The event's direction; none keeps the definition's.
      {"(TextSpanner direction)",
       "{ c'4_\\startTextSpan d'4\\stopTextSpan e'4\\startTextSpan f'4\\stopTextSpan }",
       "0 TextSpanner text-span-event Voice direction=-1\n"
       "1/2 TextSpanner text-span-event Voice direction=1\n"},
      // The faults: a stop alone, a start while one runs, two starts in
      // one step, a start never stopped (removed).
      {"(TextSpanner bounds)",
       "{ c'4\\stopTextSpan d'4\\startTextSpan e'4\\startTextSpan f'4\\stopTextSpan }",
       "source:1:6: warning: cannot find start of text spanner\n"
       "source:1:41: warning: already have a text spanner\n"
       "1/4 TextSpanner text-span-event Voice bounds=(1/4 3/4)\n"},
      {"(TextSpanner bounds)",
       "{ c'4\\startTextSpan-\\tweak color #'(1 0 0) \\startTextSpan d'4\\stopTextSpan }",
       "source:1:6: warning: conflict with event: `text-span-event'\n"
       "source:1:20: warning: discarding event: `text-span-event'\n"
       "0 TextSpanner text-span-event Voice bounds=(0 1/4)\n"},
      {"(TextSpanner bounds)", "{ c'4\\startTextSpan d'4 }",
       "source:1:6: warning: unterminated text spanner\n"
       "0 #f - Voice\n"},
      // A score cannot hide the musical column: the spanners on spacers
      // keep their bounds.
      {"(TextSpanner bounds)",
       ("\\new Voice { " + std::string (without_columns)
        + " s4\\startTextSpan c'4\\stopTextSpan s4\\startTextSpan c'4\\stopTextSpan }")
         .c_str (),
       "source:1:14: warning: cannot change `currentMusicalColumn': Paper_column_engraver keeps it\n"
       "0 TextSpanner text-span-event Voice bounds=(0 1/4)\n"
       "1/2 TextSpanner text-span-event Voice bounds=(1/2 3/4)\n"},
    },
    "TextSpanner");
}

TEST (Trill_spanner_engraver, starts_stops_and_bounds)
{
  check (
    {
      // Like a text spanner: note columns, bounds from the first to the
      // stop's; the event's direction is not copied.
      {"(TrillSpanner bound-names bounds note-columns direction)",
       "{ c'4_\\startTrillSpan d'4 e'4\\stopTrillSpan }",
       "0 TrillSpanner trill-span-event Voice bound-names=(NoteColumn "
       "NoteColumn) bounds=(0 1/2) note-columns=(NoteColumn NoteColumn "
       "NoteColumn) direction=1\n"},
      // A second start ends the running trill where it begins; the last
      // one, never stopped, runs to the final command column.
      {"(TrillSpanner bound-names bounds)",
       "{ c'4\\startTrillSpan d'4 e'4\\startTrillSpan f'4 }",
       "0 TrillSpanner trill-span-event Voice bound-names=(NoteColumn "
       "PaperColumn) bounds=(0 1/2)\n"
       "1/2 TrillSpanner trill-span-event Voice bound-names=(NoteColumn "
       "NonMusicalPaperColumn) bounds=(1/2 1)\n"},
      // A stop alone is silent; two starts in one step warn.
      {"(TrillSpanner bounds)",
       "{ c'4\\stopTrillSpan d'4\\startTrillSpan-\\tweak color #'(1 0 0) "
       "\\startTrillSpan e'4\\stopTrillSpan }",
       "source:1:24: warning: conflict with event: `trill-span-event'\n"
       "source:1:39: warning: discarding event: `trill-span-event'\n"
       "1/4 TrillSpanner trill-span-event Voice bounds=(1/4 1/2)\n"},
      // The column kept from the score: bounded as ever.
      {"(TrillSpanner bounds)",
       ("\\new Voice { " + std::string (without_columns)
        + " s4\\startTrillSpan c'4\\stopTrillSpan }")
         .c_str (),
       "source:1:14: warning: cannot change `currentMusicalColumn': Paper_column_engraver keeps it\n"
       "0 TrillSpanner trill-span-event Voice bounds=(0 1/4)\n"},
    },
    "TrillSpanner");
}

TEST (Breathing_sign_engraver, requests)
{
  check (
    {
      // One sign per request, caused by it; none without one.
      {"", "{ c'4 \\breathe d'4 e'4 }",
       "1/4 BreathingSign breathing-event Voice\n"},
      // Two different requests in one step: one sign, from the first.
      {"(BreathingSign text)",
       "{ c'4 \\breathe $(make-music 'BreathingEvent 'text \"x\") d'4 }",
       "source:1:7: warning: conflict with event: `breathing-event'\n"
       "source:1:16: warning: discarding event: `breathing-event'\n"
       "1/4 BreathingSign breathing-event Voice text=(#<procedure glyph-markup "
       "(layout props name)> scripts.comma)\n"},
    },
    "BreathingSign");
}

TEST (Horizontal_bracket_engraver, groups)
{
  check (
    {
      // Nested: the inner bracket closes first; the outer one is
      // supported by the inner bracket and its text, and each text hangs
      // on its bracket.
      {"(HorizontalBracket bound-names columns side-support-elements"
       " bracket-text) (HorizontalBracketText bound-names bracket)",
       "{ c'4\\startGroup\\startGroup d'4\\stopGroup e'4\\stopGroup }",
       "0 HorizontalBracket note-grouping-event Voice bound-names=(NoteColumn "
       "NoteColumn) columns=(NoteColumn NoteColumn NoteColumn) "
       "side-support-elements=(HorizontalBracket HorizontalBracketText "
       "NoteColumn NoteColumn NoteColumn) bracket-text=HorizontalBracketText\n"
       "0 HorizontalBracketText HorizontalBracket Voice bound-names=(NoteColumn "
       "NoteColumn) bracket=HorizontalBracket\n"
       "0 HorizontalBracket note-grouping-event Voice bound-names=(NoteColumn "
       "NoteColumn) columns=(NoteColumn NoteColumn) "
       "side-support-elements=(NoteColumn NoteColumn) "
       "bracket-text=HorizontalBracketText\n"
       "0 HorizontalBracketText HorizontalBracket Voice bound-names=(NoteColumn "
       "NoteColumn) bracket=HorizontalBracket\n"},
      // A step without a note column widens nothing.
      {"(HorizontalBracket bounds columns)",
       "{ c'4\\startGroup s4 d'4\\stopGroup }",
       "0 HorizontalBracket note-grouping-event Voice bounds=(0 1/2) "
       "columns=(NoteColumn NoteColumn)\n"
       "0 HorizontalBracketText HorizontalBracket Voice\n"},
      // More stops than brackets, and a start and a stop in one step:
      // both warnings; the bracket is made and closed at once, on its
      // one note column.
      {"(HorizontalBracket columns)",
       "{ c'4\\stopGroup d'4\\startGroup\\stopGroup e'4 }",
       "source:1:6: warning: do not have that many brackets\n"
       "source:1:31: warning: do not have that many brackets\n"
       "source:1:31: warning: conflicting note group events\n"
       "1/4 HorizontalBracket note-grouping-event Voice columns=(NoteColumn)\n"
       "1/4 HorizontalBracketText HorizontalBracket Voice\n"},
    },
    "HorizontalBracket HorizontalBracketText");
}
