// Stands in for systems until they exist: no grob belongs to one.

#include "grob.hh"

Grob *
system_as_grob (System *)
{
  return nullptr;
}
