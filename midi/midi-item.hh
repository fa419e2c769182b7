#ifndef MIDI_ITEM_HH
#define MIDI_ITEM_HH

#include <cstdint>
#include <string>

class Audio_control_change;
class Audio_instrument;
class Audio_item;
class Audio_key;
class Audio_note;
class Audio_piano_pedal;
class Audio_tempo;
class Audio_text;
class Audio_time_signature;

// The variable-length quantity of N: 7-bit groups, most significant
// first, bit 7 set on all but the last.  A negative N gives N & 0x7F.
std::string int2midi_varint_string (int n);

// The byte form of one audio item, without the delta time before it.  A
// MIDI item refers to its audio item and must not outlive it.
class Midi_item
{
public:
  Midi_item () = default;
  Midi_item (Midi_item const &) = delete;
  Midi_item &operator= (Midi_item const &) = delete;
  virtual char const *class_name () const { return "Midi_item"; }
  virtual ~Midi_item () = default;
  virtual char const *name () const { return class_name (); }
  virtual std::string to_string () const = 0;

  // A new MIDI item for ITEM, or null when it has none.
  static Midi_item *get_midi (Audio_item *item);
};

class Midi_channel_item : public Midi_item
{
public:
  explicit Midi_channel_item (Audio_item *item);
  char const *class_name () const override { return "Midi_channel_item"; }
  int channel;
};

class Midi_note : public Midi_channel_item
{
public:
  explicit Midi_note (Audio_note *note);
  char const *class_name () const override { return "Midi_note"; }
  std::string to_string () const override;

  // The nearest key in semitones from middle C, halves to the even one.
  int get_semitone_pitch () const;
  // What is left, in 4096ths of a semitone.
  int get_fine_tuning () const;

  // Whether the key is one MIDI can name.
  static bool is_in_key_range (Audio_note const *note);

  Audio_note *audio;
  uint8_t velocity;
};

class Midi_note_off : public Midi_note
{
public:
  explicit Midi_note_off (Midi_note *on);
  char const *class_name () const override { return "Midi_note_off"; }
  std::string to_string () const override;

  Midi_note *on;
  uint8_t off_velocity = 0;
};

class Midi_instrument : public Midi_channel_item
{
public:
  explicit Midi_instrument (Audio_instrument *instrument);
  char const *class_name () const override { return "Midi_instrument"; }
  // The program number of the instrument NAME (any case), or -1.
  static int program (std::string const &name, bool unwinding);
  std::string to_string () const override;
  Audio_instrument *audio;
};

class Midi_control_change : public Midi_channel_item
{
public:
  explicit Midi_control_change (Audio_control_change *change);
  char const *class_name () const override { return "Midi_control_change"; }
  std::string to_string () const override;
  Audio_control_change *audio;
};

class Midi_piano_pedal : public Midi_channel_item
{
public:
  explicit Midi_piano_pedal (Audio_piano_pedal *pedal);
  char const *class_name () const override { return "Midi_piano_pedal"; }
  std::string to_string () const override;
  Audio_piano_pedal *audio;
};

class Midi_key : public Midi_item
{
public:
  explicit Midi_key (Audio_key *key) : audio (key) {}
  char const *class_name () const override { return "Midi_key"; }
  std::string to_string () const override;
  Audio_key *audio;
};

class Midi_time_signature : public Midi_item
{
public:
  explicit Midi_time_signature (Audio_time_signature *signature)
    : audio (signature)
  {
  }
  char const *class_name () const override { return "Midi_time_signature"; }
  std::string to_string () const override;
  Audio_time_signature *audio;
  int clocks_per_click = 18;
};

class Midi_tempo : public Midi_item
{
public:
  explicit Midi_tempo (Audio_tempo *tempo) : audio (tempo) {}
  char const *class_name () const override { return "Midi_tempo"; }
  std::string to_string () const override;
  Audio_tempo *audio;
};

class Midi_text : public Midi_item
{
public:
  explicit Midi_text (Audio_text *text) : audio (text) {}
  char const *class_name () const override { return "Midi_text"; }
  std::string to_string () const override;
  Audio_text *audio;
};

class Midi_end_of_track : public Midi_item
{
public:
  std::string to_string () const override;
};

#endif // MIDI_ITEM_HH
