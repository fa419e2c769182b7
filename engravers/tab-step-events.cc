/*
 * Packs a step's collected events into Scheme lists; consing from the last note backwards makes
 * the note list run in order of arrival.
 */
#include "tab-step-events.hh"

SCM
Tab_step_events::note_list () const
{
  SCM list = SCM_EOL;
  for (size_t i = notes.size (); i-- > 0;)
    list = scm_cons (notes[i]->self_cell (), list);
  return list;
}

SCM
Tab_step_events::details () const
{
  return scm_list_2 (
    articulation_list (notes, string_numbers, "string-number-event"),
    articulation_list (notes, fingerings, "fingering-event"));
}

void
Tab_step_events::clear ()
{
  notes.clear ();
  string_numbers.clear ();
  fingerings.clear ();
}
