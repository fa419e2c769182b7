#include "page-layout-problem.hh"

#include "grob.hh"

bool
Page_layout_problem::is_spaceable (Grob *g)
{
  return !scm_is_number (get_property (g, "staff-affinity"));
}
