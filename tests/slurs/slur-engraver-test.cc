// The slur and phrasing-slur engravers over real scores: the slurs made
// and their bounds, the messages, and slurMelismaBusy after each step.
#include "engraver-recorder.hh"

#include <gtest/gtest.h>

namespace
{
char const *const busy = R"(
#(define busy-recorder
   `((stop-translation-timestep
      . ,(lambda (e)
           (vo:message "rec: ~a busy=~a" (now e)
                       (vo:context-property (vo:translator-context e)
                                            'slurMelismaBusy))))))
\layout { \context { \Voice \consists #busy-recorder } }
)";

std::string
with_busy (char const *music)
{
  return std::string (busy) + music;
}

char const *const names = "Slur PhrasingSlur";
} // namespace

TEST (Slur_engraver, pairing)
{
  std::vector<Engraver_case> const cases = {
    // Stops before starts: one slur ends where the next begins.
    {"(Slur bounds)", "{ c'4( d') e'( f') }",
     "0 Slur slur-event Voice bounds=(0 1/4)\n"
     "1/2 Slur slur-event Voice bounds=(1/2 3/4)\n"},
    // Two slurs in one voice at once, by id.
    {"(Slur bounds spanner-id)",
     "startB = #(make-music 'SlurEvent 'span-direction -1 'spanner-id \"b\")\n"
     "stopB = #(make-music 'SlurEvent 'span-direction 1 'spanner-id \"b\")\n"
     "{ c'4( \\startB d') e'\\stopB }",
     // Starts are taken last first; no id shows as none.
     "0 Slur slur-event Voice bounds=(0 1/2) spanner-id=b\n"
     "0 Slur slur-event Voice bounds=(0 1/4) spanner-id=-\n"},
    // With doubleSlurs: two slurs, down then up, ended together.
    {"(Slur bounds direction)",
     "{ \\set doubleSlurs = ##t c'4( d') }",
     "0 Slur slur-event Voice bounds=(0 1/4) direction=-1\n"
     "0 Slur slur-event Voice bounds=(0 1/4) direction=1\n"},
    // Another true value does not double (nor is it taken).
    {"(Slur bounds)", "{ \\set doubleSlurs = #1 c'4( d') }",
     "source:1:3: warning: type check for `doubleSlurs' failed; value `1'"
     " must be of type `boolean'\n"
     "0 Slur slur-event Voice bounds=(0 1/4)\n"},
    // A direction displaces a start without one; opposite directions
    // give two slurs.
    {"(Slur direction)", "{ c'4^( _( d') }",
     "0 Slur slur-event Voice direction=-1\n"
     "0 Slur slur-event Voice direction=1\n"},
    {"(Slur direction)", "{ c'4( ^( d') }",
     "0 Slur slur-event Voice direction=1\n"},
    // A slur on a note inside a chord starts there; one ended in a step
    // without notes ends at that step's column.
    {"(Slur bounds)", "{ <c'( e'>4 <d' f'>) }",
     "0 Slur slur-event Voice bounds=(0 1/4)\n"},
    {"(Slur bounds)", "{ c'4( s4) }",
     "0 Slur slur-event Voice bounds=(0 1/4)\n"},
    // Phrasing slurs apart from slurs.
    {"(PhrasingSlur bounds) (Slur bounds)", "{ c'4\\( d'( e') f'\\) }",
     "0 PhrasingSlur phrasing-slur-event Voice bounds=(0 3/4)\n"
     "1/4 Slur slur-event Voice bounds=(1/4 1/2)\n"},
  };
  check_engravers (cases, names, true);
}

TEST (Slur_engraver, messages_and_melisma)
{
  std::vector<Engraver_case> const cases = {
    {"(Slur bounds)", "{ c'4( d'( e') f') }",
     "0 busy=#t\n"
     "source:9:10: warning: already have slur\n"
     "1/4 busy=#t\n1/2 busy=#f\n"
     "source:9:18: warning: cannot end slur\n"
     "3/4 busy=#f\n1 busy=#f\n"
     "0 Slur slur-event Voice bounds=(0 1/2)\n"},
    // A request that neither starts nor stops.
    {"(Slur bounds)",
     "odd = #(make-music 'SlurEvent 'span-direction 0)\n{ c'4\\odd d' }",
     "source:10:6: warning: direction of Stream_event invalid: 0\n"
     "0 busy=#f\n1/4 busy=#f\n1/2 busy=#f\n"},
    // The slurs left open are removed: they show without a name.
    {"(Slur bounds)", "{ c'4\\) d'( e'\\( }",
     "source:9:6: warning: cannot end phrasing slur\n"
     "0 busy=#f\n1/4 busy=#t\n1/2 busy=#t\n3/4 busy=#t\n"
     "source:9:11: warning: unterminated slur\n"
     "source:9:15: warning: unterminated phrasing slur\n"
     "1/4 #f - Voice\n"
     "1/2 #f - Voice\n"},
  };
  for (Engraver_case const &c : cases)
    EXPECT_EQ (recorded (c.shown, with_busy (c.source), names, true),
               c.expected)
      << c.source;
}
