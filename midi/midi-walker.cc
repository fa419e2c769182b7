#include "midi-walker.hh"

#include "audio-column.hh"
#include "audio-item.hh"
#include "audio-staff.hh"
#include "international.hh"
#include "midi-chunk.hh"
#include "midi-item.hh"
#include "warn.hh"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// The largest delta time a MIDI file can hold.
constexpr long long MAX_DELTA = 0x0fffffff;

int
clamp_delta (long long delta)
{
  if (delta > MAX_DELTA)
    {
      warning (_f ("MIDI delta time too large: %lld", delta));
      return static_cast<int> (MAX_DELTA);
    }
  return static_cast<int> (delta);
}

int
saturated (long long ticks)
{
  return static_cast<int> (std::clamp<long long> (ticks, INT_MIN, INT_MAX));
}
} // namespace

Midi_walker::Midi_walker (Audio_staff *staff, Midi_track *t, int start_tick)
  : track (t), percussion (staff->percussion),
    merge_unisons (staff->merge_unisons), last_tick (start_tick),
    clip_tick (INT_MIN)
{
  // Items never placed in time have no place in a track.
  for (Audio_item *item : staff->audio_items)
    if (item && item->get_column ())
      items.push_back (item);
  auto const earlier = [] (Audio_item const *a, Audio_item const *b) {
    return a->get_column ()->when () < b->get_column ()->when ();
  };
  // The performers announce items in time order: then one pass does.
  if (!std::is_sorted (items.begin (), items.end (), earlier))
    std::stable_sort (items.begin (), items.end (), earlier);
}

Midi_walker::~Midi_walker () = default;

void
Midi_walker::push_stop (Midi_note_event e)
{
  stop_queue.push_back (e);
  // 1-based positions j; the parent of j is j / 2.
  size_t j = stop_queue.size ();
  while (j > 1 && Midi_note_event::compare (stop_queue[j / 2 - 1], e) > 0)
    {
      stop_queue[j - 1] = stop_queue[j / 2 - 1];
      j /= 2;
    }
  stop_queue[j - 1] = e;
}

Midi_note_event
Midi_walker::pop_stop ()
{
  Midi_note_event const top = stop_queue[0];
  size_t const n = stop_queue.size ();
  Midi_note_event const last = stop_queue[n - 1];
  size_t j = 1;
  for (size_t i = 2; i < n; i *= 2)
    {
      // Child i + 1 exists: it is at most the last entry itself.
      if (Midi_note_event::compare (stop_queue[i], stop_queue[i - 1]) < 0)
        i++;
      if (Midi_note_event::compare (last, stop_queue[i - 1]) < 0)
        break;
      stop_queue[j - 1] = stop_queue[i - 1];
      j = i;
    }
  stop_queue[j - 1] = last;
  stop_queue.pop_back ();
  return top;
}

void
Midi_walker::output_event (int tick, Midi_item *item)
{
  long long delta = static_cast<long long> (tick) - last_tick;
  last_tick = tick;
  clip_tick = std::max (clip_tick, tick);
  if (delta < 0)
    {
      programming_error (_ ("Going back in MIDI time."));
      delta = 0;
    }
  track->add (clamp_delta (delta), item);
}

Midi_item *
Midi_walker::get_midi (Audio_item *item)
{
  Midi_item *midi = Midi_item::get_midi (item);
  if (percussion)
    if (auto *channel_item = dynamic_cast<Midi_channel_item *> (midi))
      channel_item->channel = 9;
  midi_items.emplace_back (midi);
  return midi;
}

void
Midi_walker::process ()
{
  Audio_item *item = items[index];
  int const now = std::max (item->get_column ()->ticks (), clip_tick);
  do_stop_notes (now);
  Midi_item *midi = get_midi (item);
  if (!midi)
    return;
  if (auto *note = dynamic_cast<Midi_note *> (midi))
    {
      // Later notes of a tie chain sound in their head.
      if (note->audio->length.to_bool ())
        do_start_note (note, now);
    }
  else
    output_event (now, midi);
}

void
Midi_walker::do_stop_notes (int max_tick)
{
  while (!stop_queue.empty () && stop_queue[0].stop_tick <= max_tick)
    {
      Midi_note_event e = pop_stop ();
      if (!e.ignore)
        output_event (e.stop_tick, e.note_off);
    }
}

void
Midi_walker::do_start_note (Midi_note *note, int now)
{
  Audio_item *item = items[index];
  int const at = item->get_column ()->ticks ();
  double const length
    = std::trunc (moment_to_real (note->audio->length) * 1536);
  int stop_tick = saturated (
    at + static_cast<long long> (std::clamp (length, -1e18, 1e18)));
  // A note that ends before it starts (a note whose time grace notes
  // took), or one clipped away whole, does not sound; what comes later
  // still starts no earlier.
  if (stop_tick < now || (stop_tick == now && at < now))
    {
      clip_tick = std::max (clip_tick, now);
      return;
    }

  // The pending note-offs are the notes sounding now: a unison meets one
  // of them.
  int const key = note->get_semitone_pitch ();
  for (Midi_note_event &e : stop_queue)
    {
      if (e.ignore || e.note_off->get_semitone_pitch () != key)
        continue;
      int const started = e.note_off->audio->get_column ()->ticks ();
      if (started == now || merge_unisons)
        {
          // The sounding note absorbs the new one.
          if (stop_tick > e.stop_tick)
            {
              e.ignore = true;
              push_stop ({e.note_off, stop_tick});
            }
          return;
        }
      // Cut the older note now; the new one lasts as long as either.
      stop_tick = std::max (stop_tick, e.stop_tick);
      output_event (now, e.note_off);
      e.ignore = true;
      break;
    }

  auto *off = new Midi_note_off (note);
  midi_items.emplace_back (off);
  push_stop ({off, stop_tick});
  output_event (now, note);
}

void
Midi_walker::finalize (int end_tick)
{
  do_stop_notes (INT_MAX);
  long long const delta = static_cast<long long> (end_tick) - last_tick;
  auto *end = new Midi_end_of_track;
  midi_items.emplace_back (end);
  track->push_back (delta > 0 ? clamp_delta (delta) : 0, end);
}
