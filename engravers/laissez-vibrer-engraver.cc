/*
 * Hangs a semi-tie on each note head that asks for one, either through an event heard for the
 * whole step or through an articulation on the head's own note. Listening comes first, then each
 * announced head is matched against the stored event, and the end of the step clears both the
 * event and the shared column. The virtual hooks choose the event class and the grob names, so a
 * subclass can reuse the whole flow.
 */
#include "laissez-vibrer-engraver.hh"

#include "directional-element-interface.hh"
#include "item.hh"
#include "pointer-group-interface.hh"
#include "stream-event.hh"

Laissez_vibrer_engraver::Laissez_vibrer_engraver (Context *c) : Engraver (c) {}

void
Laissez_vibrer_engraver::boot ()
{
  VO_ADD_LISTENER (Laissez_vibrer_engraver, laissez_vibrer);
  VO_ADD_ACKNOWLEDGER (Laissez_vibrer_engraver, note_head);
}

bool
Laissez_vibrer_engraver::is_my_event_class (Stream_event *ev)
{
  return in_event_class (ev, "laissez-vibrer-event");
}

Item *
Laissez_vibrer_engraver::make_my_tie (SCM cause)
{
  return make_item ("LaissezVibrerTie", cause);
}

Item *
Laissez_vibrer_engraver::make_my_column (SCM cause)
{
  return make_item ("LaissezVibrerTieColumn", cause);
}

void
Laissez_vibrer_engraver::listen_laissez_vibrer (Stream_event *ev)
{
  if (semi_tie_event_)
    warn_reassign_event_ptr (*semi_tie_event_, ev);
  else
    semi_tie_event_ = ev;
}

void
Laissez_vibrer_engraver::acknowledge_note_head (Grob_info inf)
{
  // An event heard in this step applies to every head; only without one are the note's own
  // articulations searched, and the first match is taken.
  Stream_event *request = semi_tie_event_;
  if (!request)
    {
      Stream_event *cause = inf.event_cause ();
      if (!cause || !in_event_class (cause, "note-event"))
        return;
      for (SCM s = get_property (cause, "articulations"); scm_is_pair (s);
           s = scm_cdr (s))
        {
          Stream_event *ev = unsmob<Stream_event> (scm_car (s));
          if (ev && is_my_event_class (ev))
            {
              request = ev;
              break;
            }
        }
      if (!request)
        return;
    }

  Item *tie = make_my_tie (request->self_cell ());
  // The first tie of the step creates the column and serves as its cause; later ones join it.
  if (!semi_tie_column_)
    semi_tie_column_ = make_my_column (tie->self_cell ());

  set_object (tie, "note-head", inf.grob ()->self_cell ());
  Pointer_group_interface::add_grob (semi_tie_column_, vo_symbol2scm ("ties"),
                                     tie);
  // Only the integers -1, 0 and 1 are accepted; another value leaves the tie's direction
  // untouched.
  SCM const d = get_property (request, "direction");
  if (scm_is_exact_integer (d) && scm_is_signed_integer (d, -1, 1))
    set_grob_direction (tie, Direction (scm_to_int (d)));
  tie->set_parent (semi_tie_column_, Y);
}

void
Laissez_vibrer_engraver::stop_translation_timestep ()
{
  semi_tie_event_ = nullptr;
  semi_tie_column_ = nullptr;
}

VO_ADD_TRANSLATOR (Laissez_vibrer_engraver,
                   /* create */ "LaissezVibrerTie LaissezVibrerTieColumn ",
                   /* doc */ "Create laissez vibrer items.",
                   /* read */ "",
                   /* write */ "");
