/*
 * Turns the notes, string numbers and fingerings heard in a step into TabNoteHead items. The
 * listeners only collect; process_music hands the collection to noteToFretFunction and walks the
 * entries it returns, asking two further callbacks for the text and the line of each string and
 * fret. A callback that is missing or fails costs heads but does not stop the step. The collection
 * is emptied when the step ends.
 */
#include "context.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "stream-event.hh"
#include "tab-step-events.hh"
#include "text-interface.hh"
#include "warn.hh"

// Tablature heads: the strings and frets of the step's notes come from
// noteToFretFunction, each head's text from tablatureFormat and its line
// from tabStaffLineLayoutFunction.
class Tab_note_heads_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Tab_note_heads_engraver);

public:
  void listen_note (Stream_event *ev) { events_.notes.push_back (ev); }
  void listen_string_number (Stream_event *ev)
  {
    events_.string_numbers.push_back (ev);
  }
  void listen_fingering (Stream_event *ev)
  {
    events_.fingerings.push_back (ev);
  }
  void process_music ();
  void stop_translation_timestep ();

private:
  Tab_step_events events_;
};

Tab_note_heads_engraver::Tab_note_heads_engraver (Context *c) : Engraver (c)
{
}

void
Tab_note_heads_engraver::boot ()
{
  VO_ADD_LISTENER (Tab_note_heads_engraver, note);
  VO_ADD_LISTENER (Tab_note_heads_engraver, string_number);
  VO_ADD_LISTENER (Tab_note_heads_engraver, fingering);
}

void
Tab_note_heads_engraver::process_music ()
{
  SCM const details = events_.details ();
  SCM const notes = events_.note_list ();

  // Warnings are attached to an event; in a step without notes this is null and a failure of
  // noteToFretFunction passes silently.
  Stream_event *const first
    = events_.notes.empty () ? nullptr : events_.notes.front ();
  SCM entries = SCM_EOL;
  SCM const to_fret = get_property (context (), "noteToFretFunction");
  if (!vo_is_procedure (to_fret))
    {
      if (first)
        first->warning (_ ("noteToFretFunction is not a procedure"));
    }
  else
    {
      std::string message;
      if (!vo_call_caught (to_fret,
                           scm_list_3 (context ()->self_cell (), notes,
                                       details),
                           &entries, &message))
        {
          // Without notes nothing would come of the result anyway.
          if (first)
            first->warning (_f ("noteToFretFunction failed: %s", message));
          entries = SCM_EOL;
        }
    }
  SCM const format_prop = get_property (context (), "tablatureFormat");
  SCM const layout_prop
    = get_property (context (), "tabStaffLineLayoutFunction");

  // Entries without a note have nothing to be caused by.
  long const n = scm_ilength (entries);
  // scm_ilength gives -1 for anything but a proper list, so this also ends the method when the
  // callback returned some other value.
  if (events_.notes.empty () || n <= 0)
    return;
  // Entries are matched to notes by position only if the counts agree. With three notes and three
  // entries, entry 1 is caused by notes[1]; with three notes and four entries, the first note is
  // the cause of all heads.
  bool const paired = size_t (n) == events_.notes.size ();
  // A wrong property is the same for each entry, so one warning a step will do. Failing calls are
  // reported for each entry, as they can depend on its string and fret.
  bool format_warned = false;
  bool layout_warned = false;
  long i = 0;
  // The index advances in the loop header, so an entry that is skipped still counts and later ones
  // keep their own note.
  for (SCM s = entries; scm_is_pair (s); s = scm_cdr (s), i++)
    {
      SCM const entry = scm_car (s);
      // Also drops an entry that is no proper list; the two reads that follow need two elements.
      if (scm_ilength (entry) < 2)
        continue;
      SCM const string = scm_car (entry);
      // An entry with #f as its string gives no head and no warning.
      if (scm_is_false (string))
        continue;
      SCM const fret = scm_cadr (entry);
      Stream_event *const cause = paired ? events_.notes[i] : first;

      if (!vo_is_procedure (format_prop))
        {
          if (!format_warned)
            cause->warning (_ ("tablatureFormat is not a procedure"));
          format_warned = true;
          continue;
        }
      if (!vo_is_procedure (layout_prop))
        {
          if (!layout_warned)
            cause->warning (_ ("tabStaffLineLayoutFunction is not a procedure"));
          layout_warned = true;
          continue;
        }
      SCM text;
      std::string message;
      if (!vo_call_caught (format_prop,
                           scm_list_3 (context ()->self_cell (), string, fret),
                           &text, &message))
        {
          cause->warning (_f ("tablatureFormat failed: %s", message));
          continue;
        }
      if (!Text_interface::is_markup (text))
        {
          cause->warning (_ ("tablatureFormat did not return a markup"));
          continue;
        }
      SCM position;
      if (!vo_call_caught (layout_prop,
                           scm_list_2 (context ()->self_cell (), string),
                           &position, &message))
        {
          cause->warning (
            _f ("tabStaffLineLayoutFunction failed: %s", message));
          continue;
        }
      // Made only after both calls have succeeded, so that a skipped entry leaves no half-filled
      // head behind.
      Item *head = make_item ("TabNoteHead", cause->self_cell ());
      set_property (head, "text", text);
      // Unlike the failures above, a result of the wrong type does not cost the head; it is placed
      // at 0.
      if (!scm_is_real (position))
        {
          programming_error (
            "tabStaffLineLayoutFunction did not return a number");
          position = scm_from_int (0);
        }
      set_property (head, "staff-position", position);
    }
}

void
Tab_note_heads_engraver::stop_translation_timestep ()
{
  events_.clear ();
}

VO_ADD_TRANSLATOR (Tab_note_heads_engraver,
                   /* create */ "TabNoteHead ",
                   /* doc */
                   "Generate one or more tablature note heads from event of"
                   " type @code{NoteEvent}.",
                   /* read */
                   "defaultStrings fretLabels highStringOne "
                   "maximumFretStretch middleCPosition minimumFret "
                   "noteToFretFunction stringOneTopmost stringTunings "
                   "tablatureFormat tabStaffLineLayoutFunction ",
                   /* write */ "");
