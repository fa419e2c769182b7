/*
 * Lets Scheme code read the running count of slur scorer steps as an integer.
 */
#include "slur-configuration.hh"

#include "scm-init.hh"
#include "vora-guile-macros.hh"
#include "vora-guile.hh"

VO_DEFINE (vo_slur_score_count, "vo:slur-score-count", 0, 0, 0, (),
           "count number of slur scores.")
{
  return scm_from_int64 (Slur_configuration::score_count ());
}
