/*
 * Makes a Dots item for an acknowledged head whose causing event has a dotted duration, and links
 * the two so that the dots follow the head vertically.
 */
#include "duration.hh"
#include "engraver.hh"
#include "item.hh"
#include "rhythmic-head.hh"
#include "stream-event.hh"

// Gives a head of a dotted duration its dots.
class Dots_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Dots_engraver);

public:
  void acknowledge_rhythmic_head (Grob_info info);
};

Dots_engraver::Dots_engraver (Context *c) : Engraver (c) {}

void
Dots_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Dots_engraver, rhythmic_head);
}

void
Dots_engraver::acknowledge_rhythmic_head (Grob_info gi)
{
  Stream_event *cause = gi.event_cause ();
  if (!cause)
    return;
  Grob *note = gi.grob ();
  // A head that already has its dots keeps them and gets no second item.
  if (unsmob<Grob> (get_object (note, "dot")))
    return;
  Duration const *dur = unsmob<Duration> (get_property (cause, "duration"));
  // One item stands for the whole group: a dot count of 1 or 2 makes a single Dots, a count of 0
  // none.
  if (dur && dur->dot_count ())
    {
      Item *d = make_item ("Dots", note->self_cell ());
      Rhythmic_head::set_dots (note, d);
      d->set_parent (note, Y);
    }
}

VO_ADD_TRANSLATOR (Dots_engraver,
                   /* create */ "Dots ",
                   /* doc */ "Create @ref{Dots} objects for"
                   " @ref{rhythmic-head-interface}s.",
                   /* read */ "",
                   /* write */ "");
