/*
 * Creates a syllable for a lyric event during process_music and attaches it to a note's column at
 * the end of the step. The previous syllable is remembered, because a melisma may show itself only
 * in later steps and then changes the alignment of text already made. Two free functions do the
 * lookup: one finds the voice the lyrics follow, the other the head in that voice which starts
 * now.
 */
#include "lyric-engraver.hh"

#include "context.hh"
#include "engraver.hh"
#include "item.hh"
#include "moment.hh"
#include "stream-event.hh"
#include "warn.hh"

// Makes a syllable of each lyric event and hangs it on the note it is
// sung on.
class Lyric_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Lyric_engraver);

public:
  void listen_lyric (Stream_event *ev);
  void process_music ();
  void stop_translation_timestep ();

private:
  void align_for_melisma (Grob *text);

  Stream_event *event_ = nullptr;
  Item *text_ = nullptr;
  Item *last_text_ = nullptr;
};

Lyric_engraver::Lyric_engraver (Context *c) : Engraver (c) {}

void
Lyric_engraver::boot ()
{
  VO_ADD_LISTENER (Lyric_engraver, lyric);
}

void
Lyric_engraver::listen_lyric (Stream_event *ev)
{
  if (!event_)
    event_ = ev;
  else
    warn_reassign_event_ptr (*event_, ev);
}

void
Lyric_engraver::align_for_melisma (Grob *text)
{
  set_property (text, "self-alignment-X",
                get_property (context (), "lyricMelismaAlignment"));
}

void
Lyric_engraver::process_music ()
{
  if (event_)
    {
      SCM const text = get_property (event_, "text");
      // A text of one space makes no syllable; it only gives the previous one the melisma
      // alignment.
      if (scm_is_true (scm_equal_p (text, scm_from_utf8_string (" "))))
        {
          if (last_text_)
            align_for_melisma (last_text_);
        }
      else
        text_ = make_item ("LyricText", event_->self_cell ());
    }

  Context *voice = get_voice_to_lyrics (context ());
  // This runs in steps without a lyric event too, so a melisma noticed after the syllable was made
  // still reaches it.
  if (last_text_ && voice
      && scm_is_eq (get_property (voice, "melismaBusy"), SCM_BOOL_T)
      && !scm_is_eq (get_property (context (), "ignoreMelismata"), SCM_BOOL_T))
    align_for_melisma (last_text_);
}

void
Lyric_engraver::stop_translation_timestep ()
{
  if (text_)
    {
      // Looked up at the end of the step, when the heads made in this step can be found among the
      // voice's busy grobs.
      if (Context *voice = get_voice_to_lyrics (context ()))
        if (Grob *head = get_current_note_head (voice))
          {
            if (Grob *column = head->get_parent (X))
              text_->set_parent (column, X);
            if (melisma_busy (voice)
                && !scm_is_eq (get_property (context (), "ignoreMelismata"),
                               SCM_BOOL_T))
              align_for_melisma (text_);
          }
      last_text_ = text_;
      text_ = nullptr;
    }
  event_ = nullptr;
}

Context *
get_voice_to_lyrics (Context *lyrics)
{
  bool const search
    = scm_is_eq (get_property (lyrics, "searchForVoice"), SCM_BOOL_T);

  Context *assoc
    = unsmob<Context> (get_property (lyrics, "associatedVoiceContext"));
  // A removable context is passed over, and the search goes on by name.
  if (assoc && !assoc->is_removable ())
    return assoc;

  std::string name = lyrics->id_string ();
  SCM const voice = get_property (lyrics, "associatedVoice");
  if (scm_is_string (voice))
    name = vo_scm2string (voice);
  else
    {
      // Falling back on the lyrics context's own id needs searchForVoice; an explicit
      // associatedVoice does not.
      if (name.empty () || !search)
        return nullptr;
      // Only the last hyphen counts: "alto-1" gives "alto" and "high-alto-2" gives "high-alto". An
      // id without a hyphen is used whole.
      std::string::size_type const hyphen = name.rfind ('-');
      if (hyphen != std::string::npos)
        name = name.substr (0, hyphen);
    }

  SCM const type = get_property (lyrics, "associatedVoiceType");
  if (!scm_is_symbol (type))
    return nullptr;
  if (Context *c = lyrics->find_context (CENTER, type, name))
    return c;
  return lyrics->find_context (CENTER, type, "");
}

Grob *
get_current_note_head (Context *voice)
{
  Moment const now = voice->now_mom ();
  SCM const busy = get_property (voice, "busyGrobs");
  if (!scm_is_pair (busy))
    return nullptr;
  SCM const head_iface = vo_symbol2scm ("note-head-interface");
  for (SCM s = busy; scm_is_pair (s); s = SCM_CDR (s))
    {
      SCM const entry = SCM_CAR (s);
      Grob *g = scm_is_pair (entry) ? unsmob<Grob> (SCM_CDR (entry)) : nullptr;
      Moment const *end
        = scm_is_pair (entry) ? unsmob<Moment> (SCM_CAR (entry)) : nullptr;
      // A malformed entry is reported and skipped, so the rest of the list is still searched.
      if (!g || !end)
        {
          programming_error ("busyGrobs invalid");
          continue;
        }
      Moment const len = g->event_cause ()
                           ? get_event_length (g->event_cause (), now)
                           : Moment ();
      // A head starts now if its end lies exactly its own length ahead. At 1/4, a half note ending
      // at 3/4 matches; one begun at 0 ends at 1/2 and does not.
      if (*end == now + len && to_item (g)
          && g->internal_has_interface (head_iface))
        return g;
    }
  return nullptr;
}

VO_ADD_TRANSLATOR (Lyric_engraver,
                   /* create */ "LyricText ",
                   /* doc */ "Engrave text for lyrics.",
                   /* read */ "ignoreMelismata lyricMelismaAlignment "
                               "searchForVoice ",
                   /* write */ "");
