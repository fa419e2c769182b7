/*
 * Engraves short scores on a staff that has the ambitus engraver and compares a text record of the
 * resulting grobs and log messages with the expected one. A table pairs bare music with its
 * record; a loop then puts the staff text in front of the music, and the whole table goes to
 * check_engravers in one call. The wrapping has to be finished before that call, and the wrapped
 * strings have to stay alive through it, because a case holds plain character pointers.
 */
#include "engraver-recorder.hh"
#include "heads-fixture.hh"

#include <deque>

namespace
{
// Grob names to record, separated by spaces. AccidentalPlacement has no entry in the property list
// below, so its rows stop after the context, as in "3/4 AccidentalPlacement Accidental Staff".
// Such rows carry the moment of an accidental in the music itself (cis'' is heard at 3/4), while
// the ambitus stands at 0.
char const *const names
  = "Ambitus AmbitusNoteHead AmbitusAccidental AmbitusLine AccidentalPlacement";
// Properties to write after a row's moment, grob name, cause and context. A dash means the grob
// has no such value: a head whose accidental was killed shows "accidental-grob=-", while the
// killed accidental keeps its place in the elements list as "#f".
char const *const shown
  = "(AmbitusNoteHead staff-position accidental-grob)"
    " (AmbitusAccidental alteration) (AmbitusLine note-heads X-parent)"
    " (Ambitus elements)";

// Takes music in braces and makes it the content of a new Staff. The string is returned by value,
// so a caller that needs a character pointer must first store it somewhere that lives long enough.
std::string
with_ambitus (std::string const &music)
{
  return "\\new Staff \\with { \\consists \"Ambitus_engraver\" } " + music;
}
} // namespace

