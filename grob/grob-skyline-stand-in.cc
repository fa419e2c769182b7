// Stands in for the skylines made from a grob's extents until skylines
// exist: every one of them is '().

#include "grob.hh"

VO_MAKE_SCHEME_CALLBACK (Grob, simple_vertical_skylines_from_extents, 1);
SCM
Grob::simple_vertical_skylines_from_extents (SCM)
{
  return SCM_EOL;
}

VO_MAKE_SCHEME_CALLBACK (Grob, pure_simple_vertical_skylines_from_extents, 3);
SCM
Grob::pure_simple_vertical_skylines_from_extents (SCM, SCM, SCM)
{
  return SCM_EOL;
}

VO_MAKE_SCHEME_CALLBACK (Grob, simple_horizontal_skylines_from_extents, 1);
SCM
Grob::simple_horizontal_skylines_from_extents (SCM)
{
  return SCM_EOL;
}

VO_MAKE_SCHEME_CALLBACK (Grob, pure_simple_horizontal_skylines_from_extents,
                         3);
SCM
Grob::pure_simple_horizontal_skylines_from_extents (SCM, SCM, SCM)
{
  return SCM_EOL;
}
