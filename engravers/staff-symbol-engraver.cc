/*
 * Runs the staff lines of a context from start to stop and sizes them for tablature. Staff-span
 * events are stored by direction, and process_music acts on them: a stop moves current_staff_ to
 * ended_staff_ and announces its end, a start makes a new spanner. Grobs acknowledged in between
 * are pointed at one of the two, and the end of the step clears the ended staff and the events.
 * The tablature engraver works apart from this, setting the line count on staff symbols it hears
 * of.
 */
#include "staff-symbol-engraver.hh"

#include "command-column-bound.hh"
#include "context.hh"
#include "spanner.hh"
#include "stream-event.hh"
#include "warn.hh"

Staff_symbol_engraver::Staff_symbol_engraver (Context *c) : Engraver (c) {}

void
Staff_symbol_engraver::boot ()
{
  VO_ADD_LISTENER (Staff_symbol_engraver, staff_span);
  VO_ADD_ACKNOWLEDGER (Staff_symbol_engraver, grob);
}

void
Staff_symbol_engraver::listen_staff_span (Stream_event *ev)
{
  SCM const dir = get_property (ev, "span-direction");
  // Zero is refused as well, since the array has a slot for each of the two directions but none
  // for the centre.
  if (!is_scm<Direction> (dir) || !from_scm<Direction> (dir))
    {
      ev->programming_error ("staff-span event has no direction");
      return;
    }
  Stream_event *&slot = pending_span_events_[from_scm<Direction> (dir)];
  // The first event of a direction in a step keeps its slot; a second one only goes to the
  // warning.
  if (slot)
    warn_reassign_event_ptr (*slot, ev);
  else
    slot = ev;
}

void
Staff_symbol_engraver::process_music ()
{
  // The stop comes before the start, so a step with both events replaces the staff: start_spanner
  // does nothing while current_staff_ is set.
  if (pending_span_events_[STOP])
    {
      ended_staff_ = current_staff_;
      current_staff_ = nullptr;
      first_start_pending_ = false;
      // Announced now, the end is heard in the step that stops the staff
      // (the staves found drop it there); its grobs still point at it.
      announce_ended ();
    }
  // first_start_pending_ is true at first, so a staff begins without any event. A stop event in
  // that first step suppresses this.
  if (pending_span_events_[START]
      || (first_start_pending_ && !pending_span_events_[STOP]))
    start_spanner ();
}

void
Staff_symbol_engraver::start_spanner ()
{
  if (current_staff_)
    return;
  current_staff_ = make_spanner ("StaffSymbol", SCM_EOL);
  if (current_staff_)
    bound_at_command_column (this, current_staff_, LEFT, &reported_no_column_);
}

void
Staff_symbol_engraver::announce_ended ()
{
  // Both process_music and stop_spanner come here, and the flag keeps the end from being announced
  // twice.
  if (!ended_staff_ || end_announced_)
    return;
  if (!ended_staff_->get_bound (RIGHT))
    bound_at_command_column (this, ended_staff_, RIGHT, &reported_no_column_);
  Stream_event *stop = pending_span_events_[STOP];
  announce_end_grob (ended_staff_, stop ? stop->self_cell () : SCM_EOL);
  end_announced_ = true;
}

void
Staff_symbol_engraver::stop_spanner ()
{
  announce_ended ();
  ended_staff_ = nullptr;
  end_announced_ = false;
}

void
Staff_symbol_engraver::acknowledge_grob (Grob_info info)
{
  // When one staff ends and another starts in the same step, grobs get the new one. After a stop
  // alone they still get the ended staff, until the step is over.
  if (Spanner *s = current_staff_ ? current_staff_ : ended_staff_)
    set_object (info.grob (), "staff-symbol", s->self_cell ());
}

void
Staff_symbol_engraver::stop_translation_timestep ()
{
  // The automatic start is used up only once a staff exists; if no spanner could be made, the next
  // step tries again.
  if (current_staff_ && (pending_span_events_[START] || first_start_pending_))
    first_start_pending_ = false;
  stop_spanner ();
  pending_span_events_ = Drul_array<Stream_event *> (nullptr, nullptr);
}

void
Staff_symbol_engraver::finalize ()
{
  // A staff still running at the end goes through the same path as a stopped one, so it too gets a
  // right bound and an end announcement.
  if (current_staff_)
    ended_staff_ = current_staff_;
  current_staff_ = nullptr;
  stop_spanner ();
}

void
Staff_symbol_engraver::disconnect_from_context (Context *c)
{
  // finalize ends the staff; a staff still running here never had it.
  if (current_staff_)
    programming_error ("Have a pending spanner in destructor.");
  Engraver::disconnect_from_context (c);
}

VO_ADD_TRANSLATOR (Staff_symbol_engraver,
                   "StaffSymbol ",
                   "Create the constellation of five (default) staff lines.",
                   "", "");

// Gives the staff symbols of a tablature staff one line per string.
class Tab_staff_symbol_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Tab_staff_symbol_engraver);

public:
  void acknowledge_staff_symbol (Grob_info info);
};

Tab_staff_symbol_engraver::Tab_staff_symbol_engraver (Context *c)
  : Engraver (c)
{
}

void
Tab_staff_symbol_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Tab_staff_symbol_engraver, staff_symbol);
}

void
Tab_staff_symbol_engraver::acknowledge_staff_symbol (Grob_info info)
{
  long const n = scm_ilength (get_property (context (), "stringTunings"));
  // scm_ilength gives -1 for anything but a proper list, and the line count is then left alone.
  // Six tunings give 6 lines, an empty list 0.
  if (n >= 0)
    set_property (info.grob (), "line-count", scm_from_long (n));
}

VO_ADD_TRANSLATOR (Tab_staff_symbol_engraver,
                   "StaffSymbol ",
                   "Create a tablature staff symbol, but look at"
                   " @code{stringTunings} for the number of lines.",
                   "stringTunings ", "");
