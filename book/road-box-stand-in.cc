// Stands in for the staves until they draw: one box as wide as the line
// keeps the score's page.

#include "lookup.hh"
#include "output-def.hh"
#include "paper-score.hh"
#include "paper-system.hh"
#include "prob.hh"
#include "stencil.hh"

#include <algorithm>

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
