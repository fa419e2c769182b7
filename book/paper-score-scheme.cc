/*
 * Gives Scheme the paper systems of a score; the first call may break and draw them, later calls
 * return the stored vector.
 */
#include "paper-score.hh"

#include "smobs.hh"
#include "vora-guile.hh"
#include "vora-guile-macros.hh"

VO_DEFINE (vo_paper_score_paper_systems, "vo:paper-score-paper-systems", 1, 0,
           0, (SCM paper_score),
           "Return vector of @code{paper_system} objects from"
           " @var{paper-score}.")
{
  return vo_smob_arg<Paper_score> (paper_score, 1, __func__)
    ->get_paper_systems ();
}
