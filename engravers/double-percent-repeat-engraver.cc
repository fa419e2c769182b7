/*
 * Turns a double percent event into a sign one measure later. The listener stores the event with
 * the moment of the sign and asks the global context for a step there; process_music then waits
 * through the steps until that moment comes, draws the sign with an optional counter, and forbids
 * a line break. The stored event marks a sign as pending, so it must outlast the step in which it
 * was heard.
 */
#include "context.hh"
#include "engraver.hh"
#include "global-context.hh"
#include "item.hh"
#include "moment.hh"
#include "side-position-interface.hh"
#include "stream-event.hh"

// Draws two-measure repeats: a sign on the bar line between the two
// repeated measures, where the line must not break.
class Double_percent_repeat_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Double_percent_repeat_engraver);

public:
  void listen_double_percent (Stream_event *ev);
  void process_music ();

private:
  Stream_event *percent_event_ = nullptr;
  Moment sign_mom_;
};

Double_percent_repeat_engraver::Double_percent_repeat_engraver (Context *c)
  : Engraver (c)
{
}

void
Double_percent_repeat_engraver::boot ()
{
  VO_ADD_LISTENER (Double_percent_repeat_engraver, double_percent);
}

void
Double_percent_repeat_engraver::listen_double_percent (Stream_event *ev)
{
  // While a sign is pending, a further event is refused with a warning, and the moment already
  // computed stays as it is.
  if (percent_event_)
    {
      warn_reassign_event_ptr (*percent_event_, ev);
      return;
    }
  // A measure that is no moment, or none that moves time forward, counts
  // as a whole note: the sign must come after this step.
  Moment const *ml = unsmob<Moment> (get_property (this, "measureLength"));
  // An event at moment 4 with a measure length of 3/4 puts the sign at 4 3/4; with a length of 0
  // it goes to 5.
  Moment const len
    = ml && ml->main_part_.sign () > 0 && !ml->main_part_.is_infinity ()
        ? *ml
        : Moment (1);
  sign_mom_ = now_mom () + len;
  // No note need begin at the middle bar line, so the step is requested; process_music can draw
  // only in a step that falls on this moment.
  if (Global_context *g = find_global_context ())
    g->add_moment_to_process (sign_mom_);
  percent_event_ = ev;
}

void
Double_percent_repeat_engraver::process_music ()
{
  // Only main parts are compared, so a grace part in the current moment does not hold the sign
  // back.
  if (!percent_event_ || now_mom ().main_part_ != sign_mom_.main_part_)
    return;
  SCM const cause = percent_event_->self_cell ();
  Item *sign = make_item ("DoublePercentRepeat", cause);

  SCM const count = get_property (percent_event_, "repeat-count");
  if (scm_is_number (count)
      && scm_is_eq (get_property (this, "countPercentRepeats"), SCM_BOOL_T)
      && check_repeat_count_visibility (context (), count))
    {
      Item *counter = make_item ("DoublePercentRepeatCounter", cause);
      set_property (counter, "text",
                    scm_number_to_string (count, scm_from_int (10)));
      Side_position_interface::add_support (counter, sign);
      counter->set_parent (sign, Y);
      counter->set_parent (sign, X);
    }

  if (Context *score = find_score_context ())
    set_property (score, "forbidBreak", SCM_BOOL_T);
  // Frees the slot, so the listener can take the next repeat from here on.
  percent_event_ = nullptr;
}

VO_ADD_TRANSLATOR (Double_percent_repeat_engraver,
                   /* create */
                   "DoublePercentRepeat DoublePercentRepeatCounter ",
                   /* desc */ "Make double measure repeats.",
                   /* read */
                   "countPercentRepeats measureLength repeatCountVisibility ",
                   /* write */ "forbidBreak ");
