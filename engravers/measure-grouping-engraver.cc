/*
 * Draws a bracket or triangle over each beat group of at least two beats, as listed in
 * beatStructure. In each step process_music first ends a running group whose last beat has come,
 * then compares the measure position with the group boundaries and may start another. Only one
 * group runs at a time, and note columns announced meanwhile become its support.
 */
#include "command-column-bound.hh"
#include "context.hh"
#include "engraver.hh"
#include "global-context.hh"
#include "moment.hh"
#include "side-position-interface.hh"
#include "spanner.hh"
#include "warn.hh"

#include <algorithm>

// Brackets and triangles over the beat groups of each measure.
class Measure_grouping_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Measure_grouping_engraver);

public:
  void process_music ();
  void acknowledge_note_column (Grob_info info);
  void finalize () override;

private:
  Spanner *grouping_ = nullptr;
  Rational stop_grouping_mom_;
  bool reported_ = false;
};

Measure_grouping_engraver::Measure_grouping_engraver (Context *c)
  : Engraver (c)
{
}

void
Measure_grouping_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Measure_grouping_engraver, note_column);
}

void
Measure_grouping_engraver::finalize ()
{
  if (!grouping_)
    return;
  bound_at_command_column (this, grouping_, RIGHT, &reported_);
  // A group still running at the end is removed, not drawn short.
  grouping_->suicide ();
  grouping_ = nullptr;
}

void
Measure_grouping_engraver::acknowledge_note_column (Grob_info info)
{
  if (grouping_)
    Side_position_interface::add_support (grouping_, info.grob ());
}

void
Measure_grouping_engraver::process_music ()
{
  Moment const now = now_mom ();
  if (grouping_ && now.main_part_ >= stop_grouping_mom_)
    {
      // Grace notes before the closing beat share its main part, so closing waits for the step
      // without a grace part; otherwise the bound would be a grace column.
      if (now.grace_part_.sign ())
        return;
      bound_at_column (this, grouping_, RIGHT, "currentMusicalColumn",
                       &reported_);
      grouping_ = nullptr;
    }
  if (now.grace_part_.sign ())
    return;

  SCM const grouping = get_property (this, "beatStructure");
  if (!scm_is_pair (grouping) || !vo_is_list (grouping))
    return;
  Moment const *mp = unsmob<Moment> (get_property (this, "measurePosition"));
  Moment const *base = unsmob<Moment> (get_property (this, "baseMoment"));
  if (!mp || !base)
    return;
  // The whole list is checked before a group is made, as the loop below converts each entry
  // without a test of its own.
  for (SCM s = grouping; scm_is_pair (s); s = scm_cdr (s))
    if (!is_scm<int> (scm_car (s)))
      return;

  Rational where (0);
  for (SCM s = grouping; scm_is_pair (s); s = scm_cdr (s))
    {
      int const n = from_scm<int> (scm_car (s));
      // A boundary reached while a group runs (the structure or the base
      // changed within it) starts nothing: the running group keeps on.
      if (where == mp->main_part_ && !grouping_)
        {
          // A group is measured to the start of its last beat: with n = 3 and a base of 1/8 this
          // is 2/8, so a group begun at 0 stops at 1/4.
          Rational last_beat = Rational (n - 1) * base->main_part_;
          // A group longer than the measure ends with its last beat
          // there: the next measure starts a group of its own.
          Moment const *len
            = unsmob<Moment> (get_property (this, "measureLength"));
          // With n = 4, a base of 1/4 and a measure of 3/4, a group at 0 is cut from 3/4 to 1/2,
          // the start of the third beat.
          if (len && len->main_part_ > where)
            last_beat = std::min (last_beat, len->main_part_ - where
                                               - base->main_part_);
          // A single beat, or a group with just one beat left in the measure, gets no sign.
          if (n > 1 && last_beat > Rational (0))
            {
              grouping_ = make_spanner ("MeasureGrouping", SCM_EOL);
              bound_at_column (this, grouping_, LEFT, "currentMusicalColumn",
                               &reported_);
              stop_grouping_mom_ = now.main_part_ + last_beat;
              // Asks for a step at the closing moment even if no note starts there; without it the
              // group would end at whichever later step came first.
              find_global_context ()->add_moment_to_process (
                Moment (stop_grouping_mom_));
              set_property (grouping_, "style",
                            n == 3 ? vo_symbol2scm ("triangle")
                                   : vo_symbol2scm ("bracket"));
              return;
            }
        }
      where += Rational (n) * base->main_part_;
    }
}

VO_ADD_TRANSLATOR (Measure_grouping_engraver,
                   /* create */ "MeasureGrouping ",
                   /* doc */
                   "Create @code{MeasureGrouping} to indicate beat"
                   " subdivision.",
                   /* read */
                   "baseMoment beatStructure currentMusicalColumn"
                   " measureLength measurePosition ",
                   /* write */ "");
