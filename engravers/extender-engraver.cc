/*
 * Follows a lyric extender from the event that asks for it to the note head where it ends. An
 * event becomes extender_ in process_music, takes the syllable of its step as left bound, and
 * moves to pending_extender_ when the step ends. While pending it gathers the current note head at
 * the end of a step, until a new syllable, a completizing event, a step without a head or finalize
 * closes it at the last head gathered.
 */
#include "context.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "lyric-engraver.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "stream-event.hh"
#include "warn.hh"

// Ends EXTENDER at the last head it collected, unless it has an end.
void
completize_extender (Spanner *extender)
{
  if (extender->get_bound (RIGHT))
    return;
  // With no heads the right bound stays unset, which callers test afterwards to decide on a
  // warning.
  std::vector<Item *> const heads = extract_item_array (extender, "heads");
  if (!heads.empty ())
    extender->set_bound (RIGHT, heads.back ());
}

// Draws the line after a syllable held over several notes.
class Extender_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Extender_engraver);

public:
  void listen_extender (Stream_event *ev);
  void listen_completize_extender (Stream_event *ev);
  void acknowledge_lyric_syllable (Grob_info info);
  void process_music ();
  void stop_translation_timestep ();
  void finalize () override;

private:
  Stream_event *event_ = nullptr;
  Spanner *extender_ = nullptr;
  Spanner *pending_extender_ = nullptr;
};

Extender_engraver::Extender_engraver (Context *c) : Engraver (c) {}

void
Extender_engraver::boot ()
{
  VO_ADD_LISTENER (Extender_engraver, extender);
  VO_ADD_LISTENER (Extender_engraver, completize_extender);
  VO_ADD_ACKNOWLEDGER (Extender_engraver, lyric_syllable);
}

void
Extender_engraver::listen_extender (Stream_event *ev)
{
  // The first extender event of a step wins; a later one only causes a warning.
  if (!event_)
    event_ = ev;
  else
    warn_reassign_event_ptr (*event_, ev);
}

void
Extender_engraver::listen_completize_extender (Stream_event *)
{
  if (pending_extender_)
    {
      completize_extender (pending_extender_);
      pending_extender_ = nullptr;
    }
}

void
Extender_engraver::process_music ()
{
  if (event_)
    extender_ = make_spanner ("LyricExtender", event_->self_cell ());
}

void
Extender_engraver::acknowledge_lyric_syllable (Grob_info info)
{
  Item *syllable = to_item (info.grob ());
  if (!syllable)
    return;
  if (extender_)
    extender_->set_bound (LEFT, syllable);
  if (pending_extender_)
    {
      set_object (pending_extender_, "next", syllable->self_cell ());
      // Heads are added at the end of a step, so the head sung with this new syllable is not in
      // the list yet. With heads 1, 2 and 3 gathered and the syllable arriving on note 4, the line
      // ends at head 3.
      completize_extender (pending_extender_);
      pending_extender_ = nullptr;
    }
}

void
Extender_engraver::stop_translation_timestep ()
{
  if (extender_ || pending_extender_)
    {
      Context *voice = get_voice_to_lyrics (context ());
      // Without an associated voice there is no head either, and the step is treated like a rest.
      Grob *head = voice ? get_current_note_head (voice) : nullptr;
      if (head)
        {
          if (extender_)
            Pointer_group_interface::add_grob (extender_,
                                               vo_symbol2scm ("heads"), head);
          // A pending extender gains a head here, or is closed in the branch below when there is
          // none, unless extendersOverRests is exactly true. In that case it waits for a later
          // head.
          if (pending_extender_)
            Pointer_group_interface::add_grob (pending_extender_,
                                               vo_symbol2scm ("heads"), head);
        }
      else if (pending_extender_
               && !scm_is_eq (get_property (context (), "extendersOverRests"),
                              SCM_BOOL_T))
        {
          // Dropped here for good: one without a head never gets an end.
          completize_extender (pending_extender_);
          if (!pending_extender_->get_bound (RIGHT))
            pending_extender_->warning (_ ("unterminated extender"));
          pending_extender_ = nullptr;
        }
      if (extender_)
        {
          // This follows the test for a missing head, so a new extender survives its own first
          // step even without one. It is first judged in the next step.
          pending_extender_ = extender_;
          extender_ = nullptr;
        }
    }
  // Otherwise process_music would make another extender from the same event in the next step.
  event_ = nullptr;
}

void
Extender_engraver::finalize ()
{
  // The loop runs over the addresses of the fields so that it can also reset them.
  for (Spanner **field : {&extender_, &pending_extender_})
    if (Spanner *e = *field)
      {
        completize_extender (e);
        if (!e->get_bound (RIGHT))
          e->warning (_ ("unterminated extender"));
        *field = nullptr;
      }
}

VO_ADD_TRANSLATOR (Extender_engraver,
                   /* create */ "LyricExtender ",
                   /* doc */ "Create lyric extenders.",
                   /* read */ "extendersOverRests ",
                   /* write */ "");
