// Auto_beam_engraver and Grace_auto_beam_engraver over real scores,
// through the note engravers' recorder.
#include "engraver-recorder.hh"
#include "heads-fixture.hh"

namespace
{
struct Auto_case
{
  std::string source;
  std::string expected;
};

// The Beam lines, with the stems each beam joined.
void
check_auto (std::vector<Auto_case> const &cases)
{
  for (Auto_case const &c : cases)
    EXPECT_EQ (recorded ("(Beam stems)", c.source, "Beam", true), c.expected)
      << c.source;
}
} // namespace

TEST (Auto_beam_engraver, beats_and_interruptions)
{
  check_auto ({
    // 2/4: ends allowed on the beats; the first beam ends at the third
    // note, the second at the bar line.
    {"{ \\time 2/4 c'8 d' e' f' | g'4 }",
     "1/4 Beam Stem Voice stems=(Stem Stem)\n"
     "1/2 Beam Stem Voice stems=(Stem Stem)\n"},
    // 4/4 eighths go in fours; a quarter ends the beam, a lone eighth
    // keeps its flag.
    {"{ c'8 d' e' f' g'4 a'8 b'4 c''8 d'' e''8 }",
     "1/2 Beam Stem Voice stems=(Stem Stem Stem Stem)\n"
     "3/2 Beam Stem Voice stems=(Stem Stem Stem)\n"},
    // A rest ends the beam there.
    {"{ c'8 d' r4 e'8 f' g'4 }",
     "1/4 Beam Stem Voice stems=(Stem Stem)\n"
     "3/4 Beam Stem Voice stems=(Stem Stem)\n"},
    // A manual beam ends the automatic one; its stems are never taken.
    {"{ c'8 d' e'[ f'] g'2 }",
     "1/4 Beam beam-event Voice stems=(Stem Stem)\n"
     "1/4 Beam Stem Voice stems=(Stem Stem)\n"},
    // \\noBeam: no beam begins at that note.
    {"{ c'8 d'\\noBeam e' f' g'2 }",
     "1/2 Beam Stem Voice stems=(Stem Stem)\n"},
    // A sixteenth after three eighths: the collected beam is split at the
    // beat, the first part made at once.
    {"{ c'8 d' e' f'16 g' a'2 }",
     "3/8 Beam Stem Voice stems=(Stem Stem)\n"
     "1/2 Beam Stem Voice stems=(Stem Stem Stem)\n"},
  });
}

TEST (Auto_beam_engraver, rule_and_settings)
{
  check_auto ({
    // Not on: nothing begins.
    {"{ \\autoBeamOff c'8 d' e' f' g'2 }", ""},
    // A bar line where the rule says no: the beam is junked.
    {"{ \\time 2/4 \\set Timing.autoBeamCheck = #(lambda (c d m l)"
     " (or (negative? d) (equal? m (vo:make-moment 3/4)))) r4 c'8 d' | e'2 }",
     ""},
    // A failing rule answers no, with a warning at the stem.
    {"{ \\set Timing.autoBeamCheck = #(lambda (c d m l) (throw 'beam-rule-failed))"
     " c'8 d' e'2 }",
     "source:1:77: warning: autoBeamCheck failed: beam-rule-failed ()\n"
     "source:1:81: warning: autoBeamCheck failed: beam-rule-failed ()\n"},
    // Nothing is typeset: beams end and are dropped.
    {"{ \\set Score.skipTypesetting = ##t c'8 d' \\set Score.skipTypesetting = ##f e'2 }",
     ""},
    // Grace notes: one beam over the phrase, ending at the main note.
    {"{ c'4 \\grace { d'16 e' f' } g'4 a'2 }",
     "1/4 Beam Stem Voice stems=(Stem Stem Stem)\n"},
  });
}
