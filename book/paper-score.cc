#include "paper-score.hh"

#include "output-def.hh"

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
