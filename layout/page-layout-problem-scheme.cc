// The Scheme primitives of the vertical layout of pages.

#include "page-layout-problem.hh"

// Checks that both Scheme arguments are grobs, then passes them to
// Page_layout_problem::get_spacing_spec with pure false and a zero range, so Scheme gets the spec
// chosen there.
VO_DEFINE (vo_get_spacing_spec, "vo:get-spacing-spec", 2, 0, 0,
           (SCM from_scm, SCM to_scm),
           "Return the spacing spec going between the two given grobs,"
           " @var{from_scm} and @var{to_scm}.")
{
  VO_ASSERT_SMOB (Grob, from_scm, 1);
  VO_ASSERT_SMOB (Grob, to_scm, 2);
  return Page_layout_problem::get_spacing_spec (unsmob<Grob> (from_scm),
                                                unsmob<Grob> (to_scm), false,
                                                0, 0);
}
