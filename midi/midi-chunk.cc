/*
 * Builds the byte strings for the blocks of a MIDI file. to_string frames whatever the virtual
 * data_string returns, so header and tracks share the tag and length code. The header fixes its
 * data on construction, while a track renders its events on each call and can take more of them
 * until then.
 */
#include "midi-chunk.hh"

#include "midi-item.hh"
#include "string-convert.hh"

namespace
{
bool
is_note_on (Midi_item const *item)
{
  // A note-off passes the first cast as well, so it has to be ruled out separately.
  return dynamic_cast<Midi_note const *> (item)
         && !dynamic_cast<Midi_note_off const *> (item);
}
} // namespace

void
Midi_chunk::set (std::string const &h, std::string const &d,
                 std::string const &f)
{
  header = h;
  data = d;
  footer = f;
}

std::string
Midi_chunk::to_string () const
{
  std::string const body = data_string ();
  std::string s;
  s.reserve (header.size () + 4 + body.size () + footer.size ());
  s += header;
  // The length counts the body and the footer, but neither the tag nor the length field itself.
  s += String_convert::be_u32 (static_cast<uint32_t> (body.size () + footer.size ()));
  s += body;
  s += footer;
  return s;
}

Midi_header::Midi_header (int format, int tracks, int ticks_per_quarter)
{
  set ("MThd",
       String_convert::be_u16 (static_cast<uint16_t> (format))
         + String_convert::be_u16 (static_cast<uint16_t> (tracks))
         + String_convert::be_u16 (static_cast<uint16_t> (ticks_per_quarter)),
       "");
}

std::string
Midi_event::to_string () const
{
  std::string s;
  write (s);
  return s;
}

void
Midi_event::write (std::string &out) const
{
  out += int2midi_varint_string (delta_ticks);
  out += midi->to_string ();
}

Midi_track::Midi_track (int track_number, bool port) : number (track_number)
{
  std::string d;
  // The explicit size is needed because the bytes begin with a zero, which would end a plain C
  // string at once.
  if (port)
    d = std::string ("\x00\xff\x21\x01", 4) + static_cast<char> (number & 0xff);
  set ("MTrk", d, "");
}

void
Midi_track::push_back (int delta_ticks, Midi_item *midi)
{
  events.emplace_back (delta_ticks, midi);
}

void
Midi_track::add (int delta_ticks, Midi_item *midi)
{
  if (delta_ticks || is_note_on (midi))
    {
      push_back (delta_ticks, midi);
      return;
    }
  // Back over the note-ons of this tick; the tick's opening delta stays
  // on its first event.
  size_t at = events.size ();
  // With note-ons at deltas 10 and 0, adding a note-off at 0 walks back to the first, takes over
  // its 10 and leaves it 0. The result is note-off 10, note-on 0, note-on 0, so the total time is
  // unchanged.
  while (at > 0 && is_note_on (events[at - 1].midi))
    {
      at--;
      if (events[at].delta_ticks)
        {
          delta_ticks = events[at].delta_ticks;
          events[at].delta_ticks = 0;
          break;
        }
    }
  events.emplace (events.begin () + at, delta_ticks, midi);
}

std::string
Midi_track::data_string () const
{
  std::string s;
  // Most events take four bytes or fewer.
  s.reserve (data.size () + 4 * events.size () + 16);
  s += data;
  for (Midi_event const &e : events)
    e.write (s);
  return s;
}
