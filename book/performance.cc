/*
 * Sets up a performance and keeps its MIDI definition and headers alive during collection.
 */
#include "performance.hh"

#include "output-def.hh"

Performance::Performance (bool ports)
  : start_moment_ (Rational (1, 0)), ports_ (ports)
{
}

void
Performance::derived_mark () const
{
  if (midi_)
    scm_gc_mark (midi_->self_cell ());
  scm_gc_mark (headers_);
}
