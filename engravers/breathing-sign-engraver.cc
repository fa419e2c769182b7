#include "engraver.hh"
#include "item.hh"
#include "stream-event.hh"

// A breath mark, or a chant division, for a breathing request.
class Breathing_sign_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Breathing_sign_engraver);

public:
  void listen_breathing (Stream_event *ev);
  void process_music ();
  void stop_translation_timestep ();

private:
  // For one step only: the event lives through the group's protection.
  Stream_event *breathing_event_ = nullptr;
  Item *breathing_sign_ = nullptr;
};

Breathing_sign_engraver::Breathing_sign_engraver (Context *c) : Engraver (c)
{
}

void
Breathing_sign_engraver::boot ()
{
  VO_ADD_LISTENER (Breathing_sign_engraver, breathing);
}

void
Breathing_sign_engraver::listen_breathing (Stream_event *ev)
{
  if (!breathing_event_)
    breathing_event_ = ev;
  else
    warn_reassign_event_ptr (*breathing_event_, ev);
}

void
Breathing_sign_engraver::process_music ()
{
  if (breathing_event_)
    breathing_sign_ = make_item ("BreathingSign", breathing_event_->self_cell ());
}

void
Breathing_sign_engraver::stop_translation_timestep ()
{
  breathing_event_ = nullptr;
  breathing_sign_ = nullptr;
}

VO_ADD_TRANSLATOR (Breathing_sign_engraver,
                   /* create */ "BreathingSign ",
                   /* doc */ "Create a breathing sign.",
                   /* read */ "",
                   /* write */ "");
