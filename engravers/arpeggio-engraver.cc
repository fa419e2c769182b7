/*
 * Turns an arpeggio event into one Arpeggio item and links it to the chord met in the same time
 * step. The listener stores the event, process_music makes the item from it, and the acknowledgers
 * then attach stems, note heads and note columns. Without an event arpeggio_ stays null and the
 * acknowledgers do nothing. Both pointers last for one step.
 */
#include "engraver.hh"
#include "item.hh"
#include "pointer-group-interface.hh"
#include "separation-item.hh"
#include "side-position-interface.hh"
#include "stream-event.hh"

// Makes the sign of a rolled chord and tells it the chord's stems.
class Arpeggio_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Arpeggio_engraver);

public:
  void listen_arpeggio (Stream_event *ev);
  void process_music ();
  void acknowledge_stem (Grob_info info);
  void acknowledge_rhythmic_head (Grob_info info);
  void acknowledge_note_column (Grob_info info);
  void stop_translation_timestep ();

private:
  // For one step: the event is protected by the listener.
  Item *arpeggio_ = nullptr;
  Stream_event *arpeggio_event_ = nullptr;
};

Arpeggio_engraver::Arpeggio_engraver (Context *c) : Engraver (c) {}

void
Arpeggio_engraver::boot ()
{
  VO_ADD_LISTENER (Arpeggio_engraver, arpeggio);
  VO_ADD_ACKNOWLEDGER (Arpeggio_engraver, stem);
  VO_ADD_ACKNOWLEDGER (Arpeggio_engraver, rhythmic_head);
  VO_ADD_ACKNOWLEDGER (Arpeggio_engraver, note_column);
}

void
Arpeggio_engraver::listen_arpeggio (Stream_event *ev)
{
  // The first event of a step is kept; a later one only goes into the warning.
  if (!arpeggio_event_)
    arpeggio_event_ = ev;
  else
    warn_reassign_event_ptr (*arpeggio_event_, ev);
}

void
Arpeggio_engraver::process_music ()
{
  if (arpeggio_event_)
    arpeggio_ = make_item ("Arpeggio", arpeggio_event_->self_cell ());
}

void
Arpeggio_engraver::acknowledge_stem (Grob_info info)
{
  if (!arpeggio_)
    return;
  // Only the first stem becomes the vertical parent; with three stems, all three still enter the
  // stems list.
  if (!arpeggio_->get_parent (Y))
    arpeggio_->set_parent (info.grob (), Y);
  Pointer_group_interface::add_grob (arpeggio_, vo_symbol2scm ("stems"),
                                     info.grob ());
}

void
Arpeggio_engraver::acknowledge_rhythmic_head (Grob_info info)
{
  if (arpeggio_)
    Side_position_interface::add_support (arpeggio_, info.grob ());
}

void
Arpeggio_engraver::acknowledge_note_column (Grob_info info)
{
  if (arpeggio_)
    Separation_item::add_conditional_item (info.grob (), arpeggio_);
}

void
Arpeggio_engraver::stop_translation_timestep ()
{
  arpeggio_ = nullptr;
  // If this stayed set, process_music would make another item at the next step.
  arpeggio_event_ = nullptr;
}

VO_ADD_TRANSLATOR (Arpeggio_engraver,
                   /* create */ "Arpeggio ",
                   /* doc */ "Generate an Arpeggio symbol.",
                   /* read */ "",
                   /* write */ "");
