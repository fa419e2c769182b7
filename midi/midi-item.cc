/*
 * Encodes audio items as the bytes of MIDI events. Midi_item::get_midi picks a subclass by the
 * dynamic type of the item, and that object's to_string later reads the audio item through a kept
 * pointer, so changes made to the item in between still reach the output. Channel and velocity are
 * instead copied when the object is built, and the channel may be overwritten before writing.
 * Delta times are left to the caller, except inside events that carry a pitch bend.
 */
#include "midi-item.hh"

#include "audio-column.hh"
#include "audio-item.hh"
#include "international.hh"
#include "misc.hh"
#include "passing-throw.hh"
#include "string-convert.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"
#include "warn.hh"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Vora
{
// Instrument symbol -> General MIDI program number, or #f.
Scm_variable midi_program (module, "midi-program");
} // namespace Vora

namespace
{
constexpr int MIDDLE_C_KEY = 60;

// Semitones above middle C, exactly.
Rational
exact_height (Audio_note const *note)
{
  return Rational (2) * (note->pitch.tone_pitch () + note->transposing.tone_pitch ());
}

int
semitone_pitch (Rational const &height)
{
  // rint rounds halves to the even neighbour.
  double const d = std::rint (static_cast<double> (height));
  // Written as a negated test so that NaN lands here too; casting it to int would be undefined.
  if (!(d > INT_MIN))
    return INT_MIN;
  if (d > INT_MAX)
    return INT_MAX;
  return static_cast<int> (d);
}

// Keeps the low 8 bits of each value, so -3 becomes 0xfd, and zero bytes count as content.
std::string
bytes (std::initializer_list<int> list)
{
  std::string s;
  for (int b : list)
    s += static_cast<char> (b & 0xff);
  return s;
}
} // namespace

std::string
int2midi_varint_string (int n)
{
  if (n < 0)
    return bytes ({n & 0x7f});
  // Groups are found last to first: 300 starts as 0x2c, then 300 >> 7 = 2 goes in front as 0x82,
  // giving 82 2c. Zero still gives one byte.
  std::string s (1, static_cast<char> (n & 0x7f));
  for (n >>= 7; n; n >>= 7)
    s.insert (s.begin (), static_cast<char> ((n & 0x7f) | 0x80));
  return s;
}

Midi_item *
Midi_item::get_midi (Audio_item *a)
{
  if (!a)
    return nullptr;
  if (auto *key = dynamic_cast<Audio_key *> (a))
    return new Midi_key (key);
  if (auto *instrument = dynamic_cast<Audio_instrument *> (a))
    return instrument->instrument.empty () ? nullptr
                                           : new Midi_instrument (instrument);
  if (auto *note = dynamic_cast<Audio_note *> (a))
    {
      // Rejecting the note here keeps the key in to_string within 0 to 127, a single data byte.
      if (Midi_note::is_in_key_range (note))
        return new Midi_note (note);
      // A later note of a tie chain does not sound: its head warns.
      if (note->length.to_bool ())
        note->origin.warning (_f ("note outside the MIDI key range: %s",
                                  note->pitch.to_string ().c_str ()));
      return nullptr;
    }
  if (auto *pedal = dynamic_cast<Audio_piano_pedal *> (a))
    return new Midi_piano_pedal (pedal);
  if (auto *tempo = dynamic_cast<Audio_tempo *> (a))
    return new Midi_tempo (tempo);
  if (auto *signature = dynamic_cast<Audio_time_signature *> (a))
    return new Midi_time_signature (signature);
  if (auto *text = dynamic_cast<Audio_text *> (a))
    return new Midi_text (text);
  if (auto *change = dynamic_cast<Audio_control_change *> (a))
    return new Midi_control_change (change);
  return nullptr;
}

Midi_channel_item::Midi_channel_item (Audio_item *item)
  : channel (item->channel)
{
}

Midi_note::Midi_note (Audio_note *note) : Midi_channel_item (note), audio (note)
{
  double base = 90;
  if (note->dynamic)
    {
      // The volume is read at the note's own time; a note without a column takes the dynamic's
      // start.
      Moment when = note->column ? note->column->when ()
                                 : note->dynamic->start_moment;
      base = 127 * note->dynamic->get_volume (when);
    }
  // Always a data byte, whatever the sum.
  double const sum = std::trunc (note->extra_velocity + base);
  // With volume 0.5 and extra velocity 10 the sum 73.5 is cut to 73. A NaN sum fails the test and
  // gives 0.
  velocity = static_cast<uint8_t> (sum > 0 ? std::min (sum, 127.0) : 0);
}

bool
Midi_note::is_in_key_range (Audio_note const *note)
{
  // The rounded key decides: -60.5 rounds to -60 and is accepted, while 67.5 rounds to 68 and is
  // refused.
  int const semitones = semitone_pitch (exact_height (note));
  return semitones >= -MIDDLE_C_KEY && semitones <= 127 - MIDDLE_C_KEY;
}

int
Midi_note::get_semitone_pitch () const
{
  return semitone_pitch (exact_height (audio));
}

int
Midi_note::get_fine_tuning () const
{
  // Rounding leaves at most half a semitone, so the result stays within -2048 to 2048. A height of
  // 0.5 has the key offset 0 and gives 2048.
  Rational rest = exact_height (audio) - Rational (get_semitone_pitch ());
  return static_cast<int> (std::trunc (static_cast<double> (rest * Rational (4096))));
}

