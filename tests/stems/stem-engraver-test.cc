// Stem_engraver over real scores, through the note engravers' recorder.
#include "engraver-recorder.hh"
#include "heads-fixture.hh"

namespace
{
char const *const stem_grobs = "Stem StemStub Flag";

void
check_stem_engraver (std::vector<Engraver_case> const &cases)
{
  check_engravers (cases, stem_grobs, true);
}

// A Voice engraver that broadcasts a tuplet start into its context:
// WHEN is process-music (before the heads) or an acknowledger of the
// heads (after the first one).
std::string
tuplet_start (char const *when)
{
  std::string const send
    = "(lambda (e . rest) (vo:broadcast (vo:context-event-source"
      " (vo:translator-context e)) (vo:make-stream-event"
      " (vo:make-event-class 'tuplet-span-event) '((span-direction . -1)))))";
  std::string const hook
    = std::string (when) == "before"
        ? "(process-music . ," + send + ")"
        : "(acknowledgers . ((rhythmic-head-interface . ," + send + ")))";
  return "\\layout { \\context { \\Voice \\consists #`(" + hook + ") } }";
}
} // namespace

TEST (Stem_engraver, stems_and_flags)
{
  check_stem_engraver ({
    {"(Stem note-heads)", "{ <c' e' g'>4 }",
     "0 Stem NoteHead Voice note-heads=(NoteHead NoteHead NoteHead)\n"
     "0 StemStub NoteHead Voice\n"},
    {"(Stem note-heads flag) (Flag X-parent)", "{ <c' e' g'>8 }",
     "0 Stem NoteHead Voice note-heads=(NoteHead NoteHead NoteHead) flag=Flag\n"
     "0 StemStub NoteHead Voice\n"
     "0 Flag Stem Voice X-parent=Stem\n"},
    {"(Stem duration-log)", "\\new Voice { << c'4 e'2 >> << c'1 e'\\breve >> }",
     "0 Stem NoteHead Voice duration-log=2\n"
     "0 StemStub NoteHead Voice\n"
     "1/2 Stem NoteHead Voice duration-log=0\n"
     "1/2 StemStub NoteHead Voice\n"},
    // The stem type is its first head's.
    {"(Stem note-heads)", "\\new Voice << c'4 e'8 >>",
     "source:1:19: warning: adding note head to incompatible stem (type = 1/4)\n"
     "source:1:19: warning: maybe input should specify polyphonic voices\n"
     "0 Stem NoteHead Voice note-heads=(NoteHead NoteHead)\n"
     "0 StemStub NoteHead Voice\n"},
    // A rest gets a stem too, filed under rests, and never a flag.
    {"(Stem rests note-heads flag)", "{ r8 }",
     "0 Stem Rest Voice rests=(Rest) note-heads=- flag=-\n"
     "0 StemStub Rest Voice\n"},
    // A head that has a stem already is left alone.
    {"(Stem note-heads)",
     "\\layout { \\context { \\Voice \\remove \"Stem_engraver\""
     "  \\consists #`((acknowledgers . ((note-head-interface"
     "    . ,(lambda (e g s) (if (= 2 (vo:grob-property g 'staff-position))"
     "         (vo:grob-set-object! g 'stem (vo:engraver-make-grob e 'Stem '()))))))))"
     "  \\consists \"Stem_engraver\" } }"
     "{ <c' e'>4 }",
     // Both automatic-beam engravers reject the headless, causeless stem.
     "programming error: stem must have rhythmic structure\n"
     "programming error: stem must have rhythmic structure\n"
     "0 Stem NoteHead Voice note-heads=(NoteHead)\n"
     "0 StemStub NoteHead Voice\n"
     "0 Stem - Voice note-heads=-\n"
     // The case's own stem has no head to stand on.
     "programming error: Weird stem.\n"
     "level 1\n"},
    {"(Stem note-heads)", "{ s4 }", ""},
  });
}

