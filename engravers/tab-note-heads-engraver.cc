#include "context.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "stream-event.hh"
#include "warn.hh"

#include <vector>

// Tablature heads: the strings and frets of the step's notes come from
// noteToFretFunction, each head's text from tablatureFormat and its line
// from tabStaffLineLayoutFunction.
class Tab_note_heads_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Tab_note_heads_engraver);

public:
  void listen_note (Stream_event *ev) { notes_.push_back (ev); }
  void listen_string_number (Stream_event *ev)
  {
    string_numbers_.push_back (ev);
  }
  void listen_fingering (Stream_event *ev) { fingerings_.push_back (ev); }
  void process_music ();
  void stop_translation_timestep ();

private:
  // Only within the step: the events outlive it in the music.
  std::vector<Stream_event *> notes_;
  std::vector<Stream_event *> string_numbers_;
  std::vector<Stream_event *> fingerings_;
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

namespace
{
// PROC when it is a procedure, else #f with one warning at WHERE that
// the property NAME holds none.
SCM
procedure_property (SCM proc, char const *name, Stream_event *where,
                    bool *warned)
{
  if (vo_is_procedure (proc))
    return proc;
  if (!*warned && where)
    where->warning (_f ("%s is not a procedure", name));
  *warned = true;
  return SCM_BOOL_F;
}
} // namespace

void
Tab_note_heads_engraver::process_music ()
{
  SCM const details = scm_list_2 (
    articulation_list (notes_, string_numbers_, "string-number-event"),
    articulation_list (notes_, fingerings_, "fingering-event"));
  SCM notes = SCM_EOL;
  for (size_t i = notes_.size (); i-- > 0;)
    notes = scm_cons (notes_[i]->self_cell (), notes);

  Stream_event *const first = notes_.empty () ? nullptr : notes_.front ();
  bool warned = false;
  SCM entries = SCM_EOL;
  SCM const to_fret
    = procedure_property (get_property (context (), "noteToFretFunction"),
                          "noteToFretFunction", first, &warned);
  if (scm_is_true (to_fret))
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
  if (notes_.empty () || n <= 0)
    return;
  bool const paired = size_t (n) == notes_.size ();
  bool format_warned = false;
  bool layout_warned = false;
  long i = 0;
  for (SCM s = entries; scm_is_pair (s); s = scm_cdr (s), i++)
    {
      SCM const entry = scm_car (s);
      if (scm_ilength (entry) < 2)
        continue;
      SCM const string = scm_car (entry);
      if (scm_is_false (string))
        continue;
      SCM const fret = scm_cadr (entry);
      Stream_event *const cause = paired ? notes_[i] : first;

      SCM const format = vo_is_procedure (format_prop) ? format_prop
                                                       : SCM_BOOL_F;
      if (scm_is_false (format))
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
      if (!vo_call_caught (format,
                           scm_list_3 (context ()->self_cell (), string, fret),
                           &text, &message))
        {
          cause->warning (_f ("tablatureFormat failed: %s", message));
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
      Item *head = make_item ("TabNoteHead", cause->self_cell ());
      set_property (head, "text", text);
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
  notes_.clear ();
  string_numbers_.clear ();
  fingerings_.clear ();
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
