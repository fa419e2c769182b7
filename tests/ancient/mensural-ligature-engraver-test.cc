/*
 * Engraves mensural ligatures and compares the shape properties given to each head, the warnings
 * for notes that cannot form a ligature, and the widths and total length of the figure. check puts
 * the voice in front of each case's music and passes the cases to check_engravers. Two tests go
 * around it: one reads the raw log, since the recorded cases show just the first line of a
 * message, and the last one covers the brackets that an ordinary voice draws instead of joined
 * heads.
 */
#include "engraver-recorder.hh"
#include "font-tests.hh"
#include "heads-fixture.hh"

#include <string>

namespace
{
std::string const voice = "\\new Staff \\new MensuralVoice ";
char const *const names = "MensuralLigature NoteHead";
char const *const shown = "(NoteHead primitive add-join flexa-interval)";

void
check (std::vector<Engraver_case> const &cases, char const *names_shown)
{
  // Kept in its own vector and filled completely before any c_str () is taken: later growth could
  // move the strings and invalidate the pointers. It has to live until check_engravers has
  // returned.
  std::vector<std::string> sources;
  for (Engraver_case const &c : cases)
    sources.push_back (voice + c.source);
  std::vector<Engraver_case> full;
  for (size_t i = 0; i < cases.size (); i++)
    full.push_back ({cases[i].shown, sources[i].c_str (), cases[i].expected});
  check_engravers (full, names_shown, true);
}
} // namespace

// Both heads of a flexa carry the same flexa-interval, the signed step from the first to the
// second: d' to c' gives -1, e' to c' gives -2. add-join is set on a head that is joined to the
// one after it, so the last head never has it, nor does the first head of a flexa, whose second
// head may.
TEST (Mensural_ligature_engraver, shapes)
{
  // The primitive depends on the neighbours as well as on the note's own length. A descending pair
  // gets 34 on its first head when it opens the ligature with a brevis, but 32 when it opens with
  // a longa or stands at the end of a longer ligature; the second head is 64 in each case. The
  // request for a flexa is a tweak on the second head of the pair, not the first.
  check ({
    // B B down: a flexa, no join.
    {shown, "{ \\[ d'\\breve c'\\breve \\] }",
     "0 NoteHead note-event MensuralVoice primitive=34 add-join=- flexa-interval=-1\n"
     "0 MensuralLigature - MensuralVoice\n"
     "2 NoteHead note-event MensuralVoice primitive=64 add-join=- flexa-interval=-1\n"},
    // B B up: two squares joined.
    {shown, "{ \\[ c'\\breve d'\\breve \\] }",
     "0 NoteHead note-event MensuralVoice primitive=4 add-join=#t flexa-interval=-\n"
     "0 MensuralLigature - MensuralVoice\n"
     "2 NoteHead note-event MensuralVoice primitive=4 add-join=- flexa-interval=-\n"},
    // L B down: the compulsory flexa.
    {shown, "{ \\[ d'\\longa c'\\breve \\] }",
     "0 NoteHead note-event MensuralVoice primitive=32 add-join=- flexa-interval=-1\n"
     "0 MensuralLigature - MensuralVoice\n"
     "4 NoteHead note-event MensuralVoice primitive=64 add-join=- flexa-interval=-1\n"},
    // B B B ending down: the last two a flexa.
    {shown, "{ \\[ c'\\breve e'\\breve d'\\breve \\] }",
     "0 NoteHead note-event MensuralVoice primitive=4 add-join=#t flexa-interval=-\n"
     "0 MensuralLigature - MensuralVoice\n"
     "2 NoteHead note-event MensuralVoice primitive=32 add-join=- flexa-interval=-1\n"
     "4 NoteHead note-event MensuralVoice primitive=64 add-join=- flexa-interval=-1\n"},
    // S S: stem up, then a square.
    {shown, "{ \\[ c'1 d'1 e'\\breve \\] }",
     "0 NoteHead note-event MensuralVoice primitive=5 add-join=#t flexa-interval=-\n"
     "0 MensuralLigature - MensuralVoice\n"
     "1 NoteHead note-event MensuralVoice primitive=4 add-join=#t flexa-interval=-\n"
     "2 NoteHead note-event MensuralVoice primitive=4 add-join=- flexa-interval=-\n"},
    // A longa ending a descending ligature: no flexa, even if asked.
    {shown, "{ \\[ c'\\breve e'\\breve \\tweak ligature-flexa ##t d'\\longa \\] }",
     "0 NoteHead note-event MensuralVoice primitive=4 add-join=#t flexa-interval=-\n"
     "0 MensuralLigature - MensuralVoice\n"
     "2 NoteHead note-event MensuralVoice primitive=4 add-join=#t flexa-interval=-\n"
     "4 NoteHead note-event MensuralVoice primitive=4 add-join=- flexa-interval=-\n"},
    // A requested flexa.
    {shown, "{ \\[ e'\\breve \\tweak ligature-flexa ##t c'\\breve d'\\breve \\] }",
     "0 NoteHead note-event MensuralVoice primitive=34 add-join=- flexa-interval=-2\n"
     "0 MensuralLigature - MensuralVoice\n"
     "2 NoteHead note-event MensuralVoice primitive=64 add-join=#t flexa-interval=-2\n"
     "4 NoteHead note-event MensuralVoice primitive=4 add-join=- flexa-interval=-\n"},
    // Maxima.
    {shown, "{ \\[ c'\\maxima d'\\longa \\] }",
     "0 NoteHead note-event MensuralVoice primitive=16 add-join=#t flexa-interval=-\n"
     "0 MensuralLigature - MensuralVoice\n"
     "8 NoteHead note-event MensuralVoice primitive=8 add-join=- flexa-interval=-\n"},
  }, names);
}

