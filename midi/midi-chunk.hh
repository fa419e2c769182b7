#ifndef MIDI_CHUNK_HH
#define MIDI_CHUNK_HH

#include <string>
#include <vector>

class Midi_item;

// A tagged, length-prefixed block of a MIDI file.
class Midi_chunk
{
public:
  Midi_chunk () = default;
  Midi_chunk (Midi_chunk const &) = delete;
  Midi_chunk &operator= (Midi_chunk const &) = delete;

  void set (std::string const &header, std::string const &data,
            std::string const &footer);
  // The tag, the length in four bytes, the data and the footer.
  virtual std::string to_string () const;
  virtual std::string data_string () const { return data; }
  virtual char const *class_name () const { return "Midi_chunk"; }
  virtual ~Midi_chunk () = default;

  std::string data;
  std::string footer;
  std::string header;
};

class Midi_header : public Midi_chunk
{
public:
  Midi_header (int format, int tracks, int ticks_per_quarter);
  char const *class_name () const override { return "Midi_header"; }
};

// A delta time and the item after it; the item is not owned.
class Midi_event
{
public:
  Midi_event (int delta_ticks, Midi_item *midi)
    : delta_ticks (delta_ticks), midi (midi)
  {
  }
  std::string to_string () const;
  // Appends the bytes to OUT.
  void write (std::string &out) const;

  int delta_ticks;
  Midi_item *midi;
};

class Midi_track : public Midi_chunk
{
public:
  // With PORT, the track opens with a port event naming port NUMBER.
  Midi_track (int number, bool port);
  // Appends unconditionally.
  void push_back (int delta_ticks, Midi_item *midi);
  // Appends, except that within one tick every event that is not a
  // note-on goes before the tick's note-ons.
  void add (int delta_ticks, Midi_item *midi);
  std::string data_string () const override;
  char const *class_name () const override { return "Midi_track"; }

  int number;
  std::vector<Midi_event> events;
};

#endif // MIDI_CHUNK_HH
