#ifndef MIDI_STREAM_HH
#define MIDI_STREAM_HH

#include <memory>
#include <string>

class Midi_chunk;
class Midi_stream_memory;

// Where the bytes of one MIDI file go.
class Midi_stream
{
public:
  Midi_stream () = default;
  Midi_stream (Midi_stream const &) = delete;
  Midi_stream &operator= (Midi_stream const &) = delete;
  virtual ~Midi_stream () = default;

  virtual void write (std::string const &bytes) = 0;
  void write (Midi_chunk const &chunk);

  // The library writes no file itself: every stream collects in memory
  // and the host receives the bytes.
  static std::shared_ptr<Midi_stream_memory>
  create (std::string const &file_name);
};

class Midi_stream_memory : public Midi_stream
{
public:
  explicit Midi_stream_memory (std::string file_name)
    : file_name (std::move (file_name))
  {
  }
  void write (std::string const &bytes) override { buffer += bytes; }
  using Midi_stream::write;

  std::string file_name;
  std::string buffer;
};

#endif // MIDI_STREAM_HH
