#ifndef AUDIO_ITEM_HH
#define AUDIO_ITEM_HH

#include "audio-element.hh"
#include "input.hh"
#include "moment.hh"
#include "pitch.hh"

#include <cstddef>
#include <cstdint>
#include <string>

class Audio_column;

// MIDI time: 1536 ticks a whole note, grace time counting 9/40 of its
// written value, so that grace notes fall just before their main moment.
Moment remap_grace_duration (Moment m);
// Whole notes, grace time weighted.
double moment_to_real (Moment m);
// Truncated toward zero; saturates at the int range.
int moment_to_ticks (Moment m);

// A linear volume ramp from a start moment; volumes are fractions of the
// largest MIDI velocity.
class Audio_span_dynamic : public Audio_element
{
public:
  static constexpr double DEFAULT_VOLUME = 90.0 / 127.0;
  static constexpr double MAXIMUM_VOLUME = 1.0;
  static constexpr double MINIMUM_VOLUME = 0.0;

  Audio_span_dynamic (Moment start, double volume);
  void set_volume (double start, double target);
  void set_end_moment (Moment end);
  double get_volume (Moment when) const;

  Moment start_moment;
  double start_volume = 0;
  // Length of the ramp in whole notes; 0 until the end is set.
  double duration = 0;
  double gain = 0;
};

// An element placed in a column and sent on one MIDI channel.
class Audio_item : public Audio_element
{
public:
  Audio_item () = default;
  Audio_column *get_column () const { return column; }
  virtual void render () {}

  Audio_column *column = nullptr;
  int channel = 0;
};

class Audio_note : public Audio_item
{
public:
  Audio_note (Pitch pitch, Moment length, bool tie_event, Pitch transposing,
              int extra_velocity);
  // Notes live in memory that the collector scans but never takes back
  // (freed by delete), so that their pitches keep their scales alive
  // wherever the note is held.
  static void *operator new (std::size_t size);
  static void operator delete (void *p) noexcept;

  // The first note of the tie chain this note ends.
  Audio_note *tie_head ();
  // Ties this note to EARLIER: the chain's head sounds on for SKIP and
  // this note's length, this note no longer sounds by itself.
  void tie_to (Audio_note *earlier, Moment skip);
  virtual std::string to_string () const;

  Pitch pitch;
  Moment length;
  Pitch transposing;
  Audio_span_dynamic *dynamic = nullptr;
  int extra_velocity;
  Audio_note *tied_to = nullptr;
  bool tie_event;
  // Where the note was written, for messages given when it is written out.
  Input origin;
};

class Audio_key : public Audio_item
{
public:
  Audio_key (int accidentals, bool major)
    : accidentals (accidentals), major (major)
  {
  }
  // Sharps, negative for flats.
  int accidentals;
  bool major;
};

class Audio_instrument : public Audio_item
{
public:
  explicit Audio_instrument (std::string instrument)
    : instrument (std::move (instrument))
  {
  }
  std::string instrument;
  // Whether an unknown name has been reported where it was set.
  bool reported = false;
};

class Audio_tempo : public Audio_item
{
public:
  explicit Audio_tempo (int quarters_per_minute)
    : quarters_per_minute (quarters_per_minute)
  {
  }
  int quarters_per_minute;
};

class Audio_time_signature : public Audio_item
{
public:
  Audio_time_signature (int beats, int beat_unit)
    : beats (beats), beat_unit (beat_unit)
  {
  }
  int beats;
  int beat_unit;
};

class Audio_text : public Audio_item
{
public:
  // The MIDI meta-event types of texts.
  enum Type : uint8_t
  {
    TEXT = 1,
    COPYRIGHT,
    TRACK_NAME,
    INSTRUMENT_NAME,
    LYRIC,
    MARKER,
    CUE_POINT,
  };
  Audio_text (Type type, std::string const &text) : type (type), text (text) {}
  Type type;
  // UTF-8; its length is its byte count.
  std::string text;
};

class Audio_control_change : public Audio_item
{
public:
  Audio_control_change (int control, int value)
    : control (control), value (value)
  {
  }
  int control;
  int value;
};

class Audio_piano_pedal : public Audio_item
{
public:
  explicit Audio_piano_pedal (std::string pedal_type = "", int direction = -1)
    : pedal_type (std::move (pedal_type)), direction (direction)
  {
  }
  // "Sostenuto", "Sustain" or "UnaCorda".
  std::string pedal_type;
  // -1 press, 1 release.
  int direction;
};

#endif // AUDIO_ITEM_HH
