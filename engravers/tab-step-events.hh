// The note, string-number and fingering events of one time step, as the
// tablature and fret-board engravers hand them to noteToFretFunction.
#ifndef TAB_STEP_EVENTS_HH
#define TAB_STEP_EVENTS_HH

#include "stream-event.hh"

#include <vector>

struct Tab_step_events
{
  // Only within the step: the events outlive it in the music.
  std::vector<Stream_event *> notes;
  std::vector<Stream_event *> string_numbers;
  std::vector<Stream_event *> fingerings;

  // The notes in order of arrival.
  SCM note_list () const;
  // (string-numbers fingerings): one entry a note, its own event of the
  // kind, else the next loose one, else '().
  SCM details () const;
  void clear ();
};

#endif // TAB_STEP_EVENTS_HH