// A faulty head is skipped and the reading starts anew after it, which explains the second
// warnings: in c' c' d' the repeated c' is dropped, d' is left alone and is reported as a single
// note. With two good notes after the fault, as in the last case, they join as usual. Heads
// accepted before the fault keep the primitive they were given, such as 5 on a lone semibrevis,
// but get no join to the skipped head.
TEST (Mensural_ligature_engraver, faults)
{
  // The messages about semibreves and about the ending end in a comma or a colon here because they
  // go on over further lines, which messages_keep_their_lines checks in full.
  check ({
    {shown, "{ \\[ c'\\breve c'\\breve d'\\breve \\] }",
     "source:1:45: warning: prime interval within ligature -> skipping\n"
     "source:1:54: warning: single note ligature - skipping\n"
     "0 NoteHead note-event MensuralVoice primitive=4 add-join=- flexa-interval=-\n"
     "0 MensuralLigature - MensuralVoice\n"
     "2 NoteHead note-event MensuralVoice primitive=- add-join=- flexa-interval=-\n"
     "4 NoteHead note-event MensuralVoice primitive=- add-join=- flexa-interval=-\n"},
    {shown, "{ \\[ c'1 d'\\breve \\] }",
     "source:1:40: warning: semibrevis must be followed by another one -> skipping\n"
     "0 NoteHead note-event MensuralVoice primitive=5 add-join=- flexa-interval=-\n"
     "0 MensuralLigature - MensuralVoice\n"
     "1 NoteHead note-event MensuralVoice primitive=- add-join=- flexa-interval=-\n"},
    {shown, "{ \\[ c'\\breve d'1 \\] }",
     "source:1:45: warning: semibreves can only appear at the beginning of a ligature,\n"
     "0 NoteHead note-event MensuralVoice primitive=4 add-join=- flexa-interval=-\n"
     "0 MensuralLigature - MensuralVoice\n"
     "2 NoteHead note-event MensuralVoice primitive=- add-join=- flexa-interval=-\n"},
    {shown, "{ \\[ c'\\breve d'2 e'\\breve \\] }",
     "source:1:45: warning: mensural ligature: duration none of Mx, L, B, S -> skipping\n"
     "source:1:49: warning: single note ligature - skipping\n"
     "0 NoteHead note-event MensuralVoice primitive=4 add-join=- flexa-interval=-\n"
     "0 MensuralLigature - MensuralVoice\n"
     "2 NoteHead note-event MensuralVoice primitive=- add-join=- flexa-interval=-\n"
     "5/2 NoteHead note-event MensuralVoice primitive=- add-join=- flexa-interval=-\n"},
    {shown, "{ \\[ e'\\maxima d'\\breve \\] }",
     "source:1:46: warning: invalid ligatura ending:\n"
     "0 NoteHead note-event MensuralVoice primitive=16 add-join=- flexa-interval=-\n"
     "0 MensuralLigature - MensuralVoice\n"
     "8 NoteHead note-event MensuralVoice primitive=- add-join=- flexa-interval=-\n"},
    {shown, "{ \\[ c'2 d'\\breve \\] }",
     "source:1:36: warning: mensural ligature: duration none of Mx, L, B, S -> skipping\n"
     "source:1:40: warning: single note ligature - skipping\n"
     "0 NoteHead note-event MensuralVoice primitive=- add-join=- flexa-interval=-\n"
     "0 MensuralLigature - MensuralVoice\n"
     "1/2 NoteHead note-event MensuralVoice primitive=- add-join=- flexa-interval=-\n"},
    {shown, "{ \\[ c'\\breve \\] }",
     "source:1:36: warning: ligature with less than 2 heads -> skipping\n"
     "0 NoteHead note-event MensuralVoice primitive=- add-join=- flexa-interval=-\n"
     "0 MensuralLigature - MensuralVoice\n"},
    // A head whose cause is no note: skipped, the next one starts anew.
    {shown, "\\with { \\consists #`((listeners (rest-event . ,(lambda (e ev)"
            " (vo:engraver-make-grob e 'NoteHead ev))))) }"
            " { \\[ c'\\breve r\\breve d'\\breve e'\\breve \\] }",
     "source:1:152: warning: ignoring rest: ligature may not contain rest\n"
     "source:1:140: warning: ligature was started here\n"
     "source:1:152: warning: cannot have note heads and rests together on a stem\n"
     "source:1:152: warning: cannot determine pitch of ligature primitive -> skipping\n"
     "0 NoteHead note-event MensuralVoice primitive=4 add-join=- flexa-interval=-\n"
     "0 MensuralLigature - MensuralVoice\n"
     "2 NoteHead rest-event MensuralVoice primitive=- add-join=- flexa-interval=-\n"
     "4 NoteHead note-event MensuralVoice primitive=4 add-join=#t flexa-interval=-\n"
     "6 NoteHead note-event MensuralVoice primitive=4 add-join=- flexa-interval=-\n"},
  }, names);
}

