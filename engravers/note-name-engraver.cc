/*
 * Builds one NoteName item per time step whose text joins the names of all notes heard in it.
 * listen_note gathers the events, process_music calls noteNameFunction for each and joins the
 * results with make-concat-markup, and stop_translation_timestep empties the list for the next
 * step. The user's procedures run through vo_call_caught, so that a failing one leads to a warning
 * and the remaining notes are still named.
 */
#include "context.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "stream-event.hh"
#include "text-interface.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"
#include "warn.hh"

#include <vector>

// Prints the names of the pitches heard in a step, by noteNameFunction.
class Note_name_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Note_name_engraver);

public:
  void listen_note (Stream_event *ev) { events_.push_back (ev); }
  void process_music ();
  void stop_translation_timestep () { events_.clear (); }

private:
  // Only within the step: the events outlive it in the music.
  std::vector<Stream_event *> events_;
};

Note_name_engraver::Note_name_engraver (Context *c) : Engraver (c) {}

void
Note_name_engraver::boot ()
{
  VO_ADD_LISTENER (Note_name_engraver, note);
}

namespace Vora
{
Scm_variable make_concat_markup (module, "make-concat-markup");
} // namespace Vora

void
Note_name_engraver::process_music ()
{
  // Built back to front, as consing at the head is cheap, and reversed once at the end. Names c
  // and e with separator "-" are held as (e - c) and come out as (c - e).
  SCM pieces = SCM_EOL;
  for (size_t i = 0; i < events_.size (); i++)
    {
      Stream_event *ev = events_[i];
      SCM const pitch = get_property (ev, "pitch");
      SCM const proc = get_property (context (), "noteNameFunction");
      SCM separator = get_property (context (), "noteNameSeparator");
      if (i > 0)
        {
          // A separator that is unset or not a markup falls back to a single space.
          if (!Text_interface::is_markup (separator))
            separator = scm_from_utf8_string (" ");
          pieces = scm_cons (separator, pieces);
        }
      if (!scm_is_true (scm_procedure_p (proc)))
        {
          programming_error (
            "No translation function defined as noteNameFunction.");
          continue;
        }
      SCM name;
      std::string message;
      // The procedure gets the pitch and this context. The name is looked at only after the call
      // has succeeded, since it has no value before that.
      if (!vo_call_caught (proc, scm_list_2 (pitch, context ()->self_cell ()),
                           &name, &message))
        ev->warning (_f ("noteNameFunction failed: %s", message));
      else if (!Text_interface::is_markup (name))
        ev->warning (_ ("noteNameFunction did not return a markup"));
      else
        pieces = scm_cons (name, pieces);
    }
  // Covers a step without notes as well as one where nothing could be named. Past this point there
  // was at least one event, which front () below relies on.
  if (scm_is_null (pieces))
    return;

  Item *name = make_item ("NoteName", events_.front ()->self_cell ());
  SCM text;
  std::string message;
  // scm_reverse_x reuses the cells of the list, so pieces must not be read after this call.
  if (!vo_call_caught (Vora::make_concat_markup,
                       scm_list_1 (scm_reverse_x (pieces, SCM_EOL)), &text,
                       &message))
    {
      // The text still needs a value here, because it is set on the item below whether or not the
      // call succeeded.
      name->warning (_f ("make-concat-markup failed: %s", message));
      text = scm_from_utf8_string ("");
    }
  set_property (name, "text", text);
}

VO_ADD_TRANSLATOR (Note_name_engraver,
                   /* create */ "NoteName ",
                   /* doc */ "Print pitches as words.",
                   /* read */
                   "noteNameFunction noteNameSeparator printAccidentalNames "
                   "printNotesLanguage printOctaveNames ",
                   /* write */ "");
