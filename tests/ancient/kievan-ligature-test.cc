#include "engraver-recorder.hh"
#include "heads-fixture.hh"

#include <string>

namespace
{
// Each head's place right of its column (x), in staff spaces; numbers
// to three places.
char const *const placed
  = "#(define base-shown-value shown-value)"
    " #(define (r3 v) (cond ((real? v) (/ (round (* 1000 v)) 1000))"
    " ((pair? v) (cons (r3 (car v)) (r3 (cdr v)))) (else v)))"
    " #(define (shown-value g p) (r3 (if (eq? p 'x)"
    " (let ((c (column-of g))) (if c (vo:grob-relative-coordinate g c 0)"
    " '-)) (base-shown-value g p))))\n";
char const *const names = "KievanLigature NoteHead Dots";
char const *const shown
  = "(KievanLigature minimum-length) (NoteHead x) (Dots extra-offset)";

void
check (std::vector<Engraver_case> const &cases)
{
  check_engravers (cases, names, true,
                   std::string (placed) + "\\new KievanStaff ");
}
} // namespace

TEST (Kievan_ligature_engraver, rows)
{
  check ({
    // Edge to edge without padding: a quarter is 0.932 wide.
    {shown, "{ \\override KievanLigature.padding = #0 \\[ g4 a b \\] }",
     "0 NoteHead note-event KievanVoice x=0.0\n"
     "0 KievanLigature - KievanVoice minimum-length=2.796\n"
     "1/4 NoteHead note-event KievanVoice x=0.932\n"
     "1/2 NoteHead note-event KievanVoice x=1.864\n"},
    // The padding before each head and after the last.
    {shown, "{ \\[ g4 a b \\] }",
     "0 NoteHead note-event KievanVoice x=0.3\n"
     "0 KievanLigature - KievanVoice minimum-length=3.996\n"
     "1/4 NoteHead note-event KievanVoice x=1.532\n"
     "1/2 NoteHead note-event KievanVoice x=2.764\n"},
    // A flat (0.808 wide) on the second head widens the gap before it.
    {shown, "{ \\[ g4 bes a \\] }",
     "0 NoteHead note-event KievanVoice x=0.3\n"
     "0 KievanLigature - KievanVoice minimum-length=4.804\n"
     "1/4 NoteHead note-event KievanVoice x=2.34\n"
     "1/2 NoteHead note-event KievanVoice x=3.572\n"},
    // One on the first head changes nothing.
    {shown, "{ \\[ bes4 a g \\] }",
     "0 NoteHead note-event KievanVoice x=0.3\n"
     "0 KievanLigature - KievanVoice minimum-length=3.996\n"
     "1/4 NoteHead note-event KievanVoice x=1.532\n"
     "1/2 NoteHead note-event KievanVoice x=2.764\n"},
    // A dotted head: the dot's width (0.8) less half the padding; its dot
    // half the padding right of the head.
    {shown, "{ \\[ g4. a8 \\] }",
     "0 NoteHead note-event KievanVoice x=0.3\n"
     "0 KievanLigature - KievanVoice minimum-length=3.402\n"
     "0 Dots NoteHead KievanVoice extra-offset=(-0.65 . 0.0)\n"
     "3/8 NoteHead note-event KievanVoice x=2.182\n"},
    // A longer minimum length stays.
    {shown, "{ \\override KievanLigature.minimum-length = #9 \\[ g4 a \\] }",
     "0 NoteHead note-event KievanVoice x=0.3\n"
     "0 KievanLigature - KievanVoice minimum-length=9\n"
     "1/4 NoteHead note-event KievanVoice x=1.532\n"},
  });
}

TEST (Kievan_ligature_engraver, parts_keep_their_parents)
{
  // Only what stands in the old column moves there: the flag stays on
  // its stem, the stem on its note column.
  check_engravers (
    {{"(Flag X-parent) (Stem X-parent) (NoteHead x)",
      "{ \\[ g4 a8 \\] }",
      "0 NoteHead note-event KievanVoice x=0.3\n"
      "0 Stem NoteHead KievanVoice X-parent=NoteColumn\n"
      "1/4 NoteHead note-event KievanVoice x=1.532\n"
      "1/4 Stem NoteHead KievanVoice X-parent=NoteColumn\n"
      "1/4 Flag Stem KievanVoice X-parent=Stem\n"}},
    "NoteHead Stem Flag", true, std::string (placed) + "\\new KievanStaff ");
}

TEST (Kievan_ligature, print_draws_nothing)
{
  start_heads ();
  check_heads ({
    {"(vo:kievan-ligature::print (spanner 'KievanLigature '()))", "()"},
    {"(vo:kievan-ligature::print (item 'NoteHead '()))", "()"},
  });
}
