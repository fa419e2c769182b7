// The stems fixture and, for the beam tables:
//   (abeam stems . props) a Beam spanner on FIVE whose stems were added
//     with Beam::add_stem, in order,
//   (cstem x pos . props) a stem with one head at staff position POS, in
//     a paper column moved to X,
//   native views: beam-add-stem!, beam-set-beaming! (a pattern of the
//     given counts, not beamified), default-dir, forced-count,
//     stem-y (beam stem xl xr feather left right french).
#ifndef BEAMS_FIXTURE_HH
#define BEAMS_FIXTURE_HH

#include "stems-fixture.hh"

void check_beams (std::vector<Heads_case> const &cases);

#endif // BEAMS_FIXTURE_HH
