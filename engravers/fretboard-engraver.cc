/*
 * Makes one FretBoard item for a step that has notes and passes it, with the notes and their
 * details, to the procedure in noteToFretFunction. The listeners fill events_, process_music reads
 * it, and stop_translation_timestep empties it. The placements alone are kept from step to step,
 * to tell a repeated chord from a new one.
 */
#include "context.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "stream-event.hh"
#include "tab-step-events.hh"
#include "warn.hh"

// One fret diagram for the notes of a step: noteToFretFunction sets its
// dot-placement-list; with chordChanges a diagram equal to the one
// before is shown only at a line start.
class Fretboard_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Fretboard_engraver);

public:
  void derived_mark () const override;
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
  Item *fret_board_ = nullptr;
  Tab_step_events events_;
  // The placements of the last diagram, across steps.
  SCM last_placements_ = SCM_BOOL_F;
};

Fretboard_engraver::Fretboard_engraver (Context *c) : Engraver (c) {}

void
Fretboard_engraver::boot ()
{
  VO_ADD_LISTENER (Fretboard_engraver, note);
  VO_ADD_LISTENER (Fretboard_engraver, string_number);
  VO_ADD_LISTENER (Fretboard_engraver, fingering);
}

void
Fretboard_engraver::derived_mark () const
{
  // The list is held in a C++ member across steps, so it has to be reported to the collector here
  // to stay alive.
  scm_gc_mark (last_placements_);
}

void
Fretboard_engraver::process_music ()
{
  // String numbers or fingerings without a note make no diagram. last_placements_ stays as it is,
  // so a chord repeated after a rest still counts as unchanged.
  if (events_.notes.empty ())
    return;
  SCM const details = events_.details ();
  fret_board_ = make_item ("FretBoard", events_.notes.front ()->self_cell ());
  SCM const notes = events_.note_list ();

  SCM const proc = get_property (context (), "noteToFretFunction");
  if (vo_is_procedure (proc))
    {
      // The procedure works by changing the item it is given; its result is not used. A Scheme
      // error becomes a warning at the first note, and the item stays with whatever placements it
      // has by then.
      SCM result;
      std::string message;
      if (!vo_call_caught (proc,
                           scm_list_4 (context ()->self_cell (), notes,
                                       details, fret_board_->self_cell ()),
                           &result, &message))
        events_.notes.front ()->warning (
          _f ("noteToFretFunction failed: %s", message));
    }
  // Compares by content, not identity. For diagrams A, A, B the second is marked and the first and
  // third are not.
  SCM const changes = get_property (context (), "chordChanges");
  SCM const placements = get_property (fret_board_, "dot-placement-list");
  if (scm_is_eq (changes, SCM_BOOL_T)
      && scm_is_true (scm_equal_p (last_placements_, placements)))
    set_property (fret_board_, "begin-of-line-visible", SCM_BOOL_T);
  // Stored even while chordChanges is off, so that switching it on later compares with the diagram
  // just before.
  last_placements_ = placements;
}

void
Fretboard_engraver::stop_translation_timestep ()
{
  fret_board_ = nullptr;
  events_.clear ();
}

VO_ADD_TRANSLATOR (Fretboard_engraver,
                   /* create */ "FretBoard ",
                   /* doc */
                   "Generate fret diagram from one or more events of type"
                   " @code{NoteEvent}.",
                   /* read */
                   "chordChanges defaultStrings highStringOne "
                   "maximumFretStretch minimumFret noteToFretFunction "
                   "predefinedDiagramTable stringTunings tablatureFormat ",
                   /* write */ "");
