/*
 * Builds one beam at a time from start and stop events. The listener stores the step's events,
 * process_music opens the spanner and a fresh pattern, and the acknowledgers add stems to both and
 * make rests give way. A stop takes effect only in stop_translation_timestep, so stems of that
 * step still join; the beam then moves to the finished_ members and typeset_beam completes it. The
 * grace engraver reuses all of this and changes only the two tests that say at which moments
 * events and stems count.
 */
#include "beam.hh"
#include "beam-finish.hh"
#include "beaming-pattern.hh"
#include "context.hh"
#include "directional-element-interface.hh"
#include "duration.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "stem.hh"
#include "stream-event.hh"
#include "unpure-pure-container.hh"

#include <algorithm>
#include <memory>

// Beams written in the input: from the step of a start event to the step
// of its stop event, every stem of the context joins the beam.
class Beam_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Beam_engraver);

public:
  void listen_beam (Stream_event *ev);
  void acknowledge_stem (Grob_info info);
  void acknowledge_rest (Grob_info info);
  void start_translation_timestep ();
  void process_music ();
  void stop_translation_timestep ();
  void finalize () override;

protected:
  virtual bool valid_start_point ();
  virtual bool valid_end_point ();
  bool in_beam () const { return beam_; }

private:
  void set_melisma (bool m);
  void typeset_beam ();

  Stream_event *start_ev_ = nullptr;
  Stream_event *stop_ev_ = nullptr;
  Spanner *beam_ = nullptr;
  Stream_event *beam_start_ev_ = nullptr;
  Direction forced_direction_ = CENTER;
  std::unique_ptr<Beaming_pattern> pattern_;
  Spanner *finished_beam_ = nullptr;
  std::unique_ptr<Beaming_pattern> finished_pattern_;
  Moment beam_start_location_;
  Moment beam_start_moment_;
  Beaming_options beaming_options_;
  Beaming_options finished_beaming_options_;
};

Beam_engraver::Beam_engraver (Context *c) : Engraver (c) {}

void
Beam_engraver::boot ()
{
  VO_ADD_LISTENER (Beam_engraver, beam);
  VO_ADD_ACKNOWLEDGER (Beam_engraver, stem);
  VO_ADD_ACKNOWLEDGER (Beam_engraver, rest);
}

bool
Beam_engraver::valid_start_point ()
{
  // True at moments without a grace part. acknowledge_stem asks it too, which keeps grace notes
  // inside a normal beam out of that beam.
  return !now_mom ().grace_part_.sign ();
}

bool
Beam_engraver::valid_end_point ()
{
  return valid_start_point ();
}

void
Beam_engraver::listen_beam (Stream_event *ev)
{
  SCM sd = get_property (ev, "span-direction");
  if (!is_scm<Direction> (sd))
    return;
  Direction const d = from_scm<Direction> (sd);
  if (d == START && valid_start_point ())
    {
      if (!start_ev_)
        start_ev_ = ev;
      else
        warn_reassign_event_ptr (*start_ev_, ev);
      SCM dir = get_property (ev, "direction");
      // CENTER is zero, so an event with that direction forces nothing.
      if (is_scm<Direction> (dir) && from_scm<Direction> (dir))
        forced_direction_ = from_scm<Direction> (dir);
    }
  else if (d == STOP && valid_end_point ())
    {
      if (!stop_ev_)
        stop_ev_ = ev;
      else
        warn_reassign_event_ptr (*stop_ev_, ev);
    }
}

void
Beam_engraver::set_melisma (bool m)
{
  // With autoBeaming on, beams from the input leave beamMelismaBusy as it is.
  if (scm_is_eq (get_property (context (), "autoBeaming"), SCM_BOOL_T))
    return;
  set_property (context (), "beamMelismaBusy", scm_from_bool (m));
}

void
Beam_engraver::start_translation_timestep ()
{
  // stop_ev_ needs no reset here, as stop_translation_timestep clears it whenever it is set.
  start_ev_ = nullptr;
  if (beam_)
    set_melisma (true);
}

void
Beam_engraver::process_music ()
{
  if (start_ev_)
    {
      if (beam_)
        {
          start_ev_->warning (_ ("already have a beam"));
          return;
        }
      set_melisma (true);
      beam_start_ev_ = start_ev_;
      beam_ = make_spanner ("Beam", start_ev_->self_cell ());
      // Both start values are kept: later stems measure their distance from the start moment and
      // add it to this position in the measure.
      beam_start_location_ = robust_scm2moment (
        get_property (context (), "measurePosition"), Moment (0));
      beam_start_moment_ = now_mom ();
      beaming_options_.from_context (context ());
      pattern_ = std::make_unique<Beaming_pattern> ();
    }
  typeset_beam ();
  if (stop_ev_ && beam_)
    announce_end_grob (beam_, stop_ev_->self_cell ());
}

void
Beam_engraver::typeset_beam ()
{
  // The finished_ members must be filled first; clearing finished_beam_ at the end makes a
  // repeated call do nothing.
  if (!finished_beam_)
    return;
  finish_beam (finished_beam_, finished_pattern_.get (),
               finished_beaming_options_);
  if (forced_direction_)
    if (Item *r = finished_beam_->get_bound (RIGHT))
      set_grob_direction (r, forced_direction_);
  forced_direction_ = CENTER;
  finished_pattern_.reset ();
  finished_beam_ = nullptr;
}

