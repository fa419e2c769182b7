/*
 * Reads and writes a grob's direction property, taking any value that is not a direction as
 * CENTER.
 */
#include "directional-element-interface.hh"

#include "grob.hh"
#include "warn.hh"

Direction
get_grob_direction (Grob *me)
{
  SCM d = get_property (me, "direction");
  // The calculation has asked for its own result; UP ends the cycle.
  if (scm_is_eq (d, calculation_in_progress_marker ()))
    {
      programming_error ("Grob direction requested while calculation in"
                         " progress.");
      return UP;
    }
  if (is_scm<Direction> (d))
    return from_scm<Direction> (d);
  return CENTER;
}

void
set_grob_direction (Grob *me, Direction d)
{
  set_property (me, "direction", scm_from_int (d));
}
