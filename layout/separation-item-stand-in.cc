// Stand-in until the separation items land: only the two adders.
#include "separation-item.hh"

#include "item.hh"
#include "pointer-group-interface.hh"
#include "vora-guile.hh"

void
Separation_item::add_item (Grob *me, Item *item)
{
  Pointer_group_interface::add_grob (me, vo_symbol2scm ("elements"), item);
}

void
Separation_item::add_conditional_item (Grob *me, Grob *item)
{
  Pointer_group_interface::add_grob (me, vo_symbol2scm ("conditional-elements"),
                                     item);
}
