// Stands in for the removal of empty staves until it exists: the items
// that keep a staff alive are listed.

#include "hara-kiri-group-spanner.hh"

#include "grob.hh"
#include "pointer-group-interface.hh"

void
Hara_kiri_group_spanner::add_interesting_item (Grob *me, Grob *item)
{
  Pointer_group_interface::add_unordered_grob (
    me, vo_symbol2scm ("items-worth-living"), item);
}
