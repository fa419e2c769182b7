/*
 * Engraves short mensural inputs and compares the messages and the recorded grobs with expected
 * text. The cases cover where a ligature starts and ends, which heads it takes in, in which steps
 * it forbids a line break and into which column its heads move. check puts forbid_watch and the
 * voice in front of each case's music and hands the result to check_engravers; the two-staff test
 * builds its own input but still needs forbid_watch for the column values.
 */
#include "engraver-recorder.hh"
#include "heads-fixture.hh"

#include <string>

namespace
{
// A mensural voice on an ordinary staff, its heads and ligatures
// recorded, and a line at the end of every step that set forbidBreak.
std::string const voice = "\\new Staff \\new MensuralVoice ";
// A grob not named here leaves no line in the result. That is why the refused rest at moment 2
// shows up through its warning and not as a grob.
char const *const names = "MensuralLigature NoteHead";
char const *const shown
  = "(MensuralLigature bounds minimum-length) "
    "(NoteHead primitive delta-position add-join flexa-interval column)";
// The old shown-value is saved before it is redefined, as the new one falls back on it for all but
// the made-up property column. That one gives the moment of the column above the grob's X parent,
// or - when there is none. The hook on Score reports a step when forbidBreak is exactly #t;
// forbid-seen holds the last moment reported, so that a step in which the hook runs several times
// still gives one line, such as "1 forbid".
char const *const forbid_watch
  = "#(define base-shown-value shown-value)"
    " #(define (shown-value g p) (if (eq? p 'column)"
    " (let ((c (column-of (vo:grob-parent g 0))))"
    " (if c (vo:moment-main (vo:grob-property c 'when)) '-))"
    " (base-shown-value g p)))"
    " #(define forbid-seen #f)"
    " \\layout { \\context { \\Score \\consists #`((process-acknowledged"
    " . ,(lambda (e) (let ((c (vo:translator-context e)))"
    " (if (and (eq? #t (vo:context-property c 'forbidBreak))"
    " (not (equal? forbid-seen (vo:context-current-moment c))))"
    " (begin (set! forbid-seen (vo:context-current-moment c))"
    " (vo:message \"rec: ~a forbid\""
    " (vo:moment-main forbid-seen)))))))) } }\n";

void
check (std::vector<Engraver_case> const &cases)
{
  // All strings are built before the first c_str () is taken, because a growing vector may move
  // its strings and leave earlier pointers dangling. The vector must also outlive the
  // check_engravers call below.
  std::vector<std::string> sources;
  std::vector<Engraver_case> full;
  for (Engraver_case const &c : cases)
    sources.push_back (forbid_watch + voice + c.source);
  for (size_t i = 0; i < cases.size (); i++)
    full.push_back ({cases[i].shown, sources[i].c_str (), cases[i].expected});
  check_engravers (full, names, true);
}
} // namespace

// The voice's musical column hidden, which the score refuses.
#define NO_COLUMNS                                                            \
  "\\applycontext #(lambda (c) (vo:context-set-property! c "                 \
  "'currentMusicalColumn #f)) "

