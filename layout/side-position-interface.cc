#include "side-position-interface.hh"

#include "pointer-group-interface.hh"
#include "vora-guile.hh"

void
Side_position_interface::add_support (Grob *me, Grob *support)
{
  Pointer_group_interface::add_unordered_grob (
    me, vo_symbol2scm ("side-support-elements"), support);
}
