// The heads fixture with what accidental tables need besides: Scheme
// helpers that make pitched notes on a five-line staff in a column and
// file accidentals with a placement (see accidentals-fixture.cc).
#ifndef ACCIDENTALS_FIXTURE_HH
#define ACCIDENTALS_FIXTURE_HH

#include "heads-fixture.hh"

void start_accidentals ();
void check_accidentals (std::vector<Heads_case> const &cases);

#endif // ACCIDENTALS_FIXTURE_HH
