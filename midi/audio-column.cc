/*
 * Links each item and its column both ways, and derives ticks from the moment on demand, so moving
 * the column needs no other update.
 */
#include "audio-column.hh"

#include "audio-item.hh"

Audio_column::Audio_column (Moment when) : moment (when) {}

void
Audio_column::add_audio_item (Audio_item *item)
{
  audio_items.push_back (item);
  item->column = this;
}

int
Audio_column::ticks () const
{
  return moment_to_ticks (moment);
}

void
Audio_column::offset_when (Moment delta)
{
  moment += delta;
}
