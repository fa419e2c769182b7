#include "paper-score.hh"

#include "music-scheme.hh"
#include "vora-guile-macros.hh"

VO_DEFINE (vo_paper_score_paper_systems, "vo:paper-score-paper-systems", 1, 0,
           0, (SCM paper_score),
           "Return vector of @code{paper_system} objects from"
           " @var{paper-score}.")
{
  return Music_scm::smob_arg<Paper_score> (paper_score, 1, __func__)
    ->get_paper_systems ();
}
