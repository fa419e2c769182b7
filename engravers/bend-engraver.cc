/*
 * Draws a spanner from a note head to the column where the note ends. The event makes the spanner
 * in process_music; the head acknowledged in that step sets stop_moment_ and becomes the left
 * bound when the step ends. The first step at or past stop_moment_, or another head before it,
 * closes the fall. fall_event_ stays set while the fall is open, and stop_fall clears it together
 * with the fall and its head.
 */
#include "context.hh"
#include "engraver.hh"
#include "item.hh"
#include "moment.hh"
#include "spanner.hh"
#include "stream-event.hh"
#include "international.hh"

#include <cmath>

// Falls and doits after a note.
class Bend_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Bend_engraver);

public:
  void listen_bend_after (Stream_event *ev);
  void acknowledge_note_head (Grob_info info);
  void start_translation_timestep ();
  void process_music ();
  void stop_translation_timestep ();
  void finalize () override;

private:
  static constexpr double max_delta_ = 1e4;
  void stop_fall ();

  Moment stop_moment_;
  Stream_event *fall_event_ = nullptr;
  Spanner *fall_ = nullptr;
  Spanner *last_fall_ = nullptr;
  Grob *note_head_ = nullptr;
};

Bend_engraver::Bend_engraver (Context *c) : Engraver (c) {}

void
Bend_engraver::boot ()
{
  VO_ADD_LISTENER (Bend_engraver, bend_after);
  VO_ADD_ACKNOWLEDGER (Bend_engraver, note_head);
}

void
Bend_engraver::listen_bend_after (Stream_event *ev)
{
  if (!fall_event_)
    fall_event_ = ev;
  else
    warn_reassign_event_ptr (*fall_event_, ev);
}

void
Bend_engraver::stop_fall ()
{
  // Where a bar line is due, the fall ends at the command column, which precedes the musical one.
  bool const bar = scm_is_string (get_property (context (), "whichBar"));
  Grob *col = unsmob<Grob> (
    bar ? get_property (context (), "currentCommandColumn")
        : get_property (context (), "currentMusicalColumn"));
  if (col)
    fall_->set_bound (RIGHT, col);
  // Nothing to leave from: a fall on a rest, or on a chord, whose second
  // head stopped it before it was attached.
  if (!fall_->get_bound (LEFT))
    fall_->suicide ();
  last_fall_ = fall_;
  fall_ = nullptr;
  note_head_ = nullptr;
  fall_event_ = nullptr;
}

void
Bend_engraver::start_translation_timestep ()
{
  // Kept for one step only, so finalize sees a fall stopped in the last step and no older one.
  last_fall_ = nullptr;
  // A head taken by a stopped fall is no head for the next one.
  if (!fall_)
    note_head_ = nullptr;
  // Only main parts are compared: a note at 1/4 lasting 1/4 stops at 1/2, and a grace note before
  // that beat, whose main part is already 1/2, ends the fall too.
  if (fall_ && now_mom ().main_part_ >= stop_moment_.main_part_)
    stop_fall ();
}

void
Bend_engraver::process_music ()
{
  if (fall_event_ && !fall_)
    {
      fall_ = make_spanner ("BendAfter", fall_event_->self_cell ());
      SCM const d = get_property (fall_event_, "delta-step");
      // Without a real delta-step the fall is flat. The range test below is negated so that a NaN,
      // which fails every ordered comparison, also becomes 0.
      double delta = scm_is_real (d) ? scm_to_double (d) : 0.0;
      // Further than any staff reaches: a misprint, said where it is.
      if (!(std::fabs (delta) <= max_delta_))
        {
          fall_event_->warning (_f ("bend of %s half staff spaces is out of"
                                    " range; not bending",
                                    vo_scm_write_string (d).c_str ()));
          delta = 0.0;
        }
      set_property (fall_, "delta-position", vo_from_double (delta));
    }
}

void
Bend_engraver::acknowledge_note_head (Grob_info info)
{
  if (!fall_event_)
    return;
  // Must come before note_head_ is set, because stop_fall clears it.
  if (note_head_ && fall_)
    stop_fall ();
  note_head_ = info.grob ();
  if (Stream_event *ev = info.event_cause ())
    stop_moment_ = now_mom () + get_event_length (ev, now_mom ());
}

void
Bend_engraver::stop_translation_timestep ()
{
  if (fall_ && !fall_->get_bound (LEFT) && note_head_)
    {
      fall_->set_bound (LEFT, note_head_);
      fall_->set_parent (note_head_, Y);
    }
}

void
Bend_engraver::finalize ()
{
  // stop_fall may have killed the fall for want of a left bound, hence the test.
  if (last_fall_ && last_fall_->is_live ())
    if (Grob *col = unsmob<Grob> (get_property (context (), "currentCommandColumn")))
      last_fall_->set_bound (RIGHT, col);
}

VO_ADD_TRANSLATOR (Bend_engraver,
                   /* create */ "BendAfter ",
                   /* doc */ "Create fall spanners.",
                   /* read */ "",
                   /* write */ "");
