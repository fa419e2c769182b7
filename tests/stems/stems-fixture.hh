// The heads fixture and, for the stem tables:
//   (note pos . props)  a NoteHead at staff position POS on the five-line
//     staff FIVE, (stem heads . props) a Stem on it holding HEADS,
//   (beam stems . props) a Beam spanner joining STEMS (its stems and
//     normal stems given literally),
//   native views of the stem and beam functions: stem-add-head!,
//   set-beaming!, get-beaming, multiplicity, normal?, invisible?, valid?,
//   extremal, set-stem-positions!, beam-count, direction-beam-count,
//   beam-thickness, beam-translation, knee?, normal-stem-count,
//   first-normal-stem, x-offset, pure-height.
#ifndef STEMS_FIXTURE_HH
#define STEMS_FIXTURE_HH

#include "heads-fixture.hh"

void start_stems ();
void check_stems (std::vector<Heads_case> const &cases);

#endif // STEMS_FIXTURE_HH
