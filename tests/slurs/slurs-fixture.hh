// The stems fixture and, for the slur tables:
//   (ncol rank x pos dir . props)  a NoteColumn in a paper column of RANK
//     moved to X, with heads at the staff positions POS (a number or a
//     list) and a stem of direction DIR (no stem when DIR is #f);
//   (aslur cols . props)  a Slur on FIVE over COLS, added in order;
//   native views: slur-add-column!, slur-add-extra!, slur-params (the 25
//     tuning values in order), slur-state (the filled scoring state as an
//     alist), slur-end-ys (the search range of each
//     end), slur-configs (index and attachments of every candidate),
//     slur-score (a candidate's score and card after every scorer, from
//     given attachments), acknowledge-extra (the relation of a grob to
//     open and ending slurs), score-count.
#ifndef SLURS_FIXTURE_HH
#define SLURS_FIXTURE_HH

#include "stems-fixture.hh"

void check_slurs (std::vector<Heads_case> const &cases);

#endif // SLURS_FIXTURE_HH
