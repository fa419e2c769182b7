#ifndef DIRECTIONAL_ELEMENT_INTERFACE_HH
#define DIRECTIONAL_ELEMENT_INTERFACE_HH

#include "direction.hh"

class Grob;

// The grob's `direction': -1, 0 or 1, computed when needed.
Direction get_grob_direction (Grob *me);
void set_grob_direction (Grob *me, Direction d);

#endif // DIRECTIONAL_ELEMENT_INTERFACE_HH
