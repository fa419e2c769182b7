#include "axis-group-interface.hh"

#include "grob-array.hh"
#include "grob-interface.hh"
#include "warn.hh"
#include "pointer-group-interface.hh"
#include "vora-guile-macros.hh"

void
Axis_group_interface::add_element (Grob *me, Grob *e)
{
  SCM axes = get_property (me, "axes");
  if (!scm_is_pair (axes))
    programming_error ("axes should be nonempty");
  for (SCM s = axes; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM ax = scm_car (s);
      if (!scm_is_eq (ax, scm_from_int (X)) && !scm_is_eq (ax, scm_from_int (Y)))
        continue;
      Axis a = scm_is_eq (ax, scm_from_int (X)) ? X : Y;
      if (!e->get_parent (a))
        e->set_parent (me, a);
      e->internal_set_object (a == X ? vo_symbol2scm ("axis-group-parent-X")
                                     : vo_symbol2scm ("axis-group-parent-Y"),
                              me->self_cell ());
    }
  Pointer_group_interface::add_grob (me, vo_symbol2scm ("elements"), e);
}

bool
Axis_group_interface::has_axis (Grob *me, Axis a)
{
  SCM axes = get_property (me, "axes");
  return scm_is_pair (axes) && scm_is_true (scm_c_memq (scm_from_int (a), axes));
}

Interval
Axis_group_interface::relative_group_extent (std::vector<Grob *> const &elts,
                                             Grob *common, Axis a)
{
  Interval r;
  for (Grob *e : elts)
    {
      if (!e || scm_is_eq (get_property (e, "cross-staff"), SCM_BOOL_T))
        continue;
      Interval ext = e->extent (common, a);
      if (!ext.is_empty ())
        r.unite (ext);
    }
  return r;
}

SCM
Axis_group_interface::generic_group_extent (Grob *me, Axis a)
{
  std::vector<Grob *> const &elts = extract_grob_array (me, "elements");
  Grob *common = common_refpoint_of_array (elts, me, a);
  Interval r = relative_group_extent (elts, common, a);
  if (!r.is_empty ())
    r.translate (-me->relative_coordinate (common, a));
  return interval_to_scm (r);
}

VO_MAKE_SCHEME_CALLBACK (Axis_group_interface, width, 1);
SCM
Axis_group_interface::width (SCM smob)
{
  Grob *me = unsmob<Grob> (smob);
  return me ? generic_group_extent (me, X) : interval_to_scm (Interval ());
}

VO_MAKE_SCHEME_CALLBACK (Axis_group_interface, height, 1);
SCM
Axis_group_interface::height (SCM smob)
{
  Grob *me = unsmob<Grob> (smob);
  return me ? generic_group_extent (me, Y) : interval_to_scm (Interval ());
}

ADD_INTERFACE (Axis_group_interface,
               "An object that groups other layout objects.",
               "adjacent-pure-heights axes bound-alignment-interfaces "
               "default-staff-staff-spacing elements no-alignment "
               "nonstaff-nonstaff-spacing nonstaff-relatedstaff-spacing "
               "nonstaff-unrelatedstaff-spacing pure-relevant-grobs "
               "pure-relevant-items pure-relevant-spanners pure-Y-common "
               "staff-affinity staff-grouper staff-staff-spacing "
               "system-Y-offset X-common Y-common ");
