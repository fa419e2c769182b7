// The alignment of a system's staves at the distances that a page
// holding that system alone gives them.

#include "align-interface.hh"

#include "page-layout-problem.hh"
#include "system.hh"
#include "warn.hh"

void
Align_interface::align_elements_to_ideal_distances (Grob *me)
{
  System *sys = me->get_system ();
  if (!sys)
    {
      programming_error ("vertical alignment called before line breaking");
      return;
    }
  Page_layout_problem layout (nullptr, SCM_EOL,
                              scm_list_1 (sys->self_cell ()));
  layout.solution (true);
}

VO_MAKE_SCHEME_CALLBACK (Align_interface, align_to_ideal_distances, 1);
SCM
Align_interface::align_to_ideal_distances (SCM smob)
{
  Grob *me = unsmob<Grob> (smob);
  set_property (me, "positioning-done", SCM_BOOL_T);
  align_elements_to_ideal_distances (me);
  return SCM_BOOL_T;
}