TEST (Stem_engraver, direction_commands)
{
  // \stemNeutral after \stemUp and \stemDown gives the direction back to
  // the heads: each \override replaces the one before.
  check_engravers ({{"(Stem direction)",
                     "{ \\set middleCPosition = #-6 \\stemUp c''4 \\stemDown f'4"
                     " \\stemNeutral c''4 f'4 \\stemUp \\stemDown c'4 }",
                     "0 Stem NoteHead Voice direction=1\n"
                     "1/4 Stem NoteHead Voice direction=-1\n"
                     "1/2 Stem NoteHead Voice direction=-1\n"
                     "3/4 Stem NoteHead Voice direction=1\n"
                     "1 Stem NoteHead Voice direction=-1\n"}},
                   "Stem", true);
}

TEST (Stem_engraver, beam_counts_and_tuplets)
{
  check_stem_engraver ({
    {"(Stem beaming)", "{ \\set stemLeftBeamCount = #0 c'8 c'8 }",
     "0 Stem NoteHead Voice beaming=(#f)\n"
     "0 StemStub NoteHead Voice\n"
     "0 Flag Stem Voice\n"
     "1/8 Stem NoteHead Voice beaming=-\n"
     "1/8 StemStub NoteHead Voice\n"
     "1/8 Flag Stem Voice\n"},
    // Set in the staff, the count stays for every stem; the right count
    // reaches only the stem of its step.
    {"(Stem beaming)",
     "\\new Staff { \\set Staff.stemLeftBeamCount = #1"
     "  \\set stemRightBeamCount = #2 c'4 c'4 }",
     "0 Stem NoteHead Voice beaming=((0) 1 0)\n"
     "0 StemStub NoteHead Voice\n"
     "1/4 Stem NoteHead Voice beaming=((0))\n"
     "1/4 StemStub NoteHead Voice\n"},
    {"(Stem tuplet-start)", (tuplet_start ("before") + "{ c'4 c'4 }").c_str (),
     "0 Stem NoteHead Voice tuplet-start=#t\n"
     "0 StemStub NoteHead Voice\n"
     "1/4 Stem NoteHead Voice tuplet-start=#t\n"
     "1/4 StemStub NoteHead Voice\n"},
    {"(Stem tuplet-start)", (tuplet_start ("after") + "{ <c' e'>4 }").c_str (),
     "0 Stem NoteHead Voice tuplet-start=#t\n"
     "0 StemStub NoteHead Voice\n"},
    {"(Stem tuplet-start)", "{ \\tuplet 3/2 { c'4 c' c' } }",
     "0 Stem NoteHead Voice tuplet-start=#t\n"
     "0 StemStub NoteHead Voice\n"
     "1/6 Stem NoteHead Voice tuplet-start=-\n"
     "1/6 StemStub NoteHead Voice\n"
     "1/3 Stem NoteHead Voice tuplet-start=-\n"
     "1/3 StemStub NoteHead Voice\n"},
  });
}

TEST (Stem_engraver, unused_flags)
{
  // A voice engraver puts the stems of the first two steps under beams
  // of their own and kills the second beam at once: only the first flag
  // goes, at the end of the score (a killed grob has lost its name).  The
  // beams store their stems' direction, as a real beam does.
  check_engravers (
    {
      {"",
       "\\layout { \\context { \\Voice \\remove \"Auto_beam_engraver\""
       " \\consists #`((acknowledgers"
       " . ((stem-interface"
       "     . ,(lambda (e g s)"
       "          (let ((now (vo:moment-main (vo:context-current-moment"
       "                                      (vo:translator-context e)))))"
       "            (if (< now 1/4)"
       "                (let ((b (vo:engraver-make-grob e 'Beam '())))"
       "                  (vo:grob-set-object! g 'beam b)"
       "                  (vo:grob-set-property! g 'direction 1)"
       "                  (if (> now 0) (vo:grob-suicide! b)))))))))) } }"
       "{ c'8 c'8 c'8 c'8 c'8 }",
       "0 #f - Voice\n"
       "1/8 Flag Stem Voice\n"
       "1/4 Flag Stem Voice\n"
       "3/8 Flag Stem Voice\n"
       "1/2 Flag Stem Voice\n"},
    },
    "Flag", true);
}