// The minimum length is the sum of the head widths: 2.5 for the maxima and 1.3 for the brevis give
// 3.8. In a flexa each head counts for half the figure, (2 + 0.13) / 2 = 1.065, so the pair takes
// 2.13, and a dot after it adds another 1.065 for 3.195. A skipped head still counts with its own
// width, but one whose primitive has no known shape adds nothing and leaves head-width unset.
TEST (Mensural_ligature_engraver, widths_and_length)
{
  char const *const widths
    = "(NoteHead head-width flexa-width thickness) (MensuralLigature minimum-length)";
  // The values are not rounded, so the expected text holds doubles such as 2.4999999999999996.
  // Reordering the arithmetic behind them can change the last digits and fail a case although the
  // width is the same for practical purposes.
  check ({
    {widths, "{ \\[ c'\\maxima d'\\breve \\] }",
     "0 NoteHead note-event MensuralVoice head-width=2.4999999999999996 flexa-width=- thickness=0.13\n"
     "0 MensuralLigature - MensuralVoice minimum-length=3.7999999999999994\n"
     "8 NoteHead note-event MensuralVoice head-width=1.2999999999999998 flexa-width=- thickness=0.13\n"},
    {widths, "{ \\[ d'\\breve c'\\breve \\] }",
     "0 NoteHead note-event MensuralVoice head-width=1.065 flexa-width=- thickness=0.13\n"
     "0 MensuralLigature - MensuralVoice minimum-length=2.13\n"
     "2 NoteHead note-event MensuralVoice head-width=1.065 flexa-width=- thickness=0.13\n"},
    // A flexa width that is no positive number counts as 2.
    {widths, "{ \\[ d'\\breve \\tweak flexa-width #0 c'\\breve \\] }",
     "0 NoteHead note-event MensuralVoice head-width=1.065 flexa-width=0 thickness=0.13\n"
     "0 MensuralLigature - MensuralVoice minimum-length=2.13\n"
     "2 NoteHead note-event MensuralVoice head-width=1.065 flexa-width=0 thickness=0.13\n"},
    // A skipped head keeps its own drawing and width.
    {widths, "{ \\[ c'\\breve c'\\breve \\] }",
     "source:1:45: warning: prime interval within ligature -> skipping\n"
     "0 NoteHead note-event MensuralVoice head-width=1.2999999999999998 flexa-width=- thickness=0.13\n"
     "0 MensuralLigature - MensuralVoice minimum-length=2.5999999999999996\n"
     "2 NoteHead note-event MensuralVoice head-width=1.2999999999999998 flexa-width=- thickness=0.13\n"},
    // A skipped head's own primitive of no known shape.
    {widths, "{ \\[ c'\\breve \\tweak primitive #12 c'\\breve \\] }",
     "source:1:45: warning: prime interval within ligature -> skipping\n"
     "programming error: unexpected case fall-through\n"
     "0 NoteHead note-event MensuralVoice head-width=1.2999999999999998 flexa-width=- thickness=0.13\n"
     "0 MensuralLigature - MensuralVoice minimum-length=1.2999999999999998\n"
     "2 NoteHead note-event MensuralVoice head-width=- flexa-width=- thickness=0.13\n"
     "programming error: Mensural_ligature: unexpected case fall-through\n"
     "level 1\n"},
    // Dots after the last head lengthen the figure by its width.
    {"(MensuralLigature minimum-length)", "{ \\[ e'\\breve d'\\breve. \\] }",
     "0 NoteHead note-event MensuralVoice\n"
     "0 MensuralLigature - MensuralVoice minimum-length=3.195\n"
     "2 NoteHead note-event MensuralVoice\n"},
    // A longer minimum length is kept.
    {widths, "{ \\once \\override MensuralLigature.minimum-length = #9 \\[ c'\\breve d'\\breve \\] }",
     "0 NoteHead note-event MensuralVoice head-width=1.2999999999999998 flexa-width=- thickness=0.13\n"
     "0 MensuralLigature - MensuralVoice minimum-length=9\n"
     "2 NoteHead note-event MensuralVoice head-width=1.2999999999999998 flexa-width=- thickness=0.13\n"},
  }, names);
}

