// Stands in for the translator run until contexts exist: a layout
// definition gives a paper score of one system, a box as wide as the
// line; a MIDI definition gives a performance that starts at 0.

#include "lookup.hh"
#include "smobs.hh"
#include "vora-guile.hh"
#include "music.hh"
#include "output-def.hh"
#include "paper-score.hh"
#include "paper-system.hh"
#include "performance.hh"
#include "prob.hh"
#include "score.hh"
#include "stencil.hh"

#include <algorithm>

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
      SCM w = od->c_variable ("line-width");
      double const width = scm_is_real (w) ? scm_to_double (w) : 0.0;
      // 4 mm high, in layout units.
      SCM s = od->lookup_variable (scm_from_utf8_symbol ("output-scale"));
      double scale = scm_is_real (s) ? scm_to_double (s) : 1.0;
      if (!(scale > 0))
        scale = 1.0;
      Stencil box = Lookup::round_filled_box (
        Box (Interval (0, std::max (width, 0.0)),
             Interval (-2 / scale, 2 / scale)),
        0.1 / scale);
      Prob *system = make_paper_system (SCM_EOL);
      paper_system_set_stencil (system, box);
      Paper_score *score = new Paper_score (od);
      score->set_paper_systems (scm_c_make_vector (1, system->self_cell ()));
      system->unprotect_self ();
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
