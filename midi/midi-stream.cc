/*
 * Renders chunks to bytes for a stream and creates the in-memory streams that collect them.
 */
#include "midi-stream.hh"

#include "midi-chunk.hh"

void
Midi_stream::write (Midi_chunk const &chunk)
{
  write (chunk.to_string ());
}

std::shared_ptr<Midi_stream_memory>
Midi_stream::create (std::string const &file_name)
{
  return std::make_shared<Midi_stream_memory> (file_name);
}
