/*
 * Lets Scheme draw a line between two points in the style of a given grob, handing back a new
 * stencil once the arguments have been checked.
 */
#include "line-interface.hh"

#include "grob.hh"
#include "vora-guile-macros.hh"

namespace
{
// Complex numbers are refused as well: a line lies in the plane.
void
check_coordinate (SCM x, int pos, char const *fname)
{
  if (!scm_is_real (x))
    vo_wrong_type_arg (fname, pos, x, "number");
}
} // namespace

VO_DEFINE (vo_line_interface__line, "vo:line-interface::line", 5, 0, 0,
           (SCM grob, SCM startx, SCM starty, SCM endx, SCM endy),
           "Make a line using layout information from grob @var{grob}.")
{
  Grob *me = vo_smob_arg<Grob> (grob, 1, __func__);
  // Positions count from 1 with GROB first, so the error names the argument; the checks run before
  // scm_to_double sees a value.
  check_coordinate (startx, 2, __func__);
  check_coordinate (starty, 3, __func__);
  check_coordinate (endx, 4, __func__);
  check_coordinate (endy, 5, __func__);
  Offset const from (scm_to_double (startx), scm_to_double (starty));
  Offset const to (scm_to_double (endx), scm_to_double (endy));
  return Line_interface::line (me, from, to).smobbed_copy ();
}
