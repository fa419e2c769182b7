/*
 * Finds the head, staff position and column rank of a tie bound to one head, orders such ties by
 * height, and gets their control points from the column they belong to. The points are not
 * computed here: calc_control_points makes the parent column place its ties and then returns what
 * is stored on this one.
 */
#include "semi-tie.hh"

#include "directional-element-interface.hh"
#include "grob-interface.hh"
#include "rhythmic-head.hh"
#include "guarded-callback.hh"
#include "item.hh"
#include "paper-column.hh"
#include "staff-symbol-referencer.hh"

Item *
Semi_tie::head (Item *me)
{
  return unsmob<Item> (get_object (me, "note-head"));
}

// A tie without a head gives 0, the same value as a head at position 0.
int
Semi_tie::get_position (Item *me)
{
  Grob *h = head (me);
  return h ? rounded_staff_position (Staff_symbol_referencer::get_position (h))
           : 0;
}

int
Semi_tie::get_column_rank (Item *me)
{
  Paper_column *c = me->get_column ();
  return c ? c->get_rank () : 0;
}

// Lowest staff position first. A grob that is not an Item sorts after one that is, and two such
// grobs count as equal, so the order stays consistent for sorting.
bool
Semi_tie::less (Grob *a, Grob *b)
{
  Item *ia = dynamic_cast<Item *> (a);
  Item *ib = dynamic_cast<Item *> (b);
  if (!ia)
    {
      a->programming_error ("grob is not a semi-tie");
      return false;
    }
  if (!ib)
    {
      b->programming_error ("grob is not a semi-tie");
      return true;
    }
  return get_position (ia) < get_position (ib);
}

namespace
{
SCM
no_points (SCM)
{
  return SCM_EOL;
}
} // namespace

VO_MAKE_GUARDED_SCHEME_CALLBACK (Semi_tie, calc_control_points, 1, no_points);
SCM
Semi_tie::calc_control_points (SCM smob)
{
  Grob *g = vo_smob_arg<Grob> (smob, 1, "calc_control_points");
  Item *me = dynamic_cast<Item *> (g);
  if (!me)
    scm_wrong_type_arg ("calc_control_points", 1, smob);

  (void) get_property (me, "direction");
  Grob *yparent = me->get_parent (Y);
  if (has_named_interface (yparent, "semi-tie-column-interface"))
    {
      (void) get_property (yparent, "positioning-done");
      // The read above is made for its effect, the placing of the whole column; its value is
      // dropped.
      return get_property_data (me, "control-points");
    }
  me->programming_error ("lv tie without Semi_tie_column.  Killing lv tie.");
  me->suicide ();
  return SCM_EOL;
}

ADD_INTERFACE (Semi_tie,
               "A tie which is only connected to a note head on one side.\n"
               "The following properties may be set in the @code{details} list:\n"
               "\n"
               "@table @code\n"
               "@item height-limit\n"
               "Maximum tie height: The longer the tie, the closer it is to this height.\n"
               "@item ratio\n"
               "Parameter for tie shape.  The higher this number, the quicker the tie attains its @code{height-limit}.\n"
               "@end table\n",
               "annotation control-points direction details head-direction "
               "note-head thickness line-thickness");
