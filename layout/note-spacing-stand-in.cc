// Stands in until note spacing exists: a voice asks for the base spring.

#include "note-spacing.hh"

Spring
Note_spacing::get_spacing (Grob *, Item *, Spring base, double)
{
  return base;
}