void
Beam_engraver::acknowledge_stem (Grob_info info)
{
  if (!beam_ || !valid_start_point ())
    return;
  // Reads the raw property, so a stencil callback is not run; only a plain false keeps stems out.
  if (scm_is_false (get_property_data (beam_, "stencil")))
    return;
  Grob *stem = info.grob ();
  // A stem belongs to one beam: the first to take it keeps it.
  if (Stem::get_beam (stem))
    return;
  Stream_event *ev = info.ultimate_event_cause ();
  if (!ev || !in_event_class (ev, "rhythmic-event"))
    {
      stem->warning (_ ("stem must have Rhythmic structure"));
      return;
    }
  Duration const *dur = unsmob<Duration> (get_property (ev, "duration"));
  if (!dur)
    return;
  int const log = dur->duration_log ();
  // Only warns: a quarter, with log 2, still joins, with max (2 - 2, 0) = 0 beams. An eighth has
  // log 3 and gets 1, a sixteenth has log 4 and gets 2.
  if (log <= 2)
    {
      ev->warning (_ ("stem does not fit in beam"));
      beam_start_ev_->warning (_ ("beam was started here"));
    }
  if (forced_direction_)
    set_grob_direction (stem, forced_direction_);
  set_property (stem, "duration-log", scm_from_int (log));
  // Positions count from the start of the measure in which the beam began: with a start at 1/4, a
  // stem 1/8 later is entered at 3/8. They do not wrap at a bar line: a stem 1/4 after a start at
  // 7/8 is entered at 9/8.
  pattern_->add_stem (now_mom () - beam_start_moment_ + beam_start_location_,
                      std::max (log - 2, 0), Stem::is_invisible (stem),
                      dur->factor (),
                      scm_is_eq (get_property (stem, "tuplet-start"), SCM_BOOL_T));
  Beam::add_stem (beam_, stem);
}

void
Beam_engraver::acknowledge_rest (Grob_info info)
{
  if (!beam_)
    return;
  Grob *rest = info.grob ();
  if (scm_is_number (get_property_data (rest, "staff-position")))
    return;
  // The callback is chained onto the rest's existing offset instead of replacing it, and comes as
  // a pair for the final and the estimated layout.
  chain_offset_callback (
    rest,
    Unpure_pure_container::make_smob (Beam::rest_collision_callback_proc,
                                      Beam::pure_rest_collision_callback_proc),
    Y);
}

void
Beam_engraver::stop_translation_timestep ()
{
  if (!stop_ev_)
    return;
  // Ownership of the pattern moves along with the beam, so the next start can build new ones
  // without touching these. With no beam open, finished_beam_ becomes null and typeset_beam
  // returns at once.
  finished_beam_ = beam_;
  finished_pattern_ = std::move (pattern_);
  finished_beaming_options_ = beaming_options_;
  stop_ev_ = nullptr;
  beam_ = nullptr;
  typeset_beam ();
  set_melisma (false);
}

void
Beam_engraver::finalize ()
{
  typeset_beam ();
  if (beam_)
    {
      // A beam still open here is dropped, not finished, and its stems must lose their pointer to
      // it before it dies.
      beam_start_ev_->warning (_ ("unterminated beam"));
      // The stems take their own directions and keep their flags.
      for (Grob *s : extract_grob_array (beam_, "stems"))
        set_object (s, "beam", SCM_EOL);
      beam_->suicide ();
      beam_ = nullptr;
      pattern_.reset ();
    }
}

VO_ADD_TRANSLATOR (Beam_engraver,
                   /* create */ "Beam ",
                   /* doc */ "Handle @code{Beam} events by engraving beams.  If"
                   " omitted, then notes are printed with flags instead of"
                   " beams.",
                   /* read */ "baseMoment beamMelismaBusy beatStructure"
                   " subdivideBeams ",
                   /* write */ "forbidBreak");

// The same for grace notes: beams that start and stop at grace moments.
class Grace_beam_engraver : public Beam_engraver
{
  VO_TRANSLATOR_DECLARATIONS (Grace_beam_engraver);

protected:
  bool valid_start_point () override;
  bool valid_end_point () override;
};

Grace_beam_engraver::Grace_beam_engraver (Context *c) : Beam_engraver (c) {}

void
Grace_beam_engraver::boot ()
{
  VO_ADD_LISTENER (Grace_beam_engraver, beam);
  VO_ADD_ACKNOWLEDGER (Grace_beam_engraver, stem);
  VO_ADD_ACKNOWLEDGER (Grace_beam_engraver, rest);
}

bool
Grace_beam_engraver::valid_start_point ()
{
  return now_mom ().grace_part_.sign ();
}

bool
Grace_beam_engraver::valid_end_point ()
{
  // Also needs an open beam, so a stop heard before process_music has made one is ignored.
  return in_beam () && valid_start_point ();
}

VO_ADD_TRANSLATOR (Grace_beam_engraver,
                   /* create */ "Beam ",
                   /* doc */ "Handle @code{Beam} events by engraving beams.  If"
                   " omitted, then notes are printed with flags instead of"
                   " beams.  Only engraves beams when we are at grace points"
                   " in time.",
                   /* read */ "baseMoment beamMelismaBusy beatStructure"
                   " subdivideBeams ",
                   /* write */ "");
