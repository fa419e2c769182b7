#ifndef AUDIO_STAFF_HH
#define AUDIO_STAFF_HH

#include "audio-element.hh"
#include "moment.hh"

#include <vector>

class Audio_item;
class Midi_stream;

// The items of one MIDI track.
class Audio_staff : public Audio_element
{
public:
  Audio_staff () = default;
  // Appends ITEM, not owned.
  void add_audio_item (Audio_item *item) { audio_items.push_back (item); }
  // Writes the staff as track TRACK_NUMBER, its times counted from START.
  void output (Midi_stream &stream, int track_number, bool port,
               Moment start);

  Moment end_moment;
  // Every channel message goes to channel 9.
  bool percussion = false;
  // Overlapping notes of one key merge into one instead of cutting.
  bool merge_unisons = false;
  std::vector<Audio_item *> audio_items;
};

// The first track: metadata texts, tempos and time signatures.  The
// performance names the file through its first text.
class Audio_control_track_staff : public Audio_staff
{
};

#endif // AUDIO_STAFF_HH
