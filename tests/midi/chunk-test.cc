/*
 * Compares MIDI chunks with their exact bytes, then checks the order in which a track keeps its
 * events. The order is read from the event list after a series of add calls; the sequence of calls
 * matters, since a delta of 0 puts an event in the tick of the one added before it.
 */
#include "audio-builder.hh"
#include "midi-chunk.hh"
#include "midi-item.hh"
#include "midi-test.hh"

#include <gtest/gtest.h>

namespace
{
TEST (Midi_chunks, header_and_port_track)
{
  EXPECT_EQ (hex (Midi_header (1, 3, 384).to_string ()),
             "4D 54 68 64 00 00 00 06 00 01 00 03 01 80");
  // The flag puts a port event carrying the track number, 02, ahead of the events added. The chunk
  // length counts it: 5 bytes with its delta, plus 4 for the end of track, make 9.
  Midi_track track (2, true);
  Midi_end_of_track end;
  track.push_back (0, &end);
  EXPECT_EQ (hex (track.to_string ()),
             "4D 54 72 6B 00 00 00 09 00 FF 21 01 02 00 FF 2F 00");
  Midi_track plain (2, false);
  plain.push_back (0, &end);
  EXPECT_EQ (hex (plain.to_string ()), "4D 54 72 6B 00 00 00 04 00 FF 2F 00");
  Midi_chunk chunk;
  chunk.set ("ABCD", "xy", "z");
  // The length field, 3, covers both data strings. The explicit 11 is needed because the text
  // holds zero bytes, at which a plain literal would end.
  EXPECT_EQ (chunk.to_string (), std::string ("ABCD\0\0\0\3xyz", 11));
}

// The order of events within a tick: what is not a note-on goes before
// the tick's note-ons, the tick's delta stays on its first event.
TEST (Midi_chunks, order_within_a_tick)
{
  Audio_builder b;
  Audio_staff *s = b.staff ();
  Midi_note a (b.note (s, Moment (), pitch_above_c (0), Moment (1)));
  Midi_note bb (b.note (s, Moment (), pitch_above_c (2), Moment (1)));
  Midi_note_off c (&a);
  Audio_tempo tempo (60);
  Midi_tempo t (&tempo);
  Audio_text text (Audio_text::TEXT, "x");
  Midi_text x (&text);

  struct Add
  {
    int delta;
    Midi_item *item;
  };
  struct
  {
    char const *what;
    std::vector<Add> adds;
    char const *events;
  } const cases[] = {
    {"C 96, A 0, B 0", {{96, &a}, {0, &bb}, {0, &c}}, "96 off, 0 on 60, 0 on 64"},
    {"a tempo after a note-off stays after it",
     {{96, &a}, {0, &c}, {0, &t}}, "96 off, 0 tempo, 0 on 60"},
    {"the order among the others is kept",
     {{5, &x}, {0, &a}, {0, &t}, {0, &bb}, {0, &c}},
     "5 text, 0 tempo, 0 off, 0 on 60, 0 on 64"},
    {"a note-on of an earlier tick is passed once",
     {{10, &a}, {7, &bb}, {0, &t}}, "10 on 60, 7 tempo, 0 on 64"},
    {"a delta opens a new tick", {{10, &a}, {3, &t}}, "10 on 60, 3 tempo"},
  };
  for (auto const &k : cases)
    {
      Midi_track track (0, false);
      // In the first case the note-off arrives last, moves ahead of both note-ons and takes over
      // the delta 96, leaving 0 on the first note-on. The times in the track thus stay the same.
      for (Add const &add : k.adds)
        track.add (add.delta, add.item);
      std::string events;
      for (Midi_event const &e : track.events)
        {
          if (!events.empty ())
            events += ", ";
          events += std::to_string (e.delta_ticks) + " ";
          // Items are told apart by address. What reaches the last branch must be a note, because
          // the result of the cast is used directly.
          if (e.midi == &c)
            events += "off";
          else if (e.midi == &t)
            events += "tempo";
          else if (e.midi == &x)
            events += "text";
          else
            events += "on " + std::to_string (60 + dynamic_cast<Midi_note *> (e.midi)
                                                     ->get_semitone_pitch ());
        }
      EXPECT_EQ (events, k.events) << k.what;
    }
}
} // namespace
