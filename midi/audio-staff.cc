/*
 * Writes a staff as one MIDI track: a walker fills the track item by item, finalize closes it at
 * the end moment, and only then does it go to the stream.
 */
#include "audio-staff.hh"

#include "audio-item.hh"
#include "midi-chunk.hh"
#include "midi-stream.hh"
#include "midi-walker.hh"

void
Audio_staff::output (Midi_stream &stream, int track_number, bool port,
                     Moment start)
{
  Midi_track track (track_number, port);
  Midi_walker walker (this, &track, moment_to_ticks (start));
  for (; walker.ok (); walker++)
    walker.process ();
  walker.finalize (moment_to_ticks (end_moment));
  stream.write (track);
}
