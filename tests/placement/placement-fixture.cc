/*
 * Builds a small scene for placement tests: the constructor makes the alignment, its staff group
 * and, on request, a staff symbol. An item from victim must exist before support can attach
 * another item of the same group to it.
 */
#include "placement-fixture.hh"

#include "axis-group-interface.hh"
#include "side-position-interface.hh"

Placement_fixture::Placement_fixture (bool with_staff)
{
  align = f.alignment ();
  group = f.staff (align);
  if (with_staff)
    {
      // A non-null staff is what later makes victim set staff-symbol.
      staff = f.spanning ("StaffSymbol");
      Axis_group_interface::add_element (group, staff);
      f.root->typeset_grob (staff);
    }
}

Item *
Placement_fixture::victim (Box const &b, std::string const &extra)
{
  Item *v = f.box_item (group, nullptr, b, extra, "side-position-interface");
  if (staff)
    set_object (v, "staff-symbol", staff->self_cell ());
  return v;
}

Item *
Placement_fixture::support (Item *victim, Box const &b,
                            std::string const &extra,
                            std::string const &ifaces)
{
  Item *s = f.box_item (group, nullptr, b, extra, ifaces);
  Side_position_interface::add_support (victim, s);
  return s;
}
