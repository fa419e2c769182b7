/*
 * Turns start and stop ligature events into a bracket spanner that gathers the note columns and
 * rests announced while it is open. Events are stored as they are heard, process_music closes and
 * opens the spanner from them, and the acknowledgers feed columns into whatever is open. The
 * stored events last one step, while the open spanner lives on across steps until a stop arrives.
 */
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "ligature-engraver.hh"
#include "spanner.hh"
#include "stream-event.hh"
#include "tuplet-bracket.hh"

// A ligature shown as a bracket over ordinary notes.
class Ligature_bracket_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Ligature_bracket_engraver);

public:
  void listen_ligature (Stream_event *ev);
  void acknowledge_note_column (Grob_info info);
  void acknowledge_rest (Grob_info info);
  void process_music ();
  void stop_translation_timestep ();

private:
  void add_column (Grob_info info);

  // Slot 0 holds the start and slot 1 the stop, so one of each can be kept in the same step.
  Stream_event *bracket_events_[2] = {nullptr, nullptr};
  Spanner *open_bracket_ = nullptr;
};

Ligature_bracket_engraver::Ligature_bracket_engraver (Context *c)
  : Engraver (c)
{
}

void
Ligature_bracket_engraver::boot ()
{
  VO_ADD_LISTENER (Ligature_bracket_engraver, ligature);
  VO_ADD_ACKNOWLEDGER (Ligature_bracket_engraver, note_column);
  VO_ADD_ACKNOWLEDGER (Ligature_bracket_engraver, rest);
}

void
Ligature_bracket_engraver::listen_ligature (Stream_event *ev)
{
  Stream_event *&held = bracket_events_[is_ligature_stop (ev) ? 1 : 0];
  if (!held)
    held = ev;
  else
    warn_reassign_event_ptr (*held, ev);
}

void
Ligature_bracket_engraver::process_music ()
{
  Stream_event *const start = bracket_events_[0];
  // The stop is handled before the start, so one ligature can end and the next begin in the same
  // step. Closing just forgets the pointer, after which add_column can no longer reach the old
  // bracket.
  if (Stream_event *stop = bracket_events_[1])
    {
      if (!open_bracket_)
        {
          stop->warning (_ ("cannot find start of ligature"));
          return;
        }
      open_bracket_ = nullptr;
      if (!start)
        return;
    }
  else if (!start)
    return;
  else if (open_bracket_)
    {
      start->warning (_ ("already have a ligature"));
      return;
    }
  open_bracket_ = make_spanner ("LigatureBracket", start->self_cell ());
}

void
Ligature_bracket_engraver::add_column (Grob_info info)
{
  if (!open_bracket_)
    return;
  if (Item *col = to_item (info.grob ()))
    {
      Tuplet_bracket::add_column (open_bracket_, col);
      // process_music sets no bound on the new spanner; its ends are left to this call.
      add_bound_item (open_bracket_, col);
    }
}

void
Ligature_bracket_engraver::acknowledge_note_column (Grob_info info)
{
  add_column (info);
}

void
Ligature_bracket_engraver::acknowledge_rest (Grob_info info)
{
  add_column (info);
}

void
Ligature_bracket_engraver::stop_translation_timestep ()
{
  bracket_events_[0] = bracket_events_[1] = nullptr;
}

VO_ADD_TRANSLATOR (Ligature_bracket_engraver,
                   /* create */ "LigatureBracket ",
                   /* doc */
                   "Handle @code{Ligature_events} by engraving @code{Ligature}"
                   " brackets.",
                   /* read */ "",
                   /* write */ "");
