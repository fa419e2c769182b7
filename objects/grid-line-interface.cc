/*
 * Draws a vertical line just long enough to span its grid points and reports the line's width. The
 * points must be registered through add_grid_point before print reads them. Print and width take
 * their size from the same helper, so the drawn box and the reported extent agree.
 */
#include "grid-line-interface.hh"

#include "grob-interface.hh"
#include "grob.hh"
#include "lookup.hh"
#include "pointer-group-interface.hh"
#include "stencil.hh"

#include <vector>

namespace
{
// The thickness property is a factor on the layout's line-thickness: 0.1 with a factor of 2 gives
// 0.2, and without a number the layout value stands.
double
thickness (Grob *me)
{
  double t = grob_layout_dimension (me, vo_symbol2scm ("line-thickness"), 0.0);
  SCM const factor = get_property (me, "thickness");
  if (scm_is_real (factor))
    t *= scm_to_double (factor);
  return t;
}
} // namespace

void
Grid_line_interface::add_grid_point (Grob *me, Grob *point)
{
  Pointer_group_interface::add_grob (me, vo_symbol2scm ("elements"), point);
}

VO_MAKE_SCHEME_CALLBACK (Grid_line_interface, print, 1);
SCM
Grid_line_interface::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Grid_line_interface::print");
  Grob_vector const &points = extract_grob_array (me, "elements");
  std::vector<Grob *> const elts (points.begin (), points.end ());
  Grob *refp = common_refpoint_of_array (elts, me, Y);
  Interval y;
  for (Grob *p : elts)
    y.unite (p->extent (refp, Y));
  if (y.is_empty ())
    {
      me->suicide ();
      return SCM_EOL;
    }
  // The extents were measured from refp, but the stencil must be relative to me.
  y.translate (-me->relative_coordinate (refp, Y));
  return Lookup::filled_box (Box (Interval (0, thickness (me)), y), me)
    .smobbed_copy ();
}

VO_MAKE_SCHEME_CALLBACK (Grid_line_interface, width, 1);
SCM
Grid_line_interface::width (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Grid_line_interface::width");
  return scm_cons (vo_from_double (0.0), vo_from_double (thickness (me)));
}

ADD_INTERFACE (Grid_line_interface,
               "A line that is spanned between grid-points.",
               "elements thickness ");

ADD_INTERFACE (Grid_point_interface, "A spanning point for grid lines.", "");
