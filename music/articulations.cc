/*
 * Pairs each note with one articulation of a given class, its own if it has one, and returns them
 * in the order of the notes.
 */
#include "stream-event.hh"

SCM
articulation_list (std::vector<Stream_event *> const &notes,
                   std::vector<Stream_event *> const &articulations,
                   char const *name)
{
  SCM const cls = scm_from_utf8_symbol (name);
  SCM result = SCM_EOL;
  size_t j = 0;
  for (Stream_event *note : notes)
    {
      SCM art = SCM_EOL;
      bool own = false;
      walk_list (get_property (note, "articulations"), [&] (SCM a) {
        Stream_event const *e = unsmob<Stream_event> (a);
        if (!own && e && e->internal_in_event_class (cls))
          art = a, own = true;
      });
      // Only notes without their own use up shared entries, and the last one repeats: with a and
      // b, three such notes get a, b, b. A null entry gives the empty list.
      if (!own && !articulations.empty ())
        {
          if (articulations[j])
            art = articulations[j]->self_cell ();
          if (j + 1 < articulations.size ())
            j++;
        }
      result = scm_cons (art, result);
    }
  return scm_reverse_x (result, SCM_EOL);
}
