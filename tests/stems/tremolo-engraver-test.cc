// The tremolo branches of Stem_engraver and Chord_tremolo_engraver over
// real scores, through the note engravers' recorder.
#include "engraver-recorder.hh"
#include "heads-fixture.hh"

TEST (Stem_engraver, tremolos)
{
  check_engravers (
    {
      {"(StemTremolo flag-count stem X-parent) (Stem tremolo-flag)",
       "{ c'4:8 c'4:32 c'8:16 c'2:8"
       " c'4-#(make-music 'TremoloEvent 'tremolo-type 12) }",
       "0 Stem NoteHead Voice tremolo-flag=StemTremolo\n"
       "0 StemTremolo tremolo-event Voice flag-count=1 stem=Stem X-parent=Stem\n"
       "1/4 Stem NoteHead Voice tremolo-flag=StemTremolo\n"
       "1/4 StemTremolo tremolo-event Voice flag-count=3 stem=Stem X-parent=Stem\n"
       "1/2 Stem NoteHead Voice tremolo-flag=StemTremolo\n"
       "1/2 StemTremolo tremolo-event Voice flag-count=1 stem=Stem X-parent=Stem\n"
       "5/8 Stem NoteHead Voice tremolo-flag=StemTremolo\n"
       "5/8 StemTremolo tremolo-event Voice flag-count=1 stem=Stem X-parent=Stem\n"
       "9/8 Stem NoteHead Voice tremolo-flag=StemTremolo\n"
       "9/8 StemTremolo tremolo-event Voice flag-count=1 stem=Stem X-parent=Stem\n"},
      {"(Stem tremolo-flag)", "{ c'8:8 }",
       "source:1:6: warning: tremolo duration is too long\n"
       "0 Stem NoteHead Voice tremolo-flag=-\n"},
      // Without heads nothing is made; the event is gone the step after.
      {"(Stem tremolo-flag)",
       "{ s4-#(make-music 'TremoloEvent 'tremolo-type 16) c'4 }",
       "1/4 Stem NoteHead Voice tremolo-flag=-\n"},
      // The first of two events is used.
      {"(StemTremolo flag-count)",
       "{ c'4:16-#(make-music 'TremoloEvent 'tremolo-type 32) }",
       "source:1:6: warning: conflict with event: `tremolo-event'\n"
       "source:1:9: warning: discarding event: `tremolo-event'\n"
       "0 Stem NoteHead Voice\n"
       "0 StemTremolo tremolo-event Voice flag-count=2\n"},
      {"(Stem tremolo-flag)",
       "{ c'4-#(make-music 'TremoloEvent 'tremolo-type 0)"
       " c'4-#(make-music 'TremoloEvent 'tremolo-type -4) }",
       "source:1:6: warning: tremolo type must be positive\n"
       "source:1:54: warning: tremolo type must be positive\n"
       "0 Stem NoteHead Voice tremolo-flag=-\n"
       "1/4 Stem NoteHead Voice tremolo-flag=-\n"},
    },
    "Stem StemTremolo", true);
}

namespace
{
// A tremolo span event of PROPS written as music.
std::string
span (char const *props)
{
  return std::string (" #(make-music 'TremoloSpanEvent ") + props + ") ";
}
} // namespace

