/*
 * Draws a cluster as one spanner whose outline is given by a beacon item in each step with cluster
 * notes. The listener collects the notes, process_music turns them into a beacon that spans their
 * lowest and highest position, and the spanner stays open from step to step. A note column in a
 * step without a beacon closes it. The closed spanner is completed at the end of that step, or in
 * finalize if the music ends first.
 */
#include "context.hh"
#include "engraver.hh"
#include "item.hh"
#include "pitch.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "stream-event.hh"

#include <climits>
#include <cmath>
#include <vector>

// One cluster shape over each run of steps with cluster notes.
class Cluster_spanner_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Cluster_spanner_engraver);

public:
  void listen_cluster_note (Stream_event *ev) { step_notes_.push_back (ev); }
  void process_music ();
  void acknowledge_note_column (Grob_info info);
  void stop_translation_timestep ();
  void finalize () override;

private:
  void typeset_grobs ();

  // Held for the step only: the listener protects them.
  std::vector<Stream_event *> step_notes_;
  Item *step_beacon_ = nullptr;
  Spanner *open_spanner_ = nullptr;
  Spanner *ended_spanner_ = nullptr;
};

Cluster_spanner_engraver::Cluster_spanner_engraver (Context *c) : Engraver (c)
{
}

void
Cluster_spanner_engraver::boot ()
{
  VO_ADD_LISTENER (Cluster_spanner_engraver, cluster_note);
  VO_ADD_ACKNOWLEDGER (Cluster_spanner_engraver, note_column);
}

void
Cluster_spanner_engraver::process_music ()
{
  if (!step_notes_.empty ())
    {
      SCM const c0_scm = get_property (context (), "middleCPosition");
      long c0 = 0;
      if (scm_is_real (c0_scm))
        {
          // Rounded to a whole staff position; a value beyond a million either way, or a NaN,
          // counts as 0 and keeps the cast in range.
          double const d = std::nearbyint (scm_to_double (c0_scm));
          if (std::abs (d) <= 1e6)
            c0 = static_cast<long> (d);
        }
      // With an offset of -6 and notes of 0, 2 and 4 steps the pair becomes (-6 . -2). A single
      // note gives two equal ends.
      long lo = LONG_MAX, hi = LONG_MIN;
      for (Stream_event *ev : step_notes_)
        {
          Pitch const *p = unsmob<Pitch> (get_property (ev, "pitch"));
          long const pos = p ? p->steps () + c0 : c0;
          lo = std::min (lo, pos);
          hi = std::max (hi, pos);
        }
      SCM const cause = step_notes_[0]->self_cell ();
      step_beacon_ = make_item ("ClusterSpannerBeacon", cause);
      set_property (step_beacon_, "positions",
                    scm_cons (scm_from_long (lo), scm_from_long (hi)));
    }
  if (!step_beacon_)
    return;
  // step_notes_ has a first element here, because a beacon is made from the notes of the same
  // step.
  if (!open_spanner_)
    open_spanner_ = make_spanner ("ClusterSpanner", step_notes_[0]->self_cell ());
  add_bound_item (open_spanner_, step_beacon_);
  Pointer_group_interface::add_grob (open_spanner_, vo_symbol2scm ("columns"),
                                     step_beacon_);
}

void
Cluster_spanner_engraver::acknowledge_note_column (Grob_info)
{
  // The beacon is made in process_music, before note columns are acknowledged, so its absence
  // means that this column belongs to ordinary notes.
  if (step_beacon_ || !open_spanner_)
    return;
  ended_spanner_ = open_spanner_;
  open_spanner_ = nullptr;
}

void
Cluster_spanner_engraver::typeset_grobs ()
{
  if (ended_spanner_)
    {
      // A cluster of one step has a left bound but no right one; it ends on the same item.
      if (!ended_spanner_->get_bound (RIGHT))
        ended_spanner_->set_bound (RIGHT, ended_spanner_->get_bound (LEFT));
      ended_spanner_ = nullptr;
    }
  step_beacon_ = nullptr;
}

void
Cluster_spanner_engraver::stop_translation_timestep ()
{
  typeset_grobs ();
  step_notes_.clear ();
}

void
Cluster_spanner_engraver::finalize ()
{
  // Completes a spanner closed earlier before its pointer is overwritten with the one still open.
  typeset_grobs ();
  ended_spanner_ = open_spanner_;
  open_spanner_ = nullptr;
  typeset_grobs ();
}

VO_ADD_TRANSLATOR (Cluster_spanner_engraver,
                   /* create */ "ClusterSpanner ClusterSpannerBeacon ",
                   /* doc */ "Engrave a cluster using @code{Spanner} notation.",
                   /* read */ "",
                   /* write */ "");
