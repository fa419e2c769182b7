// The tests' own grob class, and vo:make-test-grob for the Scheme tables.

#include "test-grob.hh"

#include "output-def.hh"
#include "vora-guile-macros.hh"

SCM
make_test_grob (SCM props, Output_def *layout)
{
  Test_grob *g = new Test_grob (props);
  g->set_layout (layout);
  return g->unprotect_self ();
}

VO_DEFINE (vo_make_test_grob, "vo:make-test-grob", 1, 1, 0,
           (SCM props, SCM layout),
           "A new test grob of the properties @var{props}, laid out with"
           " the output definition @var{layout} when it is given.")
{
  Output_def *od = nullptr;
  if (!SCM_UNBNDP (layout))
    {
      VO_ASSERT_SMOB (Output_def, layout, 2);
      od = unsmob<Output_def> (layout);
    }
  return make_test_grob (props, od);
}
