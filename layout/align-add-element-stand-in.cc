// Stands in for joining a vertical alignment until it exists: the
// element is positioned through its parent and joins the group.

#include "align-interface.hh"

#include "axis-group-interface.hh"
#include "pointer-group-interface.hh"

void
Align_interface::add_element (Grob *me, Grob *element)
{
  set_property (element, "Y-offset", axis_parent_positioning (Y));
  Axis_group_interface::add_element (me, element);
}

void
Align_interface::set_ordered (Grob *me)
{
  Pointer_group_interface::set_ordered (me, vo_symbol2scm ("elements"), true);
}
