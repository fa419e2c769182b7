/*
 * Turns single audio items into MIDI items and compares the resulting bytes, together with
 * whatever was logged on the way. The table of messages runs each conversion on a fresh builder
 * and staff, through midi_bytes. Later tests look at instrument names and programs,
 * variable-length numbers and class names. The program test replaces a Scheme function shared by
 * the whole process, so it has to put the old one back before it ends.
 */
#include "audio-builder.hh"
#include "midi-item.hh"
#include "midi-test.hh"
#include "scheme-test.hh"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// The bytes of the MIDI item that ITEM gives, and of its note-off for a
// note; "none" when it gives no item.
std::string
midi_bytes (Audio_item *item, bool note_off = false)
{
  // A null result is a normal outcome: silent notes, keys out of range and items without a MIDI
  // form end here. The item must outlive the note-off below, which is built from a pointer to it.
  std::unique_ptr<Midi_item> midi (Midi_item::get_midi (item));
  if (!midi)
    return "none";
  if (note_off)
    {
      Midi_note_off off (dynamic_cast<Midi_note *> (midi.get ()));
      return hex (off.to_string ());
    }
  return hex (midi->to_string ());
}

// One conversion and its outcome. The log is a part of the expected message; an empty one demands
// that nothing is logged.
struct Message_case
{
  char const *what;
  std::function<std::string (Audio_builder &, Audio_staff *)> bytes;
  char const *expected;
  char const *log;
};

// Steps are diatonic and the alteration counts in whole tones, so 1/2 is a semitone. The value in
// extra is added to the velocity.
Audio_note *
note_at_c (Audio_builder &b, Audio_staff *s, int steps, Rational alteration = Rational (0),
           int extra = 0)
{
  return b.note (s, Moment (), pitch_above_c (steps, alteration), Moment (Rational (1, 4)), extra);
}

// Wraps a maker so that the item is created only when its case runs, on that case's builder. T has
// to be named at the call, since it can't be deduced from a lambda. The channel shows only in
// channel messages, such as C5 for a program change; the FF events carry none.
template <class T>
std::function<std::string (Audio_builder &, Audio_staff *)>
item (std::function<T *()> make, int channel = 0)
{
  return [make, channel] (Audio_builder &b, Audio_staff *s) {
    T *t = b.place (s, Moment (), make ());
    t->channel = channel;
    return midi_bytes (t);
  };
}

