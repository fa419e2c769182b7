/*
 * A percent event sets the start and stop moments, and process_music makes the sign and perhaps
 * its counter at the start. At the stop moment maybe_start bounds both on the right and frees the
 * engraver for the next repeat. Both ends hang on the command column, which fetch_column looks up
 * once per main moment and keeps. A sign still open at the end is removed.
 */
#include "command-column-bound.hh"
#include "context.hh"
#include "engraver.hh"
#include "global-context.hh"
#include "international.hh"
#include "item.hh"
#include "moment.hh"
#include "side-position-interface.hh"
#include "spanner.hh"
#include "stream-event.hh"
#include "warn.hh"

// Draws whole-measure repeats: one sign over the repeated stretch, with
// its repetition number on request.
class Percent_repeat_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Percent_repeat_engraver);

public:
  void listen_percent (Stream_event *ev);
  void start_translation_timestep ();
  void process_music ();
  void stop_translation_timestep () {}
  void initialize () override;
  void finalize () override;

private:
  void maybe_start ();
  void fetch_column ();
  void typeset_perc ();
  void set_bound (Spanner *s, Direction d);

  Stream_event *percent_event_ = nullptr;
  Moment start_mom_;
  Moment stop_mom_;
  Spanner *percent_ = nullptr;
  Spanner *percent_counter_ = nullptr;
  Grob *command_column_ = nullptr;
  // Starts at -1, so that the first fetch at moment 0 sees a new moment and reads the property.
  Moment command_moment_ = Moment (-1);
  bool reported_ = false;
};

Percent_repeat_engraver::Percent_repeat_engraver (Context *c) : Engraver (c)
{
}

void
Percent_repeat_engraver::boot ()
{
  VO_ADD_LISTENER (Percent_repeat_engraver, percent);
}

void
Percent_repeat_engraver::listen_percent (Stream_event *ev)
{
  // One repeat at a time: while an event is held, a further one is reported and dropped, and the
  // moments stay those of the first.
  if (percent_event_)
    {
      warn_reassign_event_ptr (*percent_event_, ev);
      return;
    }
  Moment const *len = unsmob<Moment> (get_property (ev, "length"));
  start_mom_ = now_mom ();
  // A repeat heard at moment 2 with length 1 stops at 3. That moment is queued below, because
  // without a step there, say under a long note in progress, the sign would find no place to end.
  stop_mom_ = start_mom_ + (len ? *len : Moment (0));
  if (Global_context *g = find_global_context ())
    g->add_moment_to_process (stop_mom_);
  percent_event_ = ev;
}

void
Percent_repeat_engraver::initialize ()
{
  // Made during the music rather than before its first step.
  if (now_mom ().main_part_ >= Rational (0))
    maybe_start ();
}

void
Percent_repeat_engraver::start_translation_timestep ()
{
  maybe_start ();
}

void
Percent_repeat_engraver::maybe_start ()
{
  // Idle: nothing to bound; a new event takes the column in process_music.
  if (!percent_event_ && !percent_)
    return;
  fetch_column ();
  // Only the main parts are compared, so grace notes before the stop moment already end the sign.
  if (stop_mom_.main_part_ == now_mom ().main_part_)
    {
      if (percent_)
        typeset_perc ();
      // Clearing the event as the step starts leaves room for a repeat that begins right where
      // this one ends.
      percent_event_ = nullptr;
    }
}

void
Percent_repeat_engraver::fetch_column ()
{
  Moment const now = now_mom ();
  // Later steps with the same main part, such as the note after its grace notes, keep the column
  // fetched first.
  if (now.main_part_ != command_moment_.main_part_)
    {
      command_column_
        = unsmob<Grob> (get_property (this, "currentCommandColumn"));
      command_moment_ = now;
    }
}

void
Percent_repeat_engraver::set_bound (Spanner *s, Direction d)
{
  // The column held for this moment comes first; the helper is for the case that none was found.
  if (command_column_)
    s->set_bound (d, command_column_);
  else
    bound_at_command_column (this, s, d, &reported_);
}

void
Percent_repeat_engraver::process_music ()
{
  // The sign is made once, in the step where its event was heard; the steps up to the stop moment
  // return here.
  if (!percent_event_ || now_mom ().main_part_ != start_mom_.main_part_
      || percent_)
    return;
  fetch_column ();
  SCM const cause = percent_event_->self_cell ();
  percent_ = make_spanner ("PercentRepeat", cause);
  set_bound (percent_, LEFT);

  SCM const count = get_property (percent_event_, "repeat-count");
  // The number is printed when the event has a count, countPercentRepeats is #t and the visibility
  // check lets this count through.
  if (scm_is_number (count)
      && scm_is_eq (get_property (this, "countPercentRepeats"), SCM_BOOL_T)
      && check_repeat_count_visibility (context (), count))
    {
      percent_counter_ = make_spanner ("PercentRepeatCounter", cause);
      set_property (percent_counter_, "text",
                    scm_number_to_string (count, scm_from_int (10)));
      set_bound (percent_counter_, LEFT);
      Side_position_interface::add_support (percent_counter_, percent_);
      // Both parents are the sign, so the number moves along with it.
      percent_counter_->set_parent (percent_, Y);
      percent_counter_->set_parent (percent_, X);
    }
  else
    percent_counter_ = nullptr;
}

void
Percent_repeat_engraver::typeset_perc ()
{
  set_bound (percent_, RIGHT);
  percent_ = nullptr;
  if (percent_counter_)
    set_bound (percent_counter_, RIGHT);
  percent_counter_ = nullptr;
}

// An open sign has no right bound, so it is removed together with its counter rather than left
// half bounded. The warning goes to the event if one is still held.
void
Percent_repeat_engraver::finalize ()
{
  if (!percent_)
    return;
  if (percent_event_)
    percent_event_->warning (_ ("unterminated percent repeat"));
  else
    warning (_ ("unterminated percent repeat"));
  percent_->suicide ();
  if (percent_counter_)
    percent_counter_->suicide ();
  percent_ = nullptr;
  percent_counter_ = nullptr;
}

VO_ADD_TRANSLATOR (Percent_repeat_engraver,
                   /* create */ "PercentRepeat PercentRepeatCounter ",
                   /* desc */ "Make whole measure repeats.",
                   /* read */
                   "countPercentRepeats currentCommandColumn"
                   " repeatCountVisibility ",
                   /* write */ "");
