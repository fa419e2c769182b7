/*
 * Reuses the laissez-vibrer engraver for repeat ties: events go to the inherited listener, and the
 * overridden hooks supply the event class and the grobs, so no state is kept here.
 */
#include "laissez-vibrer-engraver.hh"

#include "item.hh"
#include "stream-event.hh"

// Gives each requested note head a tie that comes from the air.
class Repeat_tie_engraver : public Laissez_vibrer_engraver
{
  VO_TRANSLATOR_DECLARATIONS (Repeat_tie_engraver);

public:
  void listen_repeat_tie (Stream_event *ev) { listen_laissez_vibrer (ev); }

protected:
  // Must name the class of the events that listen_repeat_tie takes in, as the base class knows
  // only its own.
  bool is_my_event_class (Stream_event *ev) override
  {
    return in_event_class (ev, "repeat-tie-event");
  }
  Item *make_my_tie (SCM cause) override { return make_item ("RepeatTie", cause); }
  Item *make_my_column (SCM cause) override
  {
    return make_item ("RepeatTieColumn", cause);
  }
};

Repeat_tie_engraver::Repeat_tie_engraver (Context *c)
  : Laissez_vibrer_engraver (c)
{
}

void
Repeat_tie_engraver::boot ()
{
  VO_ADD_LISTENER (Repeat_tie_engraver, repeat_tie);
  // The handler for note heads is inherited, but it still has to be registered for this class.
  VO_ADD_ACKNOWLEDGER (Repeat_tie_engraver, note_head);
}

VO_ADD_TRANSLATOR (Repeat_tie_engraver,
                   /* create */ "RepeatTie RepeatTieColumn ",
                   /* doc */ "Create repeat ties.",
                   /* read */ "",
                   /* write */ "");
