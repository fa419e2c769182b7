/*
 * Turns the volta entries of repeatCommands into brackets, each with its text, and groups brackets
 * that follow one another without a gap under one enclosing spanner. In each time step
 * process_music first retires the open bracket if it is due and then may open the next, so both
 * can exist until the step ends. Bar lines acknowledged in between go to both.
 * stop_translation_timestep then fills in missing bounds and lets go of what has ended, while
 * finalize closes a group that is still open.
 */
#include "axis-group-interface.hh"
#include "command-column-bound.hh"
#include "context.hh"
#include "engraver.hh"
#include "grob-array.hh"
#include "item.hh"
#include "moment.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "text-interface.hh"
#include "volta-bracket.hh"
#include "warn.hh"
#include "international.hh"

// Draws the brackets over the alternatives of repeats, from the volta
// entries of repeatCommands.
class Volta_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Volta_engraver);

public:
  void process_music ();
  void acknowledge_bar_line (Grob_info info);
  void stop_translation_timestep ();
  void finalize () override;

private:
  void add_staves ();
  // Start of the open bracket, meaningful only while volta_bracket_ is set.
  Moment started_mom_;
  Spanner *volta_bracket_ = nullptr;
  // Ended in this step; waits for its right bound.
  Spanner *end_volta_bracket_ = nullptr;
  // Outlives a single bracket: it is dropped only when a bracket ends and no other has begun in
  // the same step.
  Spanner *volta_bracket_spanner_ = nullptr;
  bool reported_ = false;
};

Volta_engraver::Volta_engraver (Context *c) : Engraver (c) {}

void
Volta_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Volta_engraver, bar_line);
}

void
Volta_engraver::process_music ()
{
  SCM text = SCM_EOL;
  bool end = false;
  SCM const volta_sym = vo_symbol2scm ("volta");
  // One list may both end and begin a bracket: ((volta #f) (volta "2.")) sets end and leaves "2."
  // in text, in either order. Of several texts the last wins.
  for (SCM cs = get_property (this, "repeatCommands"); scm_is_pair (cs);
       cs = scm_cdr (cs))
    {
      SCM const c = scm_car (cs);
      if (scm_is_pair (c) && scm_is_eq (scm_car (c), volta_sym)
          && scm_is_pair (scm_cdr (c)))
        {
          SCM const what = scm_cadr (c);
          if (scm_is_false (what))
            end = true;
          else
            text = what;
        }
    }

  // Odd commands are located at the \set that gave them.
  auto const report = [this] (std::string const &text) {
    Origin_diagnostics (
      context ()->setting_origin (vo_symbol2scm ("repeatCommands")))
      .warning (text);
  };
  if (volta_bracket_)
    {
      SCM const l = get_property (this, "voltaSpannerDuration");
      // Null when the property holds no Moment; the bracket then has no time limit.
      Moment const *dur = unsmob<Moment> (l);
      // The empty branches go on to retire the bracket; only the last else keeps it open. With a
      // start at 3 and a duration of 1, it ends at 4, since 1 <= 1. An explicit end is tested
      // first, so replacing a bracket that way gives no warning.
      if (end)
        ;
      else if (dur && *dur <= now_mom () - started_mom_)
        ;
      else if (scm_is_string (text) || scm_is_pair (text))
        report (_ ("already have a volta spanner, ending that one"
                   " prematurely"));
      else
        return;
      // Set aside rather than finished, because this step's bar lines have yet to reach it, and
      // volta_bracket_ must be free for a successor.
      end_volta_bracket_ = volta_bracket_;
      volta_bracket_ = nullptr;
    }
  else if (end)
    report (_ ("cannot end volta spanner"));

  if (Text_interface::is_markup (text))
    {
      started_mom_ = now_mom ();
      volta_bracket_ = make_spanner ("VoltaBracket", SCM_EOL);
      set_property (volta_bracket_, "text", text);
      if (!volta_bracket_spanner_)
        volta_bracket_spanner_ = make_spanner ("VoltaBracketSpanner", SCM_EOL);
      Axis_group_interface::add_element (volta_bracket_spanner_,
                                         volta_bracket_);
    }
}

void
Volta_engraver::acknowledge_bar_line (Grob_info info)
{
  if (volta_bracket_)
    Volta_bracket_interface::add_bar (volta_bracket_, info.grob ());
  if (end_volta_bracket_)
    Volta_bracket_interface::add_bar (end_volta_bracket_, info.grob ());
  if (volta_bracket_spanner_)
    Pointer_group_interface::add_grob (volta_bracket_spanner_,
                                       vo_symbol2scm ("side-support-elements"),
                                       info.grob ());
}

void
Volta_engraver::stop_translation_timestep ()
{
  if (end_volta_bracket_)
    {
      // A bound that is already set is kept; the command column is only the fallback.
      if (!end_volta_bracket_->get_bound (RIGHT))
        bound_at_command_column (this, end_volta_bracket_, RIGHT, &reported_);
      if (volta_bracket_spanner_)
        if (Item *r = end_volta_bracket_->get_bound (RIGHT))
          volta_bracket_spanner_->set_bound (RIGHT, r);
      // A successor opened in this step keeps the group going. The staves must be added before the
      // pointer is cleared, as add_staves writes through it.
      if (!volta_bracket_ && volta_bracket_spanner_)
        {
          add_staves ();
          volta_bracket_spanner_ = nullptr;
        }
      announce_end_grob (end_volta_bracket_, SCM_EOL);
      end_volta_bracket_ = nullptr;
    }

  if (volta_bracket_ && !volta_bracket_->get_bound (LEFT))
    bound_at_command_column (this, volta_bracket_, LEFT, &reported_);

  // Set once, so the group keeps the left edge of its first bracket. This comes after the
  // bracket's own left bound is settled, since it copies that.
  if (volta_bracket_spanner_ && volta_bracket_
      && !volta_bracket_spanner_->get_bound (LEFT))
    if (Item *l = volta_bracket_->get_bound (LEFT))
      volta_bracket_spanner_->set_bound (LEFT, l);
}

void
Volta_engraver::finalize ()
{
  // A bracket left open runs to the last bar line it met, and the
  // spanner around it along (past a bracket ended before it).
  if (volta_bracket_spanner_ && volta_bracket_)
    if (Item *r = volta_bracket_->get_bound (RIGHT))
      {
        volta_bracket_spanner_->set_bound (RIGHT, r);
        add_staves ();
      }
}

void
Volta_engraver::add_staves ()
{
  // The staff symbols; what stands above the lines is cleared by the
  // outside-staff placement of the staff that the spanner moves to.
  SCM const sym = vo_symbol2scm ("side-support-elements");
  // Needs volta_bracket_spanner_ to be set, which both callers check. List entries that are not
  // grobs are skipped.
  for (SCM s = get_property (this, "stavesFound"); scm_is_pair (s);
       s = scm_cdr (s))
    if (Grob *g = unsmob<Grob> (scm_car (s)))
      Pointer_group_interface::add_grob (volta_bracket_spanner_, sym, g);
}

VO_ADD_TRANSLATOR (Volta_engraver,
                   /* create */ "VoltaBracket VoltaBracketSpanner ",
                   /* desc */ "Make volta brackets.",
                   /* read */
                   "repeatCommands voltaSpannerDuration stavesFound ",
                   /* write */ "");
