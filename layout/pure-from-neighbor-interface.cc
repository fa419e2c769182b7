/*
 * Finds the grobs that count for a grob's height before line breaking by refreshing its
 * `neighbors` array and passing that property's name to Axis_group_interface, whose result is
 * returned unchanged.
 */
#include "pure-from-neighbor-interface.hh"

#include "axis-group-interface.hh"
#include "grob-array.hh"
#include "grob-interface.hh"
#include "pointer-group-interface.hh"

VO_MAKE_SCHEME_CALLBACK (Pure_from_neighbor_interface,
                         calc_pure_relevant_grobs, 1);
SCM
Pure_from_neighbor_interface::calc_pure_relevant_grobs (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (
    smob, 1, "Pure_from_neighbor_interface::calc_pure_relevant_grobs");
  // A broken piece sees every neighbour the engraver gave its original.
  Grob *source = me->original () && me->original ()->is_live ()
                   ? me->original ()
                   : me;
  std::vector<Grob *> const neighbors = extract_grob_array (source, "neighbors");
  // The helper below gets a property name, not a list, so the neighbours must be stored on this
  // grob before the call. A grob that is its own source gets the same list back.
  if (Grob_array *own = unsmob<Grob_array> (get_object (me, "neighbors")))
    own->array_reference () = neighbors;
  return Axis_group_interface::internal_calc_pure_relevant_grobs (me,
                                                                  "neighbors");
}

ADD_INTERFACE (Pure_from_neighbor_interface,
               "A collection of routines to allow for objects' pure heights"
               " and heights to be calculated based on the heights of the"
               " objects' neighbors.",
               "neighbors pure-relevant-grobs pure-Y-common");
