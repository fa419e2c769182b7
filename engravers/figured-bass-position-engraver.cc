/*
 * Wraps a bass figure alignment in a positioner and tells it which grobs to keep clear of.
 * Acknowledgers only collect grobs; stop_translation_timestep hands them to the positioner, if
 * there is one. The positioner is made when an alignment is announced and released when its end is
 * announced or at finalize. Notes, stems and ties count for one step, whereas slurs stay listed
 * until they end.
 */
#include "axis-group-interface.hh"
#include "engraver.hh"
#include "item.hh"
#include "side-position-interface.hh"
#include "spanner.hh"

#include <algorithm>
#include <unordered_set>
#include <vector>

// Places figured bass beside the notes of a staff: each alignment goes
// into a positioner supported by the columns, stems, ending ties and
// running slurs met while it lasts.
class Figured_bass_position_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Figured_bass_position_engraver);

public:
  void acknowledge_note_column (Grob_info info) { step_supports_.push_back (info.grob ()); }
  void acknowledge_stem (Grob_info info) { step_supports_.push_back (info.grob ()); }
  void acknowledge_end_tie (Grob_info info) { step_supports_.push_back (info.grob ()); }
  void acknowledge_slur (Grob_info info) { slur_supports_.push_back (info.grob ()); }
  void acknowledge_end_slur (Grob_info info);
  void acknowledge_bass_figure_alignment (Grob_info info);
  // Releases whichever positioner is current, so the end of an old alignment has to arrive before
  // a new alignment is announced.
  void acknowledge_end_bass_figure_alignment (Grob_info) { stop_spanner (); }
  void stop_translation_timestep ();
  void finalize () override { stop_spanner (); }

private:
  void stop_spanner ();

  Spanner *figure_alignment_ = nullptr;
  Spanner *positioner_ = nullptr;
  std::vector<Grob *> step_supports_;
  // Filled even while no figures are present, so a slur that began before the alignment still
  // becomes a support once the figures start.
  std::vector<Grob *> slur_supports_;
  // The supports given to the current positioner.
  std::unordered_set<Grob *> added_;
};

Figured_bass_position_engraver::Figured_bass_position_engraver (Context *c)
  : Engraver (c)
{
}

void
Figured_bass_position_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Figured_bass_position_engraver, note_column);
  VO_ADD_ACKNOWLEDGER (Figured_bass_position_engraver, slur);
  VO_ADD_ACKNOWLEDGER (Figured_bass_position_engraver, stem);
  VO_ADD_ACKNOWLEDGER (Figured_bass_position_engraver, bass_figure_alignment);
  VO_ADD_END_ACKNOWLEDGER (Figured_bass_position_engraver, slur);
  VO_ADD_END_ACKNOWLEDGER (Figured_bass_position_engraver, tie);
  VO_ADD_END_ACKNOWLEDGER (Figured_bass_position_engraver,
                           bass_figure_alignment);
}

void
Figured_bass_position_engraver::acknowledge_end_slur (Grob_info info)
{
  auto it = std::find (slur_supports_.begin (), slur_supports_.end (),
                       info.grob ());
  // From here on the slur is no longer handed out. A positioner that received it in an earlier
  // step keeps it.
  if (it != slur_supports_.end ())
    slur_supports_.erase (it);
}

void
Figured_bass_position_engraver::acknowledge_bass_figure_alignment (
  Grob_info info)
{
  figure_alignment_ = to_spanner (info.grob ());
  if (!figure_alignment_)
    return;
  // The set belongs to one positioner. Grobs given to the previous one, such as a slur still
  // running, have to be added again to the new one.
  added_.clear ();
  positioner_ = make_spanner ("BassFigureAlignmentPositioning",
                              figure_alignment_->self_cell ());
  if (Item *left = figure_alignment_->get_bound (LEFT))
    positioner_->set_bound (LEFT, left);
  Axis_group_interface::add_element (positioner_, figure_alignment_);
}

void
Figured_bass_position_engraver::stop_spanner ()
{
  // The right end is copied only now because the alignment's right bound moves on with its chords.
  // A bound the positioner already has is kept.
  if (positioner_ && !positioner_->get_bound (RIGHT) && figure_alignment_)
    if (Item *right = figure_alignment_->get_bound (RIGHT))
      positioner_->set_bound (RIGHT, right);
  // Once this is null, the grobs collected in the current step no longer reach the old positioner,
  // since supports are handed out at the end of the step.
  positioner_ = nullptr;
  figure_alignment_ = nullptr;
  added_.clear ();
}

void
Figured_bass_position_engraver::stop_translation_timestep ()
{
  // insert reports true only for a grob not yet in the set. A slur running over three steps is
  // therefore added in the first and skipped in the other two.
  if (positioner_)
    {
      // A support already held is not added again: a running slur would
      // otherwise be added in every step.
      for (std::vector<Grob *> const *list : {&slur_supports_, &step_supports_})
        for (Grob *g : *list)
          if (added_.insert (g).second)
            Side_position_interface::add_support (positioner_, g);
    }
  // Emptied even without a positioner, so that notes from before the figures do not become
  // supports later. slur_supports_ is left alone.
  step_supports_.clear ();
}

VO_ADD_TRANSLATOR (Figured_bass_position_engraver,
                   /* create */ "BassFigureAlignmentPositioning ",
                   /* doc */ "Position figured bass alignments over notes.",
                   /* read */ "",
                   /* write */ "");
