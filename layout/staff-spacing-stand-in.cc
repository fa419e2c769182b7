// Stands in until staff spacing exists: the default spring.

#include "staff-spacing.hh"

Spring
Staff_spacing::get_spacing (Grob *, Grob *, double)
{
  return Spring ();
}
