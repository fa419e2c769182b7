/*
 * Gathers the notes and the first rest of one time step, and in process_music turns them into at
 * most one chord name. A rest takes precedence over notes. The text comes from noChordSymbol, from
 * the name's own text property, or from chordNameFunction through chord_text, and is stored in
 * lastChord for comparison with the next name. The stored events are forgotten when the step ends.
 */
#include "context.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "pitch.hh"
#include "stream-event.hh"
#include "text-interface.hh"
#include "warn.hh"

#include <vector>

// Names the chord of the notes that start together, or prints the
// no-chord symbol for a rest.
class Chord_name_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Chord_name_engraver);

public:
  void listen_note (Stream_event *ev) { notes_.push_back (ev); }
  void listen_rest (Stream_event *ev);
  void process_music ();
  void stop_translation_timestep ();

private:
  SCM chord_text (Item *name);

  // Only within the step: the events outlive it in the music.
  std::vector<Stream_event *> notes_;
  Stream_event *rest_ = nullptr;
};

Chord_name_engraver::Chord_name_engraver (Context *c) : Engraver (c) {}

void
Chord_name_engraver::boot ()
{
  VO_ADD_LISTENER (Chord_name_engraver, note);
  VO_ADD_LISTENER (Chord_name_engraver, rest);
}

void
Chord_name_engraver::listen_rest (Stream_event *ev)
{
  if (!rest_)
    rest_ = ev;
  else
    warn_reassign_event_ptr (*rest_, ev);
}

// The name of the step's notes, by chordNameFunction.
SCM
Chord_name_engraver::chord_text (Item *name)
{
  SCM pitches = SCM_EOL;
  SCM bass = SCM_EOL;
  SCM inversion = SCM_EOL;
  for (Stream_event *ev : notes_)
    {
      SCM const pitch = get_property (ev, "pitch");
      Pitch const *p = unsmob<Pitch> (pitch);
      if (!p)
        continue;
      // A bass note is passed separately and stays out of the pitch list, while an inversion goes
      // into both.
      if (scm_is_eq (get_property (ev, "bass"), SCM_BOOL_T))
        {
          bass = pitch;
          continue;
        }
      // Octavation tells how many octaves the note was moved; the list gets it moved back. With
      // octavation -1, a pitch in octave 0 is listed in octave 1, while inversion keeps the pitch
      // of the event.
      SCM const octavation = get_property (ev, "octavation");
      bool const moved = is_scm<int> (octavation);
      pitches = scm_cons (
        moved ? p->transposed (Pitch (-from_scm<int> (octavation), 0, 0))
                  .smobbed_copy ()
              : pitch,
        pitches);
      if (scm_is_eq (get_property (ev, "inversion"), SCM_BOOL_T))
        {
          if (!moved)
            programming_error ("inversion does not have original pitch");
          inversion = pitch;
        }
    }
  // The function gets the pitches in order of height, whatever order the notes arrived in. The
  // list was built here, so it may be sorted in place.
  pitches = scm_sort_list_x (pitches, Pitch::less_p_proc);

  SCM const proc = get_property (context (), "chordNameFunction");
  SCM text = scm_from_utf8_string ("");
  if (scm_is_true (scm_procedure_p (proc)))
    {
      SCM result;
      std::string message;
      // An error in the function becomes a warning and the text keeps its starting value; a result
      // that is no markup is dropped without a message.
      if (vo_call_caught (proc,
                          scm_list_4 (pitches, bass, inversion,
                                      context ()->self_cell ()),
                          &result, &message))
        {
          if (Text_interface::is_markup (result))
            text = result;
        }
      else
        name->warning (_f ("chordNameFunction failed: %s", message));
    }
  return text;
}

void
Chord_name_engraver::process_music ()
{
  Item *name = nullptr;
  SCM text;
  if (rest_)
    {
      text = get_property (context (), "noChordSymbol");
      // Without a usable symbol no name is made, and lastChord stays as it was.
      if (!Text_interface::is_markup (text))
        return;
      name = make_item ("ChordName", rest_->self_cell ());
      set_property (name, "text", text);
    }
  else if (!notes_.empty ())
    {
      name = make_item ("ChordName", notes_.front ()->self_cell ());
      text = get_property (name, "text");
      // A text already set on the grob wins over the function, which is then not called.
      if (!Text_interface::is_markup (text))
        {
          text = chord_text (name);
          set_property (name, "text", text);
        }
    }
  else
    return;

  // Compares by value, since equal names can be separate objects, and must run before lastChord is
  // overwritten below.
  if (scm_is_eq (get_property (context (), "chordChanges"), SCM_BOOL_T)
      && scm_is_true (scm_equal_p (text, get_property (context (), "lastChord"))))
    set_property (name, "begin-of-line-visible", SCM_BOOL_T);
  set_property (context (), "lastChord", text);
}

void
Chord_name_engraver::stop_translation_timestep ()
{
  notes_.clear ();
  rest_ = nullptr;
}

VO_ADD_TRANSLATOR (Chord_name_engraver,
                   /* create */ "ChordName ",
                   /* doc */
                   "Catch note and rest events and generate the appropriate "
                   "chordname.",
                   /* read */
                   "chordChanges chordNameExceptions chordNameFunction "
                   "chordNoteNamer chordRootNamer lastChord majorSevenSymbol "
                   "noChordSymbol ",
                   /* write */ "lastChord ");