// In the plain case two breves stand at 0 and 2 and the stop comes at 4. The steps 1, 2 and 3
// forbid a break, the starting and the stopping step do not, and the right bound is 3, the last
// column before the stop. An unclosed ligature forbids at 4 as well, then loses its grob, shown as
// #f, and its heads keep their own columns.
TEST (Ligature_engraver, events_bounds_and_heads)
{
  char const *const heads = "(NoteHead delta-position column)"
                            " (MensuralLigature bounds)";
  // delta-position is the step from a head to the next one in the ligature, and 0 on the last: c'
  // e' d' gives 2, -1, 0. It stays unset, shown as -, on heads outside a finished ligature. A stop
  // that finds no ligature also drops a start in the same step, so the case with \] \[ after the
  // first note records no ligature at all.
  check ({
    // Whatever is not the integer 1 starts a ligature.
    {heads, "{ #(make-music 'LigatureEvent 'span-direction 0) c'\\breve"
            " d'\\breve \\] }",
       "1 forbid\n"
       "2 forbid\n"
       "3 forbid\n"
       "0 NoteHead note-event MensuralVoice delta-position=1 column=0\n"
       "0 MensuralLigature - MensuralVoice bounds=(0 3)\n"
       "2 NoteHead note-event MensuralVoice delta-position=0 column=0\n"},
    {heads, "{ #(make-music 'LigatureEvent) c'\\breve d'\\breve \\] }",
       "1 forbid\n"
       "2 forbid\n"
       "3 forbid\n"
       "0 NoteHead note-event MensuralVoice delta-position=1 column=0\n"
       "0 MensuralLigature - MensuralVoice bounds=(0 3)\n"
       "2 NoteHead note-event MensuralVoice delta-position=0 column=0\n"},
    {heads, "{ #(make-music 'LigatureEvent 'span-direction 1.5) c'\\breve"
            " d'\\breve \\] }",
       "1 forbid\n"
       "2 forbid\n"
       "3 forbid\n"
       "0 NoteHead note-event MensuralVoice delta-position=1 column=0\n"
       "0 MensuralLigature - MensuralVoice bounds=(0 3)\n"
       "2 NoteHead note-event MensuralVoice delta-position=0 column=0\n"},
    {heads, "{ #(make-music 'LigatureEvent 'span-direction \"x\") c'\\breve"
            " d'\\breve \\] }",
       "1 forbid\n"
       "2 forbid\n"
       "3 forbid\n"
       "0 NoteHead note-event MensuralVoice delta-position=1 column=0\n"
       "0 MensuralLigature - MensuralVoice bounds=(0 3)\n"
       "2 NoteHead note-event MensuralVoice delta-position=0 column=0\n"},
    // A stop and a start in one step: the old ligature ends at the
    // column of the step before, the new one starts here; no forbidBreak
    // in that step.
    {heads, "{ \\[ c'\\breve d'\\breve \\] \\[ e'\\breve d'\\breve \\] }",
       "1 forbid\n"
       "2 forbid\n"
       "3 forbid\n"
       "5 forbid\n"
       "6 forbid\n"
       "7 forbid\n"
       "0 NoteHead note-event MensuralVoice delta-position=1 column=0\n"
       "0 MensuralLigature - MensuralVoice bounds=(0 3)\n"
       "2 NoteHead note-event MensuralVoice delta-position=0 column=0\n"
       "4 NoteHead note-event MensuralVoice delta-position=-1 column=4\n"
       "4 MensuralLigature - MensuralVoice bounds=(4 7)\n"
       "6 NoteHead note-event MensuralVoice delta-position=0 column=4\n"},
    // A stop without a start, with a start: only the warning.
    {heads, "{ c'\\breve \\] \\[ d'\\breve e'\\breve }",
       "source:2:42: warning: cannot find start of ligature\n"
       "0 NoteHead note-event MensuralVoice delta-position=- column=0\n"
       "2 NoteHead note-event MensuralVoice delta-position=- column=2\n"
       "4 NoteHead note-event MensuralVoice delta-position=- column=4\n"},
    // One head: delta-position 0, typeset.
    {heads, "{ \\[ c'\\breve \\] d'\\breve }",
       "1 forbid\n"
       "source:2:36: warning: ligature with less than 2 heads -> skipping\n"
       "0 NoteHead note-event MensuralVoice delta-position=0 column=0\n"
       "0 MensuralLigature - MensuralVoice bounds=(0 1)\n"
       "2 NoteHead note-event MensuralVoice delta-position=- column=2\n"},
    // No heads at all.
    {heads, "{ \\[ s\\breve \\] c'\\breve }",
       "1 forbid\n"
       "programming error: Ligature_engraver::stop_translation_timestep (): junking empty ligature\n"
       "0 MensuralLigature - MensuralVoice bounds=(0 1)\n"
       "2 NoteHead note-event MensuralVoice delta-position=- column=2\n"
       "level 1\n"},
    // Chord heads one by one, in acknowledgement order.
    {heads, "{ \\[ <c' e'>\\breve d'\\breve \\] }",
       "1 forbid\n"
       "2 forbid\n"
       "3 forbid\n"
       "0 NoteHead note-event MensuralVoice delta-position=2 column=0\n"
       "0 NoteHead note-event MensuralVoice delta-position=-1 column=0\n"
       "0 MensuralLigature - MensuralVoice bounds=(0 3)\n"
       "2 NoteHead note-event MensuralVoice delta-position=0 column=0\n"},
    // A rest is refused.
    {heads, "{ \\[ c'\\breve r\\breve d'\\breve \\] }",
       "1 forbid\n"
       "source:2:45: warning: ignoring rest: ligature may not contain rest\n"
       "source:2:33: warning: ligature was started here\n"
       "2 forbid\n"
       "3 forbid\n"
       "4 forbid\n"
       "5 forbid\n"
       "0 NoteHead note-event MensuralVoice delta-position=1 column=0\n"
       "0 MensuralLigature - MensuralVoice bounds=(0 5)\n"
       "4 NoteHead note-event MensuralVoice delta-position=0 column=0\n"},
    // Nested starts, two starts in one step, a ligature never closed.
    {heads, "{ \\[ c'\\breve \\[ d'\\breve \\] }",
       "1 forbid\n"
       "source:2:45: warning: already have a ligature\n"
       "2 forbid\n"
       "3 forbid\n"
       "0 NoteHead note-event MensuralVoice delta-position=1 column=0\n"
       "0 MensuralLigature - MensuralVoice bounds=(0 3)\n"
       "2 NoteHead note-event MensuralVoice delta-position=0 column=0\n"},
    {heads, "{ \\[ #(make-music 'LigatureEvent 'span-direction -1 'tweaks"
            " '((color . (1 0 0)))) c'\\breve d'\\breve \\] }",
       "source:2:33: warning: conflict with event: `ligature-event'\n"
       "source:2:36: warning: discarding event: `ligature-event'\n"
       "1 forbid\n"
       "2 forbid\n"
       "3 forbid\n"
       "0 NoteHead note-event MensuralVoice delta-position=1 column=0\n"
       "0 MensuralLigature - MensuralVoice bounds=(0 3)\n"
       "2 NoteHead note-event MensuralVoice delta-position=0 column=0\n"},
    {heads, "{ \\[ c'\\breve d'\\breve }",
       "1 forbid\n"
       "2 forbid\n"
       "3 forbid\n"
       "4 forbid\n"
       "source:2:33: warning: unterminated ligature\n"
       "0 NoteHead note-event MensuralVoice delta-position=- column=0\n"
       "0 #f - MensuralVoice\n"
       "2 NoteHead note-event MensuralVoice delta-position=- column=2\n"},
    // The musical column cannot be hidden: the ligature keeps its bounds.
    {"(NoteHead delta-position)",
     "{ " NO_COLUMNS "\\[ c'\\breve d'\\breve \\] }",
       "source:2:33: warning: cannot change `currentMusicalColumn': Paper_column_engraver keeps it\n"
       "1 forbid\n"
       "2 forbid\n"
       "3 forbid\n"
       "0 NoteHead note-event MensuralVoice delta-position=1\n"
       "0 MensuralLigature - MensuralVoice\n"
       "2 NoteHead note-event MensuralVoice delta-position=0\n"},
  });
}

// Both staves have a head at moment 2 in the same musical column, so moving the whole column would
// carry the other staff's head along; column=2 on the last line guards against that. The source is
// a temporary string, and its c_str () stays valid because the temporary lives until the whole
// check_engravers call has ended.
TEST (Coherent_ligature_engraver, moves_only_its_staff)
{
  // The second head and what its column holds on its staff move into
  // the first head's column; the other staff's head stays.
  check_engravers (
    {{"(NoteHead column)",
      (forbid_watch
       + std::string ("<< \\new Staff \\new MensuralVoice"
                      " { \\[ c'\\breve d'\\breve \\] }"
                      " \\new Staff { c'\\breve e'\\breve } >>"))
        .c_str (),
      "1 forbid\n"
      "2 forbid\n"
      "3 forbid\n"
      "0 NoteHead note-event MensuralVoice column=0\n"
      "0 MensuralLigature - MensuralVoice\n"
      "0 NoteHead note-event Voice column=0\n"
      "2 NoteHead note-event MensuralVoice column=0\n"
      "2 NoteHead note-event Voice column=2\n"}},
    names, true);
}
