// The stems fixture and, for the quanting tables:
//   (quant-problem beam proposal align)  the set-up of a quanting run, an
//     alist of its fields: unquanted, musical-dy, x-span, knee, xstaff,
//     normal-count, edge-counts, edge-dirs, quant-ranges, radius,
//     translation, stem-x, stem-end, y-offsets, segments, collisions
//     (x y-extent base beam-extent) and grid (the number of candidates);
//   (quant-parameters beam)  the fourteen parameters, in order;
//   (score-count)  the scorer steps so far, as vo:beam-score-count;
//   (broken-beam like props n)  N pieces of one beam of PROPS, on the
//     layout of the grob LIKE, listed in order as its broken pieces.
#ifndef BEAMQ_FIXTURE_HH
#define BEAMQ_FIXTURE_HH

#include "stems-fixture.hh"

void check_beamq (std::vector<Heads_case> const &cases);

#endif // BEAMQ_FIXTURE_HH