std::string
Midi_note::to_string () const
{
  int const key = get_semitone_pitch () + MIDDLE_C_KEY;
  int const fine = get_fine_tuning ();
  std::string s;
  if (fine)
    {
      // 0x2000 is the centre of the 14-bit bend, sent low 7 bits first: fine 2048 gives 10240,
      // bytes 0x00 0x50. The closing 0x00 is the delta time of the note-on that follows.
      int const bend = fine + 0x2000;
      s = bytes ({0xe0 + channel, bend & 0x7f, bend >> 7, 0x00});
    }
  return s + bytes ({0x90 + channel, key, velocity});
}

Midi_note_off::Midi_note_off (Midi_note *on) : Midi_note (on->audio), on (on)
{
  // The base constructor took the channel from the audio item; the note-on may have been moved to
  // the percussion channel since, and both must match.
  channel = on->channel;
}

std::string
Midi_note_off::to_string () const
{
  int const key = get_semitone_pitch () + MIDDLE_C_KEY;
  // MIDI reads a note-on with velocity 0 as a note-off, so status 0x90 serves here.
  std::string s = bytes ({0x90 + channel, key, off_velocity});
  // A bend outlasts its note on the channel, so it is put back to the centre after a zero delta
  // time.
  if (get_fine_tuning ())
    s += bytes ({0x00, 0xe0 + channel, 0x00, 0x40});
  return s;
}

Midi_instrument::Midi_instrument (Audio_instrument *instrument)
  : Midi_channel_item (instrument), audio (instrument)
{
  // Changes the audio item itself, so its later users see the lower-case name too.
  audio->instrument = String_convert::to_lower (audio->instrument);
}

int
Midi_instrument::program (std::string const &name, bool unwinding)
{
  std::string const lower = String_convert::to_lower (name);
  SCM const sym = scm_from_utf8_symboln (lower.data (), lower.size ());
  SCM const args = scm_list_1 (sym);
  SCM const program
    = unwinding
        ? vo_protected_call_unwinding (Vora::midi_program, args, "", SCM_BOOL_F)
        : vo_protected_call (Vora::midi_program, args, "", SCM_BOOL_F);
  // A program number is a data byte; anything else names no instrument.
  if (is_scm<int> (program) && from_scm<int> (program) >= 0
      && from_scm<int> (program) <= 127)
    return from_scm<int> (program);
  return -1;
}

std::string
Midi_instrument::to_string () const
{
  std::string const &name = audio->instrument;
  int number = program (name, true);
  if (number < 0)
    {
      // An unknown instrument still yields a valid event, with program 0.
      number = 0;
      // The performer reports the instruments that it sets.
      if (!audio->reported)
        warning (_f ("no such MIDI instrument: `%s'", name.c_str ()));
    }
  return bytes ({0xc0 + channel, number});
}

Midi_control_change::Midi_control_change (Audio_control_change *change)
  : Midi_channel_item (change), audio (change)
{
}

std::string
Midi_control_change::to_string () const
{
  int const value = std::clamp (audio->value, 0, 127);
  if (value != audio->value)
    warning (_f ("MIDI control value %d out of range, using %d", audio->value,
                 value));
  return bytes ({0xb0 + channel, audio->control, value});
}

Midi_piano_pedal::Midi_piano_pedal (Audio_piano_pedal *pedal)
  : Midi_channel_item (pedal), audio (pedal)
{
}

std::string
Midi_piano_pedal::to_string () const
{
  int controller = 0x40; // Sustain
  if (audio->pedal_type == "Sostenuto")
    controller = 0x42;
  else if (audio->pedal_type == "UnaCorda")
    controller = 0x43;
  // Direction -1 gives 127, pedal down; 1 gives 0, and so does 0, as 1 / 2 is 0 in integers.
  return bytes ({0xb0 + channel, controller, (1 - audio->direction) / 2 * 127});
}

std::string
Midi_key::to_string () const
{
  // One signed byte.
  int const count = std::clamp (audio->accidentals, -128, 127);
  if (count != audio->accidentals)
    warning (_f ("MIDI key signature count %d out of range, using %d",
                 audio->accidentals, count));
  return bytes ({0xff, 0x59, 0x02, count, audio->major ? 0 : 1});
}

std::string
Midi_time_signature::to_string () const
{
  // Widened first, because the absolute value of INT_MIN does not fit an int.
  long long numerator = std::llabs (static_cast<long long> (audio->beats));
  if (numerator > 255)
    {
      warning (_ ("Time signature with more than 255 beats.  Truncating"));
      numerator = 255;
    }
  // The beat unit is written as a power of two: 8 becomes 3.
  return bytes ({0xff, 0x58, 0x04, static_cast<int> (numerator),
                 intlog2 (audio->beat_unit), clocks_per_click, 0x08});
}

std::string
Midi_tempo::to_string () const
{
  // Under 4 quarters a minute the slowest tempo MIDI states, 0 and
  // negative tempos included.
  int const qpm = audio->quarters_per_minute;
  // The field has 3 bytes: 4 quarters a minute give 15000000, which fits, while 3 would give
  // 20000000, above 0xffffff. Tempos over 60000000 divide to 0 and are raised to 1.
  uint32_t const usec_per_quarter
    = qpm < 4 ? 0xffffff : std::max (60000000 / qpm, 1);
  return bytes ({0xff, 0x51, 0x03}) + String_convert::be_u24 (usec_per_quarter);
}

std::string
Midi_text::to_string () const
{
  std::string const &text = audio->text;
  int const length = static_cast<int> (std::min<size_t> (text.size (), INT_MAX));
  return bytes ({0xff, audio->type}) + int2midi_varint_string (length) + text;
}

std::string
Midi_end_of_track::to_string () const
{
  return bytes ({0xff, 0x2f, 0x00});
}
