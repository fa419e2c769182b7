/*
 * Turns start and stop events into Episema spanners that can last over many time steps. The
 * listener stores the events of a step, process_music opens or closes a spanner from them, and the
 * acknowledgers, which run later in the step, feed note heads and columns to the spanner that is
 * open or has just closed. stop_translation_timestep then fills in missing bounds and forgets the
 * events. running_spanner_ and running_span_event_ are set and cleared together.
 */
#include "command-column-bound.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "side-position-interface.hh"
#include "spanner.hh"
#include "stream-event.hh"

#include <vector>

// A line beside a group of note heads, between a start and a stop event.
class Episema_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Episema_engraver);

public:
  void derived_mark () const override;
  void listen_episema (Stream_event *ev);
  void acknowledge_note_column (Grob_info info);
  void acknowledge_note_head (Grob_info info);
  void process_music ();
  void stop_translation_timestep ();
  void finalize () override;

private:
  void typeset_all ();

  Spanner *running_spanner_ = nullptr;
  Spanner *ended_spanner_ = nullptr;
  Stream_event *running_span_event_ = nullptr;
  Drul_array<Stream_event *> event_drul_ {nullptr, nullptr};
  // Collected only while an episema runs or has ended in the step.
  std::vector<Grob *> note_columns_;
  // Shared by both calls of bound_at_column and not reset here, so it keeps its value from one
  // episema to the next.
  bool reported_no_column_ = false;
};

Episema_engraver::Episema_engraver (Context *c) : Engraver (c) {}

void
Episema_engraver::boot ()
{
  VO_ADD_LISTENER (Episema_engraver, episema);
  VO_ADD_ACKNOWLEDGER (Episema_engraver, note_column);
  VO_ADD_ACKNOWLEDGER (Episema_engraver, note_head);
}

void
Episema_engraver::derived_mark () const
{
  // The start event outlives its step because finalize may warn at it, so the collector must see
  // it.
  if (running_span_event_)
    scm_gc_mark (running_span_event_->self_cell ());
}

void
Episema_engraver::listen_episema (Stream_event *ev)
{
  SCM const sd = get_property (ev, "span-direction");
  // Only the exact integer 1 means stop; other values, including ones that are not integers, count
  // as a start. A second event of the same direction in a step replaces the first.
  Direction const d
    = scm_is_exact_integer (sd) && scm_is_eq (sd, scm_from_int (1)) ? STOP
                                                                    : START;
  event_drul_[d] = ev;
}

void
Episema_engraver::process_music ()
{
  // The start comes before the stop, so that a pair in one step opens an episema and closes it
  // again.
  if (Stream_event *start = event_drul_[START])
    {
      if (running_spanner_)
        start->warning (_ ("already have an episema"));
      else
        {
          running_span_event_ = start;
          running_spanner_ = make_spanner ("Episema", start->self_cell ());
          note_columns_.clear ();
          event_drul_[START] = nullptr;
        }
    }
  if (Stream_event *stop = event_drul_[STOP])
    {
      if (!running_spanner_)
        stop->warning (_ ("cannot find start of episema"));
      else
        {
          ended_spanner_ = running_spanner_;
          announce_end_grob (ended_spanner_, SCM_EOL);
          running_spanner_ = nullptr;
          running_span_event_ = nullptr;
          // Leaves only columns of the closing step for the right bound. With columns A, B and C
          // in three steps and the stop in the third, A and B go here, C is collected afterwards,
          // and typeset_all finds C at the back.
          note_columns_.clear ();
        }
    }
}

void
Episema_engraver::acknowledge_note_column (Grob_info info)
{
  if (running_spanner_ || ended_spanner_)
    note_columns_.push_back (info.grob ());
}

void
Episema_engraver::acknowledge_note_head (Grob_info info)
{
  // In the step of the stop the spanner has already moved to ended_spanner_, and the heads of that
  // step still belong to it.
  Spanner *s = running_spanner_ ? running_spanner_ : ended_spanner_;
  if (!s)
    return;
  Side_position_interface::add_support (s, info.grob ());
  add_bound_item (s, info.grob ());
}

void
Episema_engraver::typeset_all ()
{
  if (ended_spanner_)
    {
      if (!ended_spanner_->get_bound (RIGHT))
        {
          if (!note_columns_.empty ())
            ended_spanner_->set_bound (RIGHT, note_columns_.back ());
          else
            bound_at_column (this, ended_spanner_, RIGHT,
                             "currentMusicalColumn", &reported_no_column_);
        }
      ended_spanner_ = nullptr;
    }
}

void
Episema_engraver::stop_translation_timestep ()
{
  // The front column is the first one met since the start, as process_music emptied the list
  // there.
  if (running_spanner_ && !running_spanner_->get_bound (LEFT))
    {
      if (!note_columns_.empty ())
        running_spanner_->set_bound (LEFT, note_columns_.front ());
      else
        bound_at_column (this, running_spanner_, LEFT, "currentMusicalColumn",
                         &reported_no_column_);
    }
  typeset_all ();
  event_drul_ = Drul_array<Stream_event *> (nullptr, nullptr);
}

void
Episema_engraver::finalize ()
{
  typeset_all ();
  if (running_spanner_)
    {
      // The event is set whenever a spanner runs, so it needs no null test.
      running_span_event_->warning (_ ("unterminated episema"));
      running_spanner_->suicide ();
      running_spanner_ = nullptr;
      running_span_event_ = nullptr;
    }
}

VO_ADD_TRANSLATOR (Episema_engraver,
                   /* create */ "Episema ",
                   /* doc */ "Create an @emph{Editio Vaticana}-style episema"
                              " line.",
                   /* read */ "",
                   /* write */ "");
