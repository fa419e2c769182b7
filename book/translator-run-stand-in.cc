// Stands in for the translator run until contexts exist: a layout
// definition gives a paper score of one system, a box as wide as the
// line; a MIDI definition gives a performance that starts at 0.

#include "smobs.hh"
#include "vora-guile.hh"
#include "music.hh"
#include "output-def.hh"
#include "paper-score.hh"
#include "performance.hh"
#include "prob.hh"
#include "score.hh"

namespace
{
SCM
run_stand_in (SCM music, SCM def)
{
  if (!unsmob<Music> (music))
    vo_wrong_smob_arg (Prob::is_smob, music, 1, "vo_run_translator");
  Output_def *od = unsmob<Output_def> (def);
  if (!od)
    vo_wrong_smob_arg (Output_def::is_smob, def, 2, "vo_run_translator");

  if (is_true (od->c_variable ("is-layout")))
    {
      Paper_score *score = new Paper_score (od);
      score->set_paper_systems (placeholder_paper_systems (od));
      return score->unprotect_self ();
    }
  if (is_true (od->c_variable ("is-midi")))
    {
      Performance *performance = new Performance;
      performance->midi_ = od;
      performance->start_moment_ = Moment (0);
      return performance->unprotect_self ();
    }
  return SCM_BOOL_F;
}

Score_run const installed = set_score_run (run_stand_in);
} // namespace