TEST (Chord_tremolo_engraver, beams)
{
  check_engravers (
    {
      // Halves: two beams each side, the gaps left alone.
      {"(Beam gap-count) (Stem beaming beam)",
       "{ \\repeat tremolo 8 { c'16 e' } }",
       "0 Beam tremolo-span-event Voice gap-count=0\n"
       "0 Stem NoteHead Voice beaming=(() 1 0) beam=Beam\n"
       "1/2 Stem NoteHead Voice beaming=((1 0)) beam=Beam\n"},
      // Quarters of type 16: two gaps with two repeats, one with one.
      {"(Beam gap-count)", "{ \\repeat tremolo 2 { c'16 e' } }",
       "0 Beam tremolo-span-event Voice gap-count=2\n"
       "0 Stem NoteHead Voice\n"
       "1/8 Stem NoteHead Voice\n"},
      {"(Beam gap-count)",
       ("{" + span ("'span-direction -1 'tremolo-type 16 'repeat-count 1")
        + "c'4 e'4" + span ("'span-direction 1") + "}").c_str (),
       "0 Beam tremolo-span-event Voice gap-count=1\n"
       "0 Stem NoteHead Voice\n"
       "1/4 Stem NoteHead Voice\n"},
      // Type 8 on quarters: one beam each side; type 4: none.
      {"(Beam gap-count) (Stem beaming)",
       "{ \\repeat tremolo 2 { c'8 e' } \\repeat tremolo 2 { c'4 e' } }",
       "0 Beam tremolo-span-event Voice gap-count=1\n"
       "0 Stem NoteHead Voice beaming=(() 0)\n"
       "1/4 Stem NoteHead Voice beaming=((0))\n"
       "1/2 Beam tremolo-span-event Voice gap-count=0\n"
       "1/2 Stem NoteHead Voice beaming=(() . #f)\n"
       "1 Stem NoteHead Voice beaming=(#f)\n"},
      // Whole notes: type 8, one beam each side and one gap with eight
      // repeats; type 4, no beams and no gap.  The first head lies on the
      // middle line here, and the beams still get a direction.
      {"(Beam gap-count) (Stem beaming)",
       "{ \\repeat tremolo 8 { c'8 e' } \\repeat tremolo 4 { c'4 e' } }",
       "0 Beam tremolo-span-event Voice gap-count=1\n"
       "0 Stem NoteHead Voice beaming=(() 0)\n"
       "1 Stem NoteHead Voice beaming=((0))\n"
       "2 Beam tremolo-span-event Voice gap-count=0\n"
       "2 Stem NoteHead Voice beaming=(() . #f)\n"
       "3 Stem NoteHead Voice beaming=(#f)\n"},
      // A chord is one stem; four stems, three end announcements, each
      // at the step of the stem after the one it ends at.
      {"(Stem beam)",
       "\\layout { \\context { \\Voice \\consists #`((end-acknowledgers"
       " . ((beam-interface . ,(lambda (e g s) (vo:message \"rec: end ~a ~a\""
       " (now e) (name-of g)))))))} }"
       "{ \\repeat tremolo 2 { <c' e'>16 <d' f'> c' e' } }",
       "end 1/8 Beam\n"
       "end 1/4 Beam\n"
       "end 3/8 Beam\n"
       "0 Beam tremolo-span-event Voice\n"
       "0 Stem NoteHead Voice beam=Beam\n"
       "1/8 Stem NoteHead Voice beam=Beam\n"
       "1/4 Stem NoteHead Voice beam=Beam\n"
       "3/8 Stem NoteHead Voice beam=Beam\n"},
      {"", ("{ c'4" + span ("'span-direction 1") + "}").c_str (),
       "source:1:7: warning: No tremolo to end\n"
       "0 Stem NoteHead Voice\n"},
      {"",
       ("{" + span ("'span-direction -1 'tremolo-type 16 'repeat-count 2")
        + "c'4 e'4 }").c_str (),
       // The killed beam has lost its name.
       "source:1:3: warning: unterminated chord tremolo\n"
       "0 #f - Voice\n"
       "0 Stem NoteHead Voice\n"
       "1/4 Stem NoteHead Voice\n"},
      // A stem not caused by a note is skipped, but counts as the
      // previous stem.
      {"(Stem beam beaming)",
       ("\\layout { \\context { \\Voice \\consists #`((acknowledgers"
        " . ((note-head-interface . ,(lambda (e g s) (if (= 2 (vo:grob-property"
        " g 'staff-position)) (vo:engraver-make-grob e 'Stem '()))))))) } }"
        "{" + span ("'span-direction -1 'tremolo-type 16 'repeat-count 2")
        + "c'4 e'4" + span ("'span-direction 1") + "}").c_str (),
       // The automatic beam engravers reject it too.
       "warning: stem must have Rhythmic structure\n"
       "programming error: stem must have rhythmic structure\n"
       "programming error: stem must have rhythmic structure\n"
       "0 Beam tremolo-span-event Voice\n"
       "0 Stem NoteHead Voice beam=Beam beaming=(() 1 0)\n"
       "1/4 Stem NoteHead Voice beam=Beam beaming=((1 0) 1 0)\n"
       "1/4 Stem - Voice beam=- beaming=((1 0))\n"
       // The case's own stem has no head to stand on.
       "programming error: Weird stem.\n"
       "level 1\n"},
      // Non-positive counts count as 1, with a warning.
      {"(Beam gap-count) (Stem beaming)",
       ("{" + span ("'span-direction -1 'tremolo-type 0 'repeat-count -2")
        + "c'4 e'4" + span ("'span-direction 1") + "}").c_str (),
       "source:1:3: warning: tremolo type must be positive\n"
       "source:1:3: warning: tremolo repeat count must be positive\n"
       "0 Beam tremolo-span-event Voice gap-count=0\n"
       "0 Stem NoteHead Voice beaming=(() . #f)\n"
       "1/4 Stem NoteHead Voice beaming=(#f)\n"},
    },
    "Beam Stem", true);
}
