#ifndef AUDIO_COLUMN_HH
#define AUDIO_COLUMN_HH

#include "audio-element.hh"
#include "moment.hh"

#include <vector>

class Audio_item;

// One time step: its moment and the items that start there.
class Audio_column : public Audio_element
{
public:
  explicit Audio_column (Moment when);

  // Appends ITEM (not owned) and places it in this column.
  void add_audio_item (Audio_item *item);
  Moment when () const { return moment; }
  int ticks () const;
  // Moves the column by DELTA (skipped time comes back out this way).
  void offset_when (Moment delta);

  std::vector<Audio_item *> audio_items;
  Moment moment;
};

#endif // AUDIO_COLUMN_HH
