#ifndef MIDI_WALKER_HH
#define MIDI_WALKER_HH

#include <memory>
#include <vector>

class Audio_item;
class Audio_staff;
class Midi_item;
class Midi_note;
class Midi_note_off;
class Midi_track;

// A pending note-off.
struct Midi_note_event
{
  Midi_note_off *note_off;
  int stop_tick;
  // Dropped silently when it comes out of the queue.
  bool ignore = false;

  static int compare (Midi_note_event const &a, Midi_note_event const &b)
  {
    return (a.stop_tick > b.stop_tick) - (a.stop_tick < b.stop_tick);
  }
};

// Turns the items of one audio staff into the events of one track, in
// time order, with a note-off for every note it starts; overlapping notes
// of one key are merged or the older one is cut.
class Midi_walker
{
public:
  Midi_walker (Audio_staff *staff, Midi_track *track, int start_tick);
  Midi_walker (Midi_walker const &) = delete;
  Midi_walker &operator= (Midi_walker const &) = delete;
  ~Midi_walker ();

  bool ok () const { return index < items.size (); }
  void operator++ (int) { index++; }
  void process ();
  // Every pending note-off, then the end of the track at END_TICK.
  void finalize (int end_tick);

private:
  Midi_item *get_midi (Audio_item *item);
  void do_start_note (Midi_note *note, int now);
  void do_stop_notes (int max_tick);
  void output_event (int tick, Midi_item *item);

  // The queue of pending note-offs: a binary heap on positions 1 to n,
  // held at 0 to n - 1.
  void push_stop (Midi_note_event e);
  Midi_note_event pop_stop ();

  Midi_track *track;
  bool percussion;
  bool merge_unisons;
  size_t index = 0;
  std::vector<Audio_item *> items;
  std::vector<Midi_note_event> stop_queue;
  int last_tick;
  // No event starts before this tick: the latest event written or note
  // dropped.  Grace time counts less than its written value, so a long
  // grace group can reach back before the notes it follows; its start is
  // clipped here.
  int clip_tick;
  std::vector<std::unique_ptr<Midi_item> > midi_items;
};

#endif // MIDI_WALKER_HH
