// Stands in for adding elements to an alignment until it exists: the
// element's offset on the alignment's axis waits for the alignment to
// place its elements.

#include "align-interface.hh"

#include "axis-group-interface.hh"

void
Align_interface::add_element (Grob *me, Grob *element)
{
  Axis const a = scm_is_pair (get_property (me, "axes"))
                     && scm_is_eq (scm_car (get_property (me, "axes")),
                                   scm_from_int (Y))
                   ? Y
                   : X;
  SCM const proc
    = a == X ? Grob::x_parent_positioning_proc : Grob::y_parent_positioning_proc;
  element->internal_set_property (
    scm_from_utf8_symbol (a == X ? "X-offset" : "Y-offset"), proc);
  Axis_group_interface::add_element (me, element);
}