// Without a dynamic the velocity is 90 (5A); the sum with extra is held within 0 to 127, so 90 -
// 110 gives 0. A quarter tone is sent as a pitch bend before the note: 50 lies 16 above the centre
// 40. Three quarter tones go to the next key, 3E, bent down to 30. The note-off comes before the
// bend's return to the centre.
TEST (Midi_messages, bytes_of_each_item)
{
  // Tempo is stored as microseconds per beat in three bytes: 60000000 / 60 = 1000000, or 0F 42 40.
  // Tempo 3 would need 20000000, more than FF FF FF holds, so it is capped there, as are zero and
  // negative tempos. Above 60000000 the quotient drops below 1 and 1 is written. The beat unit of
  // a time signature is stored as its power of two, 03 for 8.
  Message_case const cases[] = {
    {"c'", [] (auto &b, auto *s) { return midi_bytes (note_at_c (b, s, 0)); }, "90 3C 5A", ""},
    {"c' off", [] (auto &b, auto *s) { return midi_bytes (note_at_c (b, s, 0), true); },
     "90 3C 00", ""},
    {"quarter tone up",
     [] (auto &b, auto *s) { return midi_bytes (note_at_c (b, s, 0, Rational (1, 4))); },
     "E0 00 50 00 90 3C 5A", ""},
    {"quarter tone up, off",
     [] (auto &b, auto *s) { return midi_bytes (note_at_c (b, s, 0, Rational (1, 4)), true); },
     "90 3C 00 00 E0 00 40", ""},
    {"three quarter tones up",
     [] (auto &b, auto *s) { return midi_bytes (note_at_c (b, s, 0, Rational (3, 4))); },
     "E0 00 30 00 90 3E 5A", ""},
    {"transposed by a fifth down",
     [] (auto &b, auto *s) {
       Audio_note *n = note_at_c (b, s, 0);
       // Four steps down from c' is f, 7 semitones lower: 60 - 7 = 53, or 35 in hex.
       n->transposing = pitch_above_c (-4);
       return midi_bytes (n);
     },
     "90 35 5A", ""},
    {"extra 10 under volume 1.0",
     [] (auto &b, auto *s) {
       Audio_note *n = note_at_c (b, s, 0, Rational (0), 10);
       // Full volume gives 127 on its own, so the extra 10 is cut off at 7F.
       n->dynamic = b.own (new Audio_span_dynamic (Moment (), 1.0));
       return midi_bytes (n);
     },
     "90 3C 7F", ""},
    {"ramp from 0.5 to 1.0, a quarter in",
     [] (auto &b, auto *s) {
       // The note starts a quarter into the ramp, and its velocity is read at that moment: 0.5 +
       // 0.5 / 4 = 0.625. The ramp's later rise does not change it.
       Audio_note *n = b.note (s, Moment (Rational (1, 4)), pitch_above_c (0), Moment (1));
       auto *ramp = b.own (new Audio_span_dynamic (Moment (), 0.5));
       ramp->set_volume (0.5, 1.0);
       ramp->set_end_moment (Moment (1));
       n->dynamic = ramp;
       return midi_bytes (n);
     },
     // 127 * 0.625 = 79.375
     "90 3C 4F", ""},
    {"velocity sum of -20",
     [] (auto &b, auto *s) { return midi_bytes (note_at_c (b, s, 0, Rational (0), -110)); },
     "90 3C 00", ""},
    {"61 semitones below c'",
     [] (auto &b, auto *s) {
       // Five octaves down is key 0, and the flat makes it -1.
       return midi_bytes (note_at_c (b, s, -35, Rational (-1, 2)));
     },
     "none", "warning: note outside the MIDI key range: ces,,,,"},
    {"the lowest key",
     [] (auto &b, auto *s) { return midi_bytes (note_at_c (b, s, -35)); }, "90 00 5A", ""},
    {"the highest key",
     [] (auto &b, auto *s) { return midi_bytes (note_at_c (b, s, 39)); }, "90 7F 5A", ""},
    {"above the highest key",
     [] (auto &b, auto *s) { return midi_bytes (note_at_c (b, s, 39, Rational (1, 2))); },
     "none", "warning: note outside the MIDI key range: gis''''''"},
    {"a silent note of a tie chain out of range",
     [] (auto &b, auto *s) {
       Audio_note *n = note_at_c (b, s, 60);
       // Length 0 is what tie_to leaves on a tied note. Such a note gives no item, and the empty
       // log shows that it isn't warned about either, although its pitch is far above key 127.
       n->length = Moment ();
       return midi_bytes (n);
     },
     "none", ""},
    {"key of two flats, minor", item<Audio_key> ([] { return new Audio_key (-2, false); }),
     "FF 59 02 FE 01", ""},
    {"key of three sharps, major", item<Audio_key> ([] { return new Audio_key (3, true); }),
     "FF 59 02 03 00", ""},
    {"key of 200 sharps", item<Audio_key> ([] { return new Audio_key (200, true); }),
     "FF 59 02 7F 00", "warning: MIDI key signature count 200 out of range, using 127"},
    {"key of 130 flats", item<Audio_key> ([] { return new Audio_key (-130, false); }),
     "FF 59 02 80 01", "warning: MIDI key signature count -130 out of range, using -128"},
    {"6/8", item<Audio_time_signature> ([] { return new Audio_time_signature (6, 8); }),
     "FF 58 04 06 03 12 08", ""},
    {"300 beats",
     item<Audio_time_signature> ([] { return new Audio_time_signature (300, 4); }),
     "FF 58 04 FF 02 12 08",
     "warning: Time signature with more than 255 beats.  Truncating"},
    {"-3/4", item<Audio_time_signature> ([] { return new Audio_time_signature (-3, 4); }),
     "FF 58 04 03 02 12 08", ""},
    {"a beat unit of 0",
     item<Audio_time_signature> ([] { return new Audio_time_signature (3, 0); }),
     "FF 58 04 03 00 12 08", "error: intlog2 with negative argument: 0"},
    {"tempo 60", item<Audio_tempo> ([] { return new Audio_tempo (60); }),
     "FF 51 03 0F 42 40", ""},
    {"tempo 4", item<Audio_tempo> ([] { return new Audio_tempo (4); }),
     "FF 51 03 E4 E1 C0", ""},
    {"tempo 3", item<Audio_tempo> ([] { return new Audio_tempo (3); }),
     "FF 51 03 FF FF FF", ""},
    {"tempo 0", item<Audio_tempo> ([] { return new Audio_tempo (0); }),
     "FF 51 03 FF FF FF", ""},
    {"tempo -5", item<Audio_tempo> ([] { return new Audio_tempo (-5); }),
     "FF 51 03 FF FF FF", ""},
    {"tempo above 60000000", item<Audio_tempo> ([] { return new Audio_tempo (70000000); }),
     "FF 51 03 00 00 01", ""},
    {"track name of five letters",
     item<Audio_text> ([] { return new Audio_text (Audio_text::TRACK_NAME, "Viola"); }),
     "FF 03 05 56 69 6F 6C 61", ""},
    {"lyric of two bytes in UTF-8",
     item<Audio_text> ([] { return new Audio_text (Audio_text::LYRIC, "\xc3\xa9"); }),
     "FF 05 02 C3 A9", ""},
    {"empty instrument name", item<Audio_instrument> ([] { return new Audio_instrument (""); }),
     "none", ""},
    {"violin on channel 5",
     item<Audio_instrument> ([] { return new Audio_instrument ("Violin"); }, 5), "C5 28", ""},
    {"gunshot", item<Audio_instrument> ([] { return new Audio_instrument ("gunshot"); }),
     "C0 7F", ""},
    {"Foo", item<Audio_instrument> ([] { return new Audio_instrument ("Foo"); }), "C0 00",
     "warning: no such MIDI instrument: `foo'"},
    {"control change on channel 5",
     item<Audio_control_change> ([] { return new Audio_control_change (7, 100); }, 5),
     "B5 07 64", ""},
    {"control value 300",
     item<Audio_control_change> ([] { return new Audio_control_change (7, 300); }),
     "B0 07 7F", "warning: MIDI control value 300 out of range, using 127"},
    {"control value 128",
     item<Audio_control_change> ([] { return new Audio_control_change (7, 128); }),
     "B0 07 7F", "warning: MIDI control value 128 out of range, using 127"},
    {"control value -1",
     item<Audio_control_change> ([] { return new Audio_control_change (7, -1); }),
     "B0 07 00", "warning: MIDI control value -1 out of range, using 0"},
    {"c' on channel 5",
     [] (auto &b, auto *s) {
       Audio_note *n = note_at_c (b, s, 0);
       n->channel = 5;
       // The channel fills the low four bits of the status byte, so 90 becomes 95. The second call
       // converts the note afresh and gives only the note-off.
       return midi_bytes (n) + " / " + midi_bytes (n, true);
     },
     "95 3C 5A / 95 3C 00", ""},
    {"quarter tone on channel 5",
     [] (auto &b, auto *s) {
       Audio_note *n = note_at_c (b, s, 0, Rational (1, 4));
       // The bend and its return must use the note's own channel, hence E5 both times.
       n->channel = 5;
       return midi_bytes (n) + " / " + midi_bytes (n, true);
     },
     "E5 00 50 00 95 3C 5A / 95 3C 00 00 E5 00 40", ""},
    {"sustain pressed on channel 5",
     item<Audio_piano_pedal> ([] { return new Audio_piano_pedal ("Sustain", -1); }, 5),
     "B5 40 7F", ""},
    {"sustain released",
     item<Audio_piano_pedal> ([] { return new Audio_piano_pedal ("Sustain", 1); }),
     "B0 40 00", ""},
    {"sostenuto pressed",
     item<Audio_piano_pedal> ([] { return new Audio_piano_pedal ("Sostenuto", -1); }),
     "B0 42 7F", ""},
    {"sostenuto released",
     item<Audio_piano_pedal> ([] { return new Audio_piano_pedal ("Sostenuto", 1); }),
     "B0 42 00", ""},
    {"una corda pressed",
     item<Audio_piano_pedal> ([] { return new Audio_piano_pedal ("UnaCorda", -1); }),
     "B0 43 7F", ""},
    {"una corda released",
     item<Audio_piano_pedal> ([] { return new Audio_piano_pedal ("UnaCorda", 1); }),
     "B0 43 00", ""},
    {"an item without a MIDI form",
     [] (auto &b, auto *s) { return midi_bytes (b.place (s, Moment (), new Audio_item)); },
     "none", ""},
  };
  for (auto const &c : cases)
    {
      Audio_builder builder;
      Audio_staff *staff = builder.staff ();
      std::string bytes;
      std::string log = logged ([&] { bytes = c.bytes (builder, staff); });
      EXPECT_EQ (bytes, c.expected) << c.what;
      // The cases without a message compare the log exactly, so a stray warning fails them.
      if (*c.log)
        {
          EXPECT_NE (log.find (c.log), std::string::npos) << c.what << ": " << log;
        }
      else
        {
          EXPECT_EQ (log, "") << c.what;
        }
    }
  EXPECT_EQ (midi_bytes (nullptr), "none");
}

