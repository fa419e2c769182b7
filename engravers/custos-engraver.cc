#include "context.hh"
#include "engraver.hh"
#include "item.hh"
#include "pitch.hh"
#include "stream-event.hh"
#include "vora-guile.hh"

#include <utility>
#include <vector>

// A custos at every bar line for each note that begins there; the grob
// definition decides which of them stay (those that end a line).
class Custos_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Custos_engraver);

public:
  void acknowledge_bar (Grob_info info);
  void acknowledge_note_head (Grob_info info);
  void start_translation_timestep ();
  void process_acknowledged ();
  void stop_translation_timestep ();
  void finalize () override;

private:
  Item *create_custos (Grob *head);

  bool bar_seen_ = false;
  // The pitches of the step's notes, with their heads.
  std::vector<std::pair<Pitch, Grob *>> step_pitches_;
  // Grobs the score keeps; only pointed to.
  std::vector<Item *> step_custodes_;
};

Custos_engraver::Custos_engraver (Context *c) : Engraver (c) {}

void
Custos_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Custos_engraver, bar);
  VO_ADD_ACKNOWLEDGER (Custos_engraver, note_head);
}

void
Custos_engraver::start_translation_timestep ()
{
  step_custodes_.clear ();
}

void
Custos_engraver::acknowledge_bar (Grob_info)
{
  bar_seen_ = true;
}

void
Custos_engraver::acknowledge_note_head (Grob_info info)
{
  Stream_event *ev = info.event_cause ();
  if (!ev || !in_event_class (ev, "note-event"))
    return;
  // A note without a pitch (a drum note) has nothing to show.
  if (Pitch const *p = unsmob<Pitch> (get_property (ev, "pitch")))
    step_pitches_.emplace_back (*p, info.grob ());
}

// The head is the cause: the custos's messages go to its note, and only
// tweaks that name Custos reach it.
Item *
Custos_engraver::create_custos (Grob *head)
{
  Item *c = make_item ("Custos", head->self_cell ());
  step_custodes_.push_back (c);
  return c;
}

void
Custos_engraver::process_acknowledged ()
{
  if (scm_is_string (get_property (context (), "whichBar")))
    bar_seen_ = true;
  if (!bar_seen_)
    return;
  SCM const mc = get_property (context (), "middleCPosition");
  int const middle_c = is_scm<int> (mc) ? from_scm<int> (mc) : 0;
  for (vsize i = step_pitches_.size (); i--;)
    {
      int const pos = step_pitches_[i].first.steps () + middle_c;
      Item *c = create_custos (step_pitches_[i].second);
      set_property (c, "staff-position", scm_from_int (pos));
    }
  step_pitches_.clear ();
}

void
Custos_engraver::stop_translation_timestep ()
{
  step_pitches_.clear ();
  bar_seen_ = false;
}

void
Custos_engraver::finalize ()
{
  // The end of the music shows no custos.
  for (vsize i = step_custodes_.size (); i--;)
    step_custodes_[i]->suicide ();
  step_custodes_.clear ();
}

VO_ADD_TRANSLATOR (Custos_engraver,
                   /* create */ "Custos ",
                   /* doc */ "Engrave custodes.",
                   /* read */ "",
                   /* write */ "");