// Two faulty ligatures in one input put both long warnings into one log. The search strings
// contain the line breaks, so a message that is cut short or joined into one line fails.
TEST (Mensural_ligature_engraver, messages_keep_their_lines)
{
  start_heads ();
  Request const r = engrave ("\\new MensuralStaff {"
                             " \\[ c'\\breve d'1 \\] \\[ e'\\maxima d'\\breve \\] }");
  EXPECT_NE (r.log.find ("warning: semibreves can only appear at the"
                         " beginning of a ligature,\nand there may be only"
                         " zero or two of them\n"),
             std::string::npos)
    << r.log;
  EXPECT_NE (r.log.find ("warning: invalid ligatura ending:\nwhen the last"
                         " note is a descending brevis,\nthe penultimate"
                         " note must be another one,\nor the ligatura must"
                         " be LB or SSB\n"),
             std::string::npos)
    << r.log;
  // Warnings alone leave the level at 0, unlike the programming errors in the cases above, which
  // end with level 1.
  EXPECT_EQ (r.level, 0);
}

// These cases have no voice prefix, so columns count from the opening brace and the stray \] is at
// 7. The bounds are the first and last note column inside the bracket, which makes (0 0) for one
// note, with no complaint about too few heads. A rest is accepted as well. A stop without a start
// drops the start beside it, so the next \[ opens the bracket at 1/2 without a warning, and an
// unclosed bracket is kept up to the last note.
TEST (Ligature_bracket_engraver, brackets)
{
  char const *const b = "(LigatureBracket bounds note-columns)";
  check_engravers (
    {
      {b, "{ \\[ c'4 \\] d'4 }",
     "0 LigatureBracket ligature-event Voice bounds=(0 0) note-columns=(NoteColumn)\n"
     "0 NoteColumn NoteHead Voice\n"
     "1/4 NoteColumn NoteHead Voice\n"},
      {b, "{ \\[ c'4 d' \\] \\[ e' f' \\] }",
     "0 LigatureBracket ligature-event Voice bounds=(0 1/4) note-columns=(NoteColumn NoteColumn)\n"
     "0 NoteColumn NoteHead Voice\n"
     "1/4 NoteColumn NoteHead Voice\n"
     "1/2 LigatureBracket ligature-event Voice bounds=(1/2 3/4) note-columns=(NoteColumn NoteColumn)\n"
     "1/2 NoteColumn NoteHead Voice\n"
     "3/4 NoteColumn NoteHead Voice\n"},
      {b, "{ \\[ c'4 r d' \\] }",
     "0 LigatureBracket ligature-event Voice bounds=(0 1/2) note-columns=(NoteColumn Rest NoteColumn NoteColumn)\n"
     "0 NoteColumn NoteHead Voice\n"
     "1/4 NoteColumn Rest Voice\n"
     "1/2 NoteColumn NoteHead Voice\n"},
      {b, "{ c'4 \\] \\[ d' \\[ e' \\] }",
     "source:1:7: warning: cannot find start of ligature\n"
     "0 NoteColumn NoteHead Voice\n"
     "1/4 NoteColumn NoteHead Voice\n"
     "1/2 LigatureBracket ligature-event Voice bounds=(1/2 1/2) note-columns=(NoteColumn)\n"
     "1/2 NoteColumn NoteHead Voice\n"},
      {b, "{ \\[ c'4 d' }",
     "0 LigatureBracket ligature-event Voice bounds=(0 1/4) note-columns=(NoteColumn NoteColumn)\n"
     "0 NoteColumn NoteHead Voice\n"
     "1/4 NoteColumn NoteHead Voice\n"},
    },
    "LigatureBracket NoteColumn", true);
}
