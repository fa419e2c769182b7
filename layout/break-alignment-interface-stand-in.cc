#include "break-alignment-interface.hh"

#include "axis-group-interface.hh"

// Until the break alignment orders its groups: a plain member.
void
Break_alignment_interface::add_element (Grob *me, Grob *toadd)
{
  Axis_group_interface::add_element (me, toadd);
}
