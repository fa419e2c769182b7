#include "paper-score.hh"

#include "lookup.hh"
#include "output-def.hh"
#include "paper-system.hh"
#include "prob.hh"
#include "stencil.hh"
#include "system.hh"

#include <algorithm>

Paper_score::Paper_score (Output_def *layout) : layout_ (layout) {}

void
Paper_score::derived_mark () const
{
  if (layout_)
    scm_gc_mark (layout_->self_cell ());
  scm_gc_mark (systems_);
  scm_gc_mark (paper_systems_);
}

SCM
Paper_score::get_paper_systems ()
{
  if (scm_is_false (paper_systems_))
    paper_systems_ = scm_c_make_vector (0, SCM_EOL);
  return paper_systems_;
}

void
Paper_score::typeset_system (System *s)
{
  if (!root_system_)
    root_system_ = s;
  systems_ = scm_cons (s->self_cell (), systems_);
  s->set_paper_score (this);
  s->set_layout (layout_);
  s->unprotect_self ();
  // Until lines are broken here, the score draws its placeholder.
  if (scm_is_false (paper_systems_))
    set_paper_systems (placeholder_paper_systems (layout_));
}

SCM
placeholder_paper_systems (Output_def *od)
{
  SCM w = od->c_variable ("line-width");
  double const width = scm_is_real (w) ? scm_to_double (w) : 0.0;
  // 4 mm high, in layout units.
  SCM s = od->lookup_variable (scm_from_utf8_symbol ("output-scale"));
  double scale = scm_is_real (s) ? scm_to_double (s) : 1.0;
  if (!(scale > 0))
    scale = 1.0;
  Stencil box = Lookup::round_filled_box (
    Box (Interval (0, std::max (width, 0.0)), Interval (-2 / scale, 2 / scale)),
    0.1 / scale);
  Prob *system = make_paper_system (SCM_EOL);
  paper_system_set_stencil (system, box);
  SCM const v = scm_c_make_vector (1, system->self_cell ());
  system->unprotect_self ();
  return v;
}
