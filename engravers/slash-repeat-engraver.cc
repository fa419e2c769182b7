/*
 * Turns a repeat-slash event into one item, caused by that event: the listener stores it and
 * process_music picks the kind of slash and uses the event up.
 */
#include "engraver.hh"
#include "item.hh"
#include "stream-event.hh"

// Draws beat repeats.
class Slash_repeat_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Slash_repeat_engraver);

public:
  void listen_repeat_slash (Stream_event *ev);
  void process_music ();

private:
  Stream_event *slash_event_ = nullptr;
};

Slash_repeat_engraver::Slash_repeat_engraver (Context *c) : Engraver (c) {}

void
Slash_repeat_engraver::boot ()
{
  VO_ADD_LISTENER (Slash_repeat_engraver, repeat_slash);
}

void
Slash_repeat_engraver::listen_repeat_slash (Stream_event *ev)
{
  // A second event before process_music replaces the first.
  slash_event_ = ev;
}

void
Slash_repeat_engraver::process_music ()
{
  if (!slash_event_)
    return;
  SCM const count = get_property (slash_event_, "slash-count");
  // Only an integer count of exactly 0 gives the double slash. A count of 1 or 2, an unset one or
  // one of another type gives RepeatSlash.
  if (is_scm<int> (count) && from_scm<int> (count) == 0)
    make_item ("DoubleRepeatSlash", slash_event_->self_cell ());
  else
    make_item ("RepeatSlash", slash_event_->self_cell ());
  // Cleared so that one event makes one item.
  slash_event_ = nullptr;
}

VO_ADD_TRANSLATOR (Slash_repeat_engraver,
                   /* create */ "DoubleRepeatSlash RepeatSlash ",
                   /* desc */ "Make beat repeats.",
                   /* read */ "",
                   /* write */ "");