// Building the Midi_instrument is enough to change the string in the Audio_instrument it was
// given. This is why the case of "Foo" above warns about `foo'.
TEST (Midi_messages, instrument_names_are_lowered_in_place)
{
  Audio_instrument violin ("VIOLIN");
  Midi_instrument midi (&violin);
  EXPECT_EQ (violin.instrument, "violin");
}

TEST (Midi_messages, programs_that_are_no_data_byte)
{
  struct
  {
    char const *answer;
    char const *log;
  } const cases[] = {
    {"200", ""},
    {"-1", ""},
    {"3.0", ""},
    {"'x", ""},
    {"(error \"no table\")", "error: no table"},
  };
  SCM vora = scm_c_resolve_module ("vora");
  // The old function is kept here and restored after the loop. The checks in between are EXPECT,
  // which go on after a failure, so the restoring line is still reached.
  SCM saved = scm_variable_ref (scm_c_module_lookup (vora, "midi-program"));
  for (auto const &c : cases)
    {
      // The answer becomes the body of the lambda, so the error case raises its error when the
      // instrument is looked up, not while the function is being installed.
      eval_string (std::string ("(module-set! (resolve-module '(vora)) 'midi-program"
                                " (lambda (name) ")
                   + c.answer + "))");
      Audio_instrument violin ("violin");
      std::string bytes;
      std::string log = logged ([&] { bytes = hex (Midi_instrument (&violin).to_string ()); });
      // An answer that is no exact integer from 0 to 127 falls back to program 0 with a warning;
      // an error raised by the lookup is logged as well.
      EXPECT_EQ (bytes, "C0 00") << c.answer;
      EXPECT_NE (log.find ("warning: no such MIDI instrument: `violin'"), std::string::npos)
        << c.answer << ": " << log;
      if (*c.log)
        {
          EXPECT_NE (log.find (c.log), std::string::npos) << c.answer << ": " << log;
        }
    }
  scm_variable_set_x (scm_c_module_lookup (vora, "midi-program"), saved);
  // This runs on the restored function. The lookup wants a lower-case symbol: 'Violin and the
  // number 3 both give #f.
  EXPECT_EQ (written (eval_string ("(map midi-program (list (string->symbol"
                                   " \"acoustic grand piano\") 'violin 'gunshot 'Violin 3))")),
             "(0 40 127 #f #f)");
}

