// Stands in until performers make audio items: a performance with
// nothing placed in time starts at 0, so that every MIDI definition still
// writes its file.

#include "performance.hh"

namespace
{
Moment
start_at_zero ()
{
  return Moment ();
}

Empty_performance_start const installed
  = set_empty_performance_start (start_at_zero);
} // namespace
