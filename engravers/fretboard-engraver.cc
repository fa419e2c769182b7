#include "context.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "stream-event.hh"
#include "warn.hh"

#include <vector>

// One fret diagram for the notes of a step: noteToFretFunction sets its
// dot-placement-list; with chordChanges a diagram equal to the one
// before is shown only at a line start.
class Fretboard_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Fretboard_engraver);

public:
  void derived_mark () const override;
  void listen_note (Stream_event *ev) { notes_.push_back (ev); }
  void listen_string_number (Stream_event *ev)
  {
    string_numbers_.push_back (ev);
  }
  void listen_fingering (Stream_event *ev) { fingerings_.push_back (ev); }
  void process_music ();
  void stop_translation_timestep ();

private:
  Item *fret_board_ = nullptr;
  // Only within the step: the events outlive it in the music.
  std::vector<Stream_event *> notes_;
  std::vector<Stream_event *> string_numbers_;
  std::vector<Stream_event *> fingerings_;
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
  scm_gc_mark (last_placements_);
}

void
Fretboard_engraver::process_music ()
{
  if (notes_.empty ())
    return;
  SCM const details = scm_list_2 (
    articulation_list (notes_, string_numbers_, "string-number-event"),
    articulation_list (notes_, fingerings_, "fingering-event"));
  fret_board_ = make_item ("FretBoard", notes_.front ()->self_cell ());
  SCM notes = SCM_EOL;
  for (size_t i = notes_.size (); i-- > 0;)
    notes = scm_cons (notes_[i]->self_cell (), notes);

  SCM const proc = get_property (context (), "noteToFretFunction");
  if (vo_is_procedure (proc))
    {
      SCM result;
      std::string message;
      if (!vo_call_caught (proc,
                           scm_list_4 (context ()->self_cell (), notes,
                                       details, fret_board_->self_cell ()),
                           &result, &message))
        notes_.front ()->warning (
          _f ("noteToFretFunction failed: %s", message));
    }
  SCM const changes = get_property (context (), "chordChanges");
  SCM const placements = get_property (fret_board_, "dot-placement-list");
  if (scm_is_eq (changes, SCM_BOOL_T)
      && scm_is_true (scm_equal_p (last_placements_, placements)))
    set_property (fret_board_, "begin-of-line-visible", SCM_BOOL_T);
  last_placements_ = placements;
}

void
Fretboard_engraver::stop_translation_timestep ()
{
  fret_board_ = nullptr;
  notes_.clear ();
  string_numbers_.clear ();
  fingerings_.clear ();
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
