#include "axis-group-interface.hh"

#include "grob-interface.hh"
#include "pointer-group-interface.hh"
#include "warn.hh"

void
Axis_group_interface::add_element (Grob *me, Grob *e)
{
  SCM axes = get_property (me, "axes");
  if (!scm_is_pair (axes))
    programming_error ("axes should be nonempty");
  for (SCM s = axes; scm_is_pair (s); s = SCM_CDR (s))
    {
      SCM const a = SCM_CAR (s);
      if (!scm_is_eq (a, scm_from_int (X)) && !scm_is_eq (a, scm_from_int (Y)))
        continue;
      Axis const ax = Axis (scm_to_int (a));
      if (!e->get_parent (ax))
        e->set_parent (me, ax);
    }
  Pointer_group_interface::add_grob (me, vo_symbol2scm ("elements"), e);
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
