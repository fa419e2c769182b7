// The tie, laissez-vibrer and repeat-tie engravers over real scores: the
// recorder writes the ties and columns made, a voice engraver writes
// tieMelismaBusy at the end of every step.
#include "engraver-recorder.hh"
#include "heads-fixture.hh"

#include <string>

namespace
{
char const *const names = "Tie TieColumn LaissezVibrerTie"
                          " LaissezVibrerTieColumn RepeatTie RepeatTieColumn";

std::string const busy_printer = R"(
#(define busy-printer
   `((stop-translation-timestep
      . ,(lambda (e)
           (let ((c (vo:translator-context e)))
             (vo:message "rec: busy ~a ~a"
                         (vo:moment-main (vo:context-current-moment c))
                         (vo:context-property c 'tieMelismaBusy)))))))
\layout { \context { \Voice \consists #busy-printer } }
)";

void
run (std::vector<Engraver_case> const &cases, std::string const &prelude = "")
{
  check_engravers (cases, names, true, prelude);
}
} // namespace

TEST (Tie_engraver, matching)
{
  run ({
    // One tie and its column.
    {"(TieColumn ties)", "{ c'4~ c'4 }",
     "0 Tie tie-event Voice\n"
     "1/4 TieColumn Tie Voice ties=(Tie)\n"},
    // Enharmonic partners tie; another pitch is reported when time passes
    // the note's end.
    {"(TieColumn ties)", "{ cis'4~ des'4 c'4~ d'4 r4 }",
     "source:1:19: warning: unterminated tie\n"
     "0 Tie tie-event Voice\n"
     "1/4 TieColumn Tie Voice ties=(Tie)\n"
     // The recorder sees a removed grob without its name.
     "1/2 #f - Voice\n"},
    // A chord that ties one head drops the others silently; one that ties
    // none reports each head.
    {"(TieColumn ties)", "{ <c' e'>4~ <c' g'>4 <d' f'>4~ <e' g'>4 r4 }",
     "source:1:30: warning: unterminated tie\n"
     "source:1:30: warning: unterminated tie\n"
     "0 Tie tie-event Voice\n"
     "0 Tie tie-event Voice\n"
     "1/4 TieColumn Tie Voice ties=(Tie)\n"
     "1/2 #f - Voice\n"
     "1/2 #f - Voice\n"},
    // Waiting for the note: over a rest and another pitch.
    {"(TieColumn ties)",
     "{ \\set tieWaitForNote = ##t c'8~ r8 d'4 c'4 }",
     "0 Tie tie-event Voice\n"
     "1/2 TieColumn Tie Voice ties=(Tie)\n"},
    // A tie heard at a rest waits for the next heads.
    {"(TieColumn ties)", "{ r4~ c'4 c'4 }",
     "1/4 Tie tie-event Voice\n"
     "1/2 TieColumn Tie Voice ties=(Tie)\n"},
    // Directions of the requests, on a lone note and inside a chord.
    {"(Tie direction)", "{ c'4^~ c'4 <e'_~ g'>4 <e' g'>4 }",
     "0 Tie tie-event Voice direction=1\n"
     "1/4 TieColumn Tie Voice\n"
     "1/2 Tie tie-event Voice direction=-1\n"
     "3/4 TieColumn Tie Voice\n"},
    // Two requests in one step: the second is dropped with the warnings.
    {"()", "{ c'4^~ _~ c'4 }",
     "source:1:6: warning: conflict with event: `tie-event'\n"
     "source:1:9: warning: discarding event: `tie-event'\n"
     "0 Tie tie-event Voice\n"
     "1/4 TieColumn Tie Voice\n"},
  });
}

TEST (Tie_engraver, melisma_busy)
{
  run ({
    {"()", "{ c'4~ c'4 d'4 }",
     // Busy while a head waits, also in the step that ends its tie.
     "busy 0 #t\n"
     "busy 1/4 #t\n"
     "busy 1/2 #f\n"
     "busy 3/4 #f\n"
     "0 Tie tie-event Voice\n"
     "1/4 TieColumn Tie Voice\n"},
  }, busy_printer);
}

TEST (Laissez_vibrer_engraver, requests)
{
  run ({
    // Heard alone: every head of the chord, under one column.
    {"(LaissezVibrerTie note-head head-direction) (LaissezVibrerTieColumn ties)",
     "{ <c' e' g'>4\\laissezVibrer }",
     "0 LaissezVibrerTie laissez-vibrer-event Voice note-head=NoteHead head-direction=-1\n"
     "0 LaissezVibrerTieColumn LaissezVibrerTie Voice ties=(LaissezVibrerTie LaissezVibrerTie LaissezVibrerTie)\n"
     "0 LaissezVibrerTie laissez-vibrer-event Voice note-head=NoteHead head-direction=-1\n"
     "0 LaissezVibrerTie laissez-vibrer-event Voice note-head=NoteHead head-direction=-1\n"},
    // As an articulation of one head; the direction is copied.
    {"(LaissezVibrerTie direction)", "{ <c'^\\laissezVibrer e'>4 }",
     "0 LaissezVibrerTie laissez-vibrer-event Voice direction=1\n"
     "0 LaissezVibrerTieColumn LaissezVibrerTie Voice\n"},
    // Each engraver answers its own requests only.
    {"(RepeatTie head-direction)", "{ c'4\\repeatTie d'4\\laissezVibrer }",
     "0 RepeatTie repeat-tie-event Voice head-direction=1\n"
     "0 RepeatTieColumn RepeatTie Voice\n"
     "1/4 LaissezVibrerTie laissez-vibrer-event Voice\n"
     "1/4 LaissezVibrerTieColumn LaissezVibrerTie Voice\n"},
  });
}
