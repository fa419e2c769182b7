// Beam_collision_engraver over real scores, through the note engravers'
// recorder: what each beam is told lies in its way.
#include "engraver-recorder.hh"
#include "heads-fixture.hh"

TEST (Beam_collision_engraver, covered_grobs)
{
  check_engravers (
    {
      // The other voice's head and stem under an upper beam.
      {"(Beam covered-grobs)", "\\new Staff << { c''8[ d''] } \\\\ { a'4 } >>",
       "0 Beam beam-event Voice covered-grobs=(NoteHead Stem)\n"},
      // Only the beam's own voice when asked.
      {"(Beam covered-grobs)",
       "\\new Staff << { \\override Beam.collision-voice-only = ##t"
       " c''8[ d''] } \\\\ { a'4 } >>",
       "0 Beam beam-event Voice covered-grobs=-\n"},
      // A clef inside the beam.
      {"(Beam covered-grobs)", "{ c''8[ \\clef bass d8] }",
       "0 Beam beam-event Voice covered-grobs=(Clef)\n"},
      // Another beam's stems are not covered, its heads are; of two beams
      // that begin together neither covers the other.
      {"(Beam covered-grobs)",
       "\\new Staff << { c''8[ d''] } \\\\ { a'8[ b'] } >>",
       "0 Beam beam-event Voice covered-grobs=(NoteHead NoteHead)\n"
       "0 Beam beam-event Voice covered-grobs=(NoteHead NoteHead)\n"},
      // A beam that begins later lies in the way of the earlier one.
      {"(Beam covered-grobs)",
       "\\new Staff << { c''8[ d'' e'' f''] } \\\\ { a'4 a'8[ b'] } >>",
       "0 Beam beam-event Voice covered-grobs=(NoteHead Stem NoteHead Beam NoteHead)\n"
       "1/4 Beam beam-event Voice covered-grobs=(NoteHead NoteHead)\n"},
      // Another staff's objects are not.
      {"(Beam covered-grobs)",
       "<< \\new Staff { c''8[ d''] } \\new Staff { a'4 } >>",
       "0 Beam beam-event Voice covered-grobs=-\n"},
    },
    "Beam", true);
}

TEST (Beam_collision_engraver, cross_staff)
{
  // The beam's staves run from its highest to its lowest stem: a head
  // of the other voice on the beam's own staff is covered wherever the
  // beam has gone; the other staff's objects are its staff's engraver's.
  check_engravers (
    {
      {"(Beam covered-grobs)",
       "<< \\new Staff = \"up\" << { c''8[ \\change Staff = \"down\" c8"
       " \\change Staff = \"up\" d''8 e''] } \\\\ { a'2 } >>"
       " \\new Staff = \"down\" { \\clef bass g,4 a, } >>",
       "0 Beam beam-event Voice covered-grobs=(NoteHead Stem)\n"},
    },
    "Beam", true);
}
