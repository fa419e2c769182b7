// The Scheme primitives of beam quanting.

#include "beam-quanting.hh"

VO_DEFINE (vo_beam_score_count, "vo:beam-score-count", 0, 0, 0, (),
           "count number of beam scores.")
{
  return scm_from_int64 (Beam_scoring_problem::score_count ());
}
