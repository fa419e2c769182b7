/*
 * Turns start and stop events into trill spanners, one running at a time. Events gathered in a
 * step are acted on in process_music, which moves the running spanner from span_ to finished_
 * before it makes the next; note columns announced after that give the spanners their bounds.
 * stop_translation_timestep supplies a bound that no column gave, drops finished_ and empties the
 * event slots, so of the grobs and events just span_ and current_event_ last into the next step.
 */
#include "command-column-bound.hh"
#include "engraver.hh"
#include "pointer-group-interface.hh"
#include "side-position-interface.hh"
#include "spanner.hh"
#include "stream-event.hh"

// A trill sign with a wavy line over the notes between a start and a
// stop event; a new start ends the running trill.
class Trill_spanner_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Trill_spanner_engraver);

public:
  void derived_mark () const override;
  void listen_trill_span (Stream_event *ev);
  void acknowledge_note_column (Grob_info info);
  void process_music ();
  void stop_translation_timestep ();
  void finalize () override;

private:
  void typeset_all ();

  // Grobs live through their system; the start event is marked, as it
  // outlives its step.
  Spanner *span_ = nullptr;
  // Set in process_music and cleared by typeset_all, so it holds a trill for the rest of the step
  // in which it ended.
  Spanner *finished_ = nullptr;
  Stream_event *current_event_ = nullptr;
  Drul_array<Stream_event *> event_drul_;
  bool reported_no_column_ = false;
};

Trill_spanner_engraver::Trill_spanner_engraver (Context *c) : Engraver (c)
{
  event_drul_ = Drul_array<Stream_event *> (nullptr, nullptr);
}

void
Trill_spanner_engraver::boot ()
{
  VO_ADD_LISTENER (Trill_spanner_engraver, trill_span);
  VO_ADD_ACKNOWLEDGER (Trill_spanner_engraver, note_column);
}

void
Trill_spanner_engraver::derived_mark () const
{
  if (current_event_)
    scm_gc_mark (current_event_->self_cell ());
}

void
Trill_spanner_engraver::listen_trill_span (Stream_event *ev)
{
  SCM const sd = get_property (ev, "span-direction");
  // The exact integer 1 is a stop; an unset property, a real 1.0 or -1 counts as a start.
  Direction const d
    = scm_is_exact_integer (sd) && scm_is_eq (sd, scm_from_int (1)) ? STOP
                                                                    : START;
  if (!event_drul_[d])
    event_drul_[d] = ev;
  else
    warn_reassign_event_ptr (*event_drul_[d], ev);
}

void
Trill_spanner_engraver::process_music ()
{
  Stream_event *const start = event_drul_[START];
  Stream_event *const stop = event_drul_[STOP];
  // Comes before the start is handled, so a start and a stop in one step end the old trill and
  // open a new one. A stop with no running trill does nothing.
  if (span_ && (start || stop))
    {
      finished_ = span_;
      announce_end_grob (finished_, (stop ? stop : start)->self_cell ());
      span_ = nullptr;
      current_event_ = nullptr;
    }
  if (start)
    {
      current_event_ = start;
      span_ = make_spanner ("TrillSpanner", start->self_cell ());
      Side_position_interface::set_axis (span_, Y);
    }
}

void
Trill_spanner_engraver::acknowledge_note_column (Grob_info info)
{
  Grob *col = info.grob ();
  // A running trill takes the column even if another ended in this step; that other one then gets
  // its right bound in typeset_all, from currentMusicalColumn.
  if (span_)
    {
      if (!span_->is_live ())
        return;
      Pointer_group_interface::add_grob (span_, vo_symbol2scm ("note-columns"),
                                         col);
      if (!span_->get_bound (LEFT))
        add_bound_item (span_, col);
    }
  else if (finished_ && finished_->is_live ())
    {
      Pointer_group_interface::add_grob (finished_,
                                         vo_symbol2scm ("note-columns"), col);
      if (!finished_->get_bound (RIGHT))
        add_bound_item (finished_, col);
    }
}

void
Trill_spanner_engraver::typeset_all ()
{
  // A right bound set by a note column is kept. If neither source gives one, the spanner is
  // removed rather than left with an open end.
  if (finished_ && finished_->is_live () && !finished_->get_bound (RIGHT)
      && !bound_at_column (this, finished_, RIGHT, "currentMusicalColumn",
                           &reported_no_column_))
    finished_->suicide ();
  finished_ = nullptr;
}

void
Trill_spanner_engraver::stop_translation_timestep ()
{
  if (span_ && span_->is_live () && !span_->get_bound (LEFT)
      && !bound_at_column (this, span_, LEFT, "currentMusicalColumn",
                           &reported_no_column_))
    span_->suicide ();
  typeset_all ();
  event_drul_ = Drul_array<Stream_event *> (nullptr, nullptr);
}

void
Trill_spanner_engraver::finalize ()
{
  typeset_all ();
  // An unterminated trill runs to the end of the music.
  if (span_ && span_->is_live ()
      && !bound_at_column (this, span_, RIGHT, "currentCommandColumn",
                           &reported_no_column_))
    span_->suicide ();
  span_ = nullptr;
  current_event_ = nullptr;
}

VO_ADD_TRANSLATOR (Trill_spanner_engraver,
                   /* create */ "TrillSpanner ",
                   /* doc */ "Create trill spanner from an event.",
                   /* read */ "currentCommandColumn currentMusicalColumn ",
                   /* write */ "");