// A killed grob is written "#f": it has no name left.  In order: a
// range; no notes; notes all ignored; one pitch; c to c-sharp (both
// signs, a natural in C major too); ends in the key; an ottava and a
// cue clef at the start; a later clef and key; enharmonic ends, the
// first heard kept; layout functions giving an integer, a number that is
// none (steps, warned once) and failing (steps, reported once).
TEST (Ambitus_engraver, ranges)
{
  // Staff positions are the steps from middle C plus the position of middle C, which is -6 here:
  // c' is at -6, and cis'' seven steps higher at 1. The cue position 3 has no effect but the
  // offset 1 does, so that c' is at -5. The later bass clef is not used either: e is five steps
  // below middle C, hence -11. A layout function giving 3 puts c' at -6 + 3 = -3. Messages come
  // before the grob rows; "level 1" closes a record with an error, but not one with just a
  // warning.
  std::vector<Engraver_case> cases = {
    {shown, "{ c'4 e' g' cis'' }", "0 AmbitusLine - Staff note-heads=(AmbitusNoteHead AmbitusNoteHead) X-parent=AmbitusNoteHead\n"
       "0 Ambitus - Staff elements=(AmbitusNoteHead #f AmbitusNoteHead AmbitusAccidental AmbitusLine AccidentalPlacement)\n"
       "0 AmbitusNoteHead note-event Staff staff-position=-6 accidental-grob=-\n"
       "0 #f - Staff\n"
       "0 AmbitusNoteHead note-event Staff staff-position=1 accidental-grob=AmbitusAccidental\n"
       "0 AmbitusAccidental - Staff alteration=1/2\n"
       "3/4 AccidentalPlacement Accidental Staff\n"},
    {shown, "{ r4 }", "0 #f - Staff\n"
       "0 Ambitus - Staff elements=(#f #f #f #f #f)\n"
       "0 #f - Staff\n"
       "0 #f - Staff\n"
       "0 #f - Staff\n"
       "0 #f - Staff\n"},
    {shown, "{ \\override NoteHead.ignore-ambitus = ##t c'4 d' }", "0 #f - Staff\n"
       "0 Ambitus - Staff elements=(#f #f #f #f #f)\n"
       "0 #f - Staff\n"
       "0 #f - Staff\n"
       "0 #f - Staff\n"
       "0 #f - Staff\n"},
    {shown, "{ e'4 e' }", "0 AmbitusLine - Staff note-heads=(AmbitusNoteHead AmbitusNoteHead) X-parent=AmbitusNoteHead\n"
       "0 Ambitus - Staff elements=(AmbitusNoteHead #f AmbitusNoteHead #f AmbitusLine AccidentalPlacement)\n"
       "0 AmbitusNoteHead note-event Staff staff-position=-4 accidental-grob=-\n"
       "0 #f - Staff\n"
       "0 AmbitusNoteHead note-event Staff staff-position=-4 accidental-grob=-\n"
       "0 #f - Staff\n"},
    {shown, "{ c'4 cis' }", "0 AmbitusLine - Staff note-heads=(AmbitusNoteHead AmbitusNoteHead) X-parent=AmbitusNoteHead\n"
       "0 Ambitus - Staff elements=(AmbitusNoteHead AmbitusAccidental AmbitusNoteHead AmbitusAccidental AmbitusLine AccidentalPlacement)\n"
       "0 AmbitusNoteHead note-event Staff staff-position=-6 accidental-grob=AmbitusAccidental\n"
       "0 AmbitusAccidental - Staff alteration=0\n"
       "0 AmbitusNoteHead note-event Staff staff-position=-6 accidental-grob=AmbitusAccidental\n"
       "0 AmbitusAccidental - Staff alteration=1/2\n"
       "1/4 AccidentalPlacement Accidental Staff\n"},
    {shown, "{ \\key d \\major fis'4 cis'' }", "0 AmbitusLine - Staff note-heads=(AmbitusNoteHead AmbitusNoteHead) X-parent=AmbitusNoteHead\n"
       "0 Ambitus - Staff elements=(AmbitusNoteHead #f AmbitusNoteHead #f AmbitusLine AccidentalPlacement)\n"
       "0 AmbitusNoteHead note-event Staff staff-position=-3 accidental-grob=-\n"
       "0 #f - Staff\n"
       "0 AmbitusNoteHead note-event Staff staff-position=1 accidental-grob=-\n"
       "0 #f - Staff\n"},
    {shown, "{ \\ottava #1 c''4 }", "0 AmbitusLine - Staff note-heads=(AmbitusNoteHead AmbitusNoteHead) X-parent=AmbitusNoteHead\n"
       "0 Ambitus - Staff elements=(AmbitusNoteHead #f AmbitusNoteHead #f AmbitusLine AccidentalPlacement)\n"
       "0 AmbitusNoteHead note-event Staff staff-position=1 accidental-grob=-\n"
       "0 #f - Staff\n"
       "0 AmbitusNoteHead note-event Staff staff-position=1 accidental-grob=-\n"
       "0 #f - Staff\n"},
    {shown, "{ \\set Staff.middleCCuePosition = #3 \\set Staff.middleCOffset = #1 c'4 }", "0 AmbitusLine - Staff note-heads=(AmbitusNoteHead AmbitusNoteHead) X-parent=AmbitusNoteHead\n"
       "0 Ambitus - Staff elements=(AmbitusNoteHead #f AmbitusNoteHead #f AmbitusLine AccidentalPlacement)\n"
       "0 AmbitusNoteHead note-event Staff staff-position=-5 accidental-grob=-\n"
       "0 #f - Staff\n"
       "0 AmbitusNoteHead note-event Staff staff-position=-5 accidental-grob=-\n"
       "0 #f - Staff\n"},
    {shown, "{ c'4 \\clef bass \\key es \\major e4 }", "0 AmbitusLine - Staff note-heads=(AmbitusNoteHead AmbitusNoteHead) X-parent=AmbitusNoteHead\n"
       "0 Ambitus - Staff elements=(AmbitusNoteHead #f AmbitusNoteHead #f AmbitusLine AccidentalPlacement)\n"
       "0 AmbitusNoteHead note-event Staff staff-position=-11 accidental-grob=-\n"
       "0 #f - Staff\n"
       "0 AmbitusNoteHead note-event Staff staff-position=-6 accidental-grob=-\n"
       "0 #f - Staff\n"
       "1/4 AccidentalPlacement Accidental Staff\n"},
    {shown, "{ bis'4 c''4 }", "0 AmbitusLine - Staff note-heads=(AmbitusNoteHead AmbitusNoteHead) X-parent=AmbitusNoteHead\n"
       "0 Ambitus - Staff elements=(AmbitusNoteHead AmbitusAccidental AmbitusNoteHead AmbitusAccidental AmbitusLine AccidentalPlacement)\n"
       "0 AmbitusNoteHead note-event Staff staff-position=0 accidental-grob=AmbitusAccidental\n"
       "0 AmbitusAccidental - Staff alteration=1/2\n"
       "0 AmbitusNoteHead note-event Staff staff-position=0 accidental-grob=AmbitusAccidental\n"
       "0 AmbitusAccidental - Staff alteration=1/2\n"
       "0 AccidentalPlacement Accidental Staff\n"},
    {shown, "{ c''4 bis'4 }", "0 AmbitusLine - Staff note-heads=(AmbitusNoteHead AmbitusNoteHead) X-parent=AmbitusNoteHead\n"
       "0 Ambitus - Staff elements=(AmbitusNoteHead #f AmbitusNoteHead #f AmbitusLine AccidentalPlacement)\n"
       "0 AmbitusNoteHead note-event Staff staff-position=1 accidental-grob=-\n"
       "0 #f - Staff\n"
       "0 AmbitusNoteHead note-event Staff staff-position=1 accidental-grob=-\n"
       "0 #f - Staff\n"
       "1/4 AccidentalPlacement Accidental Staff\n"},
    {shown, "{ \\set Staff.staffLineLayoutFunction = #(lambda (p) 3) c'4 }", "0 AmbitusLine - Staff note-heads=(AmbitusNoteHead AmbitusNoteHead) X-parent=AmbitusNoteHead\n"
       "0 Ambitus - Staff elements=(AmbitusNoteHead #f AmbitusNoteHead #f AmbitusLine AccidentalPlacement)\n"
       "0 AmbitusNoteHead note-event Staff staff-position=-3 accidental-grob=-\n"
       "0 #f - Staff\n"
       "0 AmbitusNoteHead note-event Staff staff-position=-3 accidental-grob=-\n"
       "0 #f - Staff\n"},
    {shown, "{ \\set Staff.staffLineLayoutFunction = #(lambda (p) 1.5) c'4 e' }", "source:1:108: warning: staffLineLayoutFunction should give an integer, not 1.5; using the pitch\n"
       "0 AmbitusLine - Staff note-heads=(AmbitusNoteHead AmbitusNoteHead) X-parent=AmbitusNoteHead\n"
       "0 Ambitus - Staff elements=(AmbitusNoteHead #f AmbitusNoteHead #f AmbitusLine AccidentalPlacement)\n"
       "0 AmbitusNoteHead note-event Staff staff-position=-6 accidental-grob=-\n"
       "0 #f - Staff\n"
       "0 AmbitusNoteHead note-event Staff staff-position=-4 accidental-grob=-\n"
       "0 #f - Staff\n"},
    {shown, "{ \\set Staff.staffLineLayoutFunction = #(lambda (p) (car p)) c'4 e' }", "source:1:112: error: Wrong type argument in position 1 (expecting pair): #<Pitch c' >\n"
       "source:1:116: error: Wrong type argument in position 1 (expecting pair): #<Pitch e' >\n"
       "source:1:112: error: Wrong type argument in position 1 (expecting pair): #<Pitch c' >\n"
       "0 AmbitusLine - Staff note-heads=(AmbitusNoteHead AmbitusNoteHead) X-parent=AmbitusNoteHead\n"
       "0 Ambitus - Staff elements=(AmbitusNoteHead #f AmbitusNoteHead #f AmbitusLine AccidentalPlacement)\n"
       "0 AmbitusNoteHead note-event Staff staff-position=-6 accidental-grob=-\n"
       "0 #f - Staff\n"
       "0 AmbitusNoteHead note-event Staff staff-position=-4 accidental-grob=-\n"
       "0 #f - Staff\n"
       "level 1\n"},
  };
  // The reference lets the loop replace the source inside the table. A case must pass through here
  // once: a second pass would put one staff text in front of another and move the message columns
  // again.
  for (Engraver_case &c : cases)
    {
      // The cases' texts live as long as the test.
      static std::deque<std::string> keep;
      // The old source is read here before the next line overwrites it. A deque does not move its
      // elements when it grows at the end, so pointers taken from earlier strings stay valid; a
      // growing vector could move them. Being static, the store outlives this block and the loop.
      keep.push_back (with_ambitus (c.source));
      c.source = keep.back ().c_str ();
    }
  // By now the sources point into the stored strings. The order of rows in an expected text
  // matters as much as their content, for several killed grobs give the same row, "0 #f - Staff",
  // and can be told apart just by their place.
  check_engravers (cases, names, true);
}
