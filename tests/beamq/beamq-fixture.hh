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
//   (qstem pos x ideal shortest . props)  an up stem of an eighth on one
//     head at staff position POS, at X, with the stem information given;
//   (qbeam stems . props)  a beam of one level from 0 to 4 over STEMS;
//   (two ideal-l ideal-r . props)  a beam over two such stems at 0 and 4
//     on the middle line, shortest ends 2.5.
#ifndef BEAMQ_FIXTURE_HH
#define BEAMQ_FIXTURE_HH

#include "stems-fixture.hh"

void check_beamq (std::vector<Heads_case> const &cases);

#endif // BEAMQ_FIXTURE_HH
