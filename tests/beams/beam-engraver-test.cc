// Beam_engraver and Grace_beam_engraver over real scores, through the
// note engravers' recorder.
#include "engraver-recorder.hh"
#include "heads-fixture.hh"

namespace
{
struct Beam_case
{
  std::string shown;
  std::string source;
  std::string expected;
};

void
check_cases (std::vector<Beam_case> const &cases, char const *names)
{
  for (Beam_case const &c : cases)
    EXPECT_EQ (recorded (c.shown, c.source, names, true), c.expected) << c.source;
}

void
check_beam_engravers (std::vector<Beam_case> const &cases)
{
  check_cases (cases, "Beam");
}

// Manual beams alone: no automatic beam takes the other notes.
std::string
manual (std::string const &music)
{
  return "{ \\autoBeamOff " + music + " }";
}
} // namespace

TEST (Beam_engraver, manual_beams)
{
  check_beam_engravers ({
    {"(Beam stems)", manual ("c'8[ d' e'] f'4"),
     "0 Beam beam-event Voice stems=(Stem Stem Stem)\n"},
    // A start and a stop on one note: a beam of that stem.
    {"(Beam stems)", manual ("c'8[] d'4"),
     "0 Beam beam-event Voice stems=(Stem)\n"},
    // The note that ends one beam cannot start the next.
    {"(Beam stems)", manual ("c'8[ d'8][ e'8 f'8] g'4"),
     "source:1:25: warning: already have a beam\n"
     "0 Beam beam-event Voice stems=(Stem Stem)\n"},
    // Quarters are beamed all the same, with a warning each.
    {"(Beam stems)", manual ("c'4[ d'4]"),
     "source:1:16: warning: stem does not fit in beam\n"
     "source:1:19: warning: beam was started here\n"
     "source:1:21: warning: stem does not fit in beam\n"
     "source:1:19: warning: beam was started here\n"
     "0 Beam beam-event Voice stems=(Stem Stem)\n"},
    // A stem that no rhythmic event caused is left out of the beam: an
    // engraver of the voice makes one for each articulation, and drops it
    // once the step's engravers have seen it.
    {"(Beam stems)",
     "\\layout { \\context { \\Voice \\remove \"Auto_beam_engraver\""
     "  \\remove \"Grace_auto_beam_engraver\" \\consists #(let ((ev #f) (s #f))"
     "  `((listeners (articulation-event . ,(lambda (e a) (set! ev a))))"
     "    (process-music . ,(lambda (e)"
     "       (if ev (set! s (vo:engraver-make-grob e 'Stem ev)))))"
     "    (stop-translation-timestep . ,(lambda (e)"
     "       (if s (vo:grob-suicide! s)) (set! ev #f) (set! s #f))))) } }\n"
         + manual ("c'8[ d'8-. e'8] f'4"),
     "source:2:24: warning: stem must have Rhythmic structure\n"
     "0 Beam beam-event Voice stems=(Stem Stem Stem)\n"},
    // A beam without a stencil collects nothing.
    {"(Beam stems)", manual ("\\override Beam.stencil = ##f c'8[ d'8]"),
     "0 Beam beam-event Voice stems=-\n"},
    // Grace notes are left to the grace engraver, which beams only what
    // starts and stops at grace moments.
    {"(Beam stems)", manual ("c'8[ \\grace { d'16[ e'16] } f'8] g'4"),
     "0 Beam beam-event Voice stems=(Stem Stem)\n"
     "1/8 Beam beam-event Voice stems=(Stem Stem)\n"},
  });
}

TEST (Beam_engraver, beaming_and_directions)
{
  check_cases (
    {
      // The counts come from the pattern: an eighth and two sixteenths.
      {"(Stem beaming)", manual ("c'8[ d'16 e'16] f'4"),
       "0 Stem NoteHead Voice beaming=(#f 0)\n"
       "1/8 Stem NoteHead Voice beaming=((0) 1 0)\n"
       "3/16 Stem NoteHead Voice beaming=((1 0) . #f)\n"
       "1/4 Stem NoteHead Voice beaming=-\n"},
      // A direction on the start points every stem of the beam.
      {"(Stem direction)", manual ("c''8^[ d''8] e''4"),
       "0 Stem NoteHead Voice direction=1\n"
       "1/8 Stem NoteHead Voice direction=1\n"
       "1/4 Stem NoteHead Voice direction=-1\n"},
    },
    "Stem");
}

TEST (Beam_engraver, unterminated)
{
  check_cases (
    {
      // The beam is dropped; its stems keep their flags.
      {"(Stem beam flag)", manual ("c'8[ d'8"),
       "source:1:19: warning: unterminated beam\n"
       "0 Stem NoteHead Voice beam=- flag=Flag\n"
       "1/8 Stem NoteHead Voice beam=- flag=Flag\n"},
    },
    "Stem");
}

TEST (Beam_engraver, melisma_and_rests)
{
  // A voice engraver writes beamMelismaBusy at the end of each step (set
  // only while automatic beaming is off), and whether each rest's Y
  // offset goes through the beam.
  std::string const probe
    = "\\layout { \\context { \\Voice \\consists #`("
      "(stop-translation-timestep . ,(lambda (e) (vo:message \"rec: ~a melisma ~a\""
      "  (vo:moment-main (vo:context-current-moment (vo:translator-context e)))"
      "  (vo:context-property (vo:translator-context e) 'beamMelismaBusy))))"
      "(acknowledgers . ((rest-interface . ,(lambda (e g s)"
      "  (vo:message \"rec: rest chained ~a\""
      "    (not (eq? (vo:grob-property-data g 'Y-offset)"
      "              (assq-ref (vo:grob-basic-properties g) 'Y-offset))))))))"
      ") } }";
  check_cases (
    {
      {"", probe + manual ("c'8[ r8 d'8] e'8 r8"),
       "0 melisma #t\n"
       "rest chained #t\n"
       "1/8 melisma #t\n"
       "1/4 melisma #f\n"
       "3/8 melisma #f\n"
       "rest chained #f\n"
       "1/2 melisma #f\n"
       "5/8 melisma #f\n"},
      {"", probe + "{ c'8[ d'8] }",
       "0 melisma ()\n"
       "1/8 melisma ()\n"
       "1/4 melisma ()\n"},
    },
    "");
}