// Seven bits go in each byte, highest group first, and the top bit is set on all but the last: 128
// is 1 * 128 + 0, so 81 00. The largest number here fills four bytes. The negative ones give a
// single byte with their low seven bits: -1 gives 7F, -128 gives 00.
TEST (Midi_messages, variable_length_quantities)
{
  struct
  {
    int n;
    char const *bytes;
  } const cases[] = {
    {0, "00"},
    {127, "7F"},
    {128, "81 00"},
    {16383, "FF 7F"},
    {16384, "81 80 00"},
    {0x0fffffff, "FF FF FF 7F"},
    {-1, "7F"},
    {-128, "00"},
  };
  for (auto const &c : cases)
    EXPECT_EQ (hex (int2midi_varint_string (c.n)), c.bytes) << c.n;
}

// Some classes report the name of a base class, as the end of track and the audio tempo do here,
// so class_name does not always tell the exact type.
TEST (Midi_messages, class_names)
{
  Audio_tempo tempo (60);
  Midi_tempo midi (&tempo);
  Midi_end_of_track end;
  EXPECT_STREQ (midi.class_name (), "Midi_tempo");
  EXPECT_STREQ (midi.name (), "Midi_tempo");
  EXPECT_STREQ (end.class_name (), "Midi_item");
  EXPECT_STREQ (tempo.class_name (), "Audio_element");
}
} // namespace
