/*
 * Builds staffs with Audio_builder, writes them to an in-memory MIDI stream and compares the track
 * as hexadecimal text. The first test runs a table that pairs functions filling a new staff with
 * the bytes expected from it; the second covers a start after the items and deltas too long to
 * encode. Here a quarter is 384 ticks, written 83 00 (3 * 128 + 0), and a note-on with velocity 00
 * ends a note.
 */
#include "audio-builder.hh"
#include "midi-stream.hh"
#include "midi-test.hh"

#include <gtest/gtest.h>

#include <functional>

namespace
{
Moment const quarter (Rational (1, 4));
Moment const half (Rational (1, 2));

// The track data that STAFF gives, times counted from START.
std::string
walk (Audio_staff *staff, Moment start = Moment ())
{
  Midi_stream_memory stream ("x.midi");
  staff->output (stream, 0, false, start);
  return hex (track_data (stream.buffer));
}

struct Walker_case
{
  char const *what;
  std::function<void (Audio_builder &, Audio_staff *)> fill;
  char const *track;
};

// Adds a note on key 3C, so that notes made here on one staff are unisons whatever channel they
// get.
Audio_note *
c1 (Audio_builder &b, Audio_staff *s, Moment when, Moment length, int channel = 0)
{
  Audio_note *n = b.note (s, when, pitch_above_c (0), length);
  n->channel = channel;
  return n;
}

TEST (Midi_walker, unisons_percussion_ends_and_ties)
{
  Walker_case const cases[] = {
    {"unison quarter and half from 0",
     [] (auto &b, auto *s) {
       // Both start at tick 0, so one note-on goes out and the longer length, 768 ticks (86 00),
       // decides the note-off.
       c1 (b, s, Moment (), quarter);
       c1 (b, s, Moment (), half);
     },
     "00 90 3C 5A 86 00 90 3C 00 00 FF 2F 00"},
    {"the same, the longer note first",
     [] (auto &b, auto *s) {
       c1 (b, s, Moment (), half);
       c1 (b, s, Moment (), quarter);
     },
     "00 90 3C 5A 86 00 90 3C 00 00 FF 2F 00"},
    {"a later unison cuts the sounding note",
     [] (auto &b, auto *s) {
       c1 (b, s, Moment (), half);
       // Begins at tick 384 inside the first note: that one is ended there and the key struck
       // again in the same tick, delta 00.
       c1 (b, s, quarter, quarter);
     },
     "00 90 3C 5A 83 00 90 3C 00 00 90 3C 5A 83 00 90 3C 00 00 FF 2F 00"},
    {"merged into the sounding note",
     [] (auto &b, auto *s) {
       s->merge_unisons = true;
       c1 (b, s, Moment (), half);
       c1 (b, s, quarter, quarter);
     },
     "00 90 3C 5A 86 00 90 3C 00 00 FF 2F 00"},
    {"merged, the sounding note lasts longer",
     [] (auto &b, auto *s) {
       s->merge_unisons = true;
       c1 (b, s, Moment (), half);
       // Ends at 1/4 + 1 = 5/4, tick 1920, which moves the single note-off to 8F 00 (15 * 128).
       c1 (b, s, quarter, Moment (1));
     },
     "00 90 3C 5A 8F 00 90 3C 00 00 FF 2F 00"},
    {"unisons meet across the channels of one track",
     [] (auto &b, auto *s) {
       c1 (b, s, Moment (), half, 0);
       c1 (b, s, Moment (), quarter, 1);
     },
     "00 90 3C 5A 86 00 90 3C 00 00 FF 2F 00"},
    {"a percussion staff sends on channel 9",
     [] (auto &b, auto *s) {
       s->percussion = true;
       b.place (s, Moment (), new Audio_instrument ("violin"));
       b.place (s, Moment (), new Audio_control_change (7, 100));
       // Channel 3 does not reach the output: the status bytes are C9, B9 and 99.
       c1 (b, s, Moment (), quarter, 3);
     },
     "00 C9 28 00 B9 07 64 00 99 3C 5A 83 00 99 3C 00 00 FF 2F 00"},
    {"a note ending after the staff still ends",
     [] (auto &b, auto *s) {
       s->end_moment = quarter;
       c1 (b, s, Moment (), half);
     },
     "00 90 3C 5A 86 00 90 3C 00 00 FF 2F 00"},
    {"the end of the staff after the last note",
     [] (auto &b, auto *s) {
       s->end_moment = Moment (1);
       c1 (b, s, Moment (), half);
     },
     "00 90 3C 5A 86 00 90 3C 00 86 00 FF 2F 00"},
    {"a tie chain sounds as its first note",
     [] (auto &b, auto *s) {
       Audio_note *a = c1 (b, s, Moment (), quarter);
       Audio_note *n2 = c1 (b, s, quarter, quarter);
       Audio_note *n3 = c1 (b, s, half, quarter);
       // Three tied quarters make 1152 ticks, 9 * 128, hence a single note-off at 89 00.
       n2->tie_to (a, Moment ());
       n3->tie_to (n2, Moment ());
     },
     "00 90 3C 5A 89 00 90 3C 00 00 FF 2F 00"},
    {"items in time order, those of one moment as added",
     [] (auto &b, auto *s) {
       b.place (s, quarter, new Audio_text (Audio_text::TEXT, "B"));
       b.place (s, Moment (), new Audio_text (Audio_text::TEXT, "A"));
       b.place (s, quarter, new Audio_text (Audio_text::TEXT, "C"));
     },
     "00 FF 01 01 41 83 00 FF 01 01 42 00 FF 01 01 43 00 FF 2F 00"},
    {"note-offs before the note-ons of their tick",
     [] (auto &b, auto *s) {
       b.note (s, Moment (), pitch_above_c (2), quarter);
       c1 (b, s, quarter, quarter);
       // Added last, yet written between the note-off and the note-on of tick 384. Tempo 60 gives
       // 0F 42 40, 1000000 microseconds per quarter.
       b.place (s, quarter, new Audio_tempo (60));
     },
     "00 90 40 5A 83 00 90 40 00 00 FF 51 03 0F 42 40 00 90 3C 5A 83 00 90 3C 00"
     " 00 FF 2F 00"},
    // Grace time counts 9/40: three whole grace notes before the quarter
    // at 1/4 would begin at tick -652, before the note at 0 whose time
    // they take.  The track starts them at tick 0: the first grace note
    // and the note at 0 do not sound, the second sounds from 0 to 38.
    {"a grace group reaching back before the column ahead starts there",
     [] (auto &b, auto *s) {
       Moment const whole_grace (0, 1);
       c1 (b, s, Moment (), quarter - Moment (0, 3));
       b.note (s, quarter - Moment (0, 3), pitch_above_c (1), whole_grace);
       b.note (s, quarter - Moment (0, 2), pitch_above_c (2), whole_grace);
       b.note (s, quarter - Moment (0, 1), pitch_above_c (3), whole_grace);
       // Shares the third grace note's start, 384 - 345.6 = 38.4, tick 38 (26). That note ends at
       // 383, after 345 ticks (82 59), which leaves delta 01 before the quarter.
       b.place (s, quarter - Moment (0, 1),
                new Audio_text (Audio_text::TEXT, "A"));
       c1 (b, s, quarter, quarter);
     },
     "00 90 40 5A 26 90 40 00 00 FF 01 01 41 00 90 41 5A 82 59 90 41 00"
     " 01 90 3C 5A 83 00 90 3C 00 00 FF 2F 00"},
    {"items without a MIDI form or a column are skipped",
     [] (auto &b, auto *s) {
       b.place (s, Moment (), new Audio_instrument (""));
       s->add_audio_item (b.own (new Audio_tempo (60)));
       s->add_audio_item (nullptr);
     },
     "00 FF 2F 00"},
  };
  for (auto const &c : cases)
    {
      Audio_builder builder;
      Audio_staff *staff = builder.staff ();
      c.fill (builder, staff);
      std::string log = logged ([&] { EXPECT_EQ (walk (staff), c.track) << c.what; });
      EXPECT_EQ (log, "") << c.what;
      // Walking again gives the same bytes.
      EXPECT_EQ (walk (staff), c.track) << c.what;
    }
}

TEST (Midi_walker, time_running_back_and_long_deltas)
{
  Audio_builder b;
  Audio_staff *s = b.staff ();
  b.place (s, Moment (), new Audio_text (Audio_text::TEXT, "A"));
  b.place (s, quarter, new Audio_text (Audio_text::TEXT, "B"));
  std::string track;
  // Starting at 1/2 puts A at tick -768 and B at -384, so only the step to A runs backward and a
  // single error is logged; the 384 ticks between them survive.
  std::string log = logged ([&] { track = walk (s, half); });
  // Written at delta 0; later deltas count from the event's own tick.
  EXPECT_EQ (track, "00 FF 01 01 41 83 00 FF 01 01 42 00 FF 2F 00");
  EXPECT_EQ (log, "programming error: Going back in MIDI time.\n"
                  "continuing, cross fingers\n");

  // 2^29 ticks: more than a delta time holds.
  Audio_builder l;
  s = l.staff ();
  // 2^20 / 3 whole notes of 1536 ticks are exactly 2^29 ticks, as 1536 / 3 is 512.
  Moment const far (Rational (1 << 20, 3));
  l.place (s, far, new Audio_text (Audio_text::TEXT, "A"));
  l.place (s, far + quarter, new Audio_text (Audio_text::TEXT, "B"));
  s->end_moment = far + far;
  log = logged ([&] { track = walk (s); });
  // A delta holds at most 2^28 - 1, written FF FF FF 7F, and both long ones are cut to it. B still
  // follows A by 384, counted from A's real tick. The end at 2^30 lies 2^29 - 384 = 536870528
  // ticks after B.
  EXPECT_EQ (track, "FF FF FF 7F FF 01 01 41 83 00 FF 01 01 42 FF FF FF 7F FF 2F 00");
  EXPECT_EQ (log, "warning: MIDI delta time too large: 536870912\n"
                  "warning: MIDI delta time too large: 536870528\n");
}
} // namespace
