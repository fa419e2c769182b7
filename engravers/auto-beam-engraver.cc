/*
 * Collects stems as time steps pass and joins each group of two or more under one Beam spanner.
 * acknowledge_stem asks the rule in test_moment whether to close the open group and whether to
 * open one, then adds the stem to stems_ and grouping_, which are created and dropped together.
 * end_beam makes the spanner at once, but finishing it waits for typeset_beam, at the latest when
 * the step stops. Bar lines, rests, breathing signs, other beams and gaps in time close or drop a
 * group early. The grace variant replaces the rule and reuses the rest.
 */
#include "beam.hh"
#include "beam-finish.hh"
#include "beaming-pattern.hh"
#include "context.hh"
#include "duration.hh"
#include "engraver.hh"
#include "grob-properties.hh"
#include "international.hh"
#include "item.hh"
#include "spanner.hh"
#include "stem.hh"
#include "stream-event.hh"
#include "warn.hh"

#include <memory>
#include <optional>
#include <vector>

// Beams that no input asks for: the stems of a voice grouped by the
// context's beaming rule, the procedure in autoBeamCheck.
class Auto_beam_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Auto_beam_engraver);

public:
  void listen_beam_forbid (Stream_event *ev);
  void acknowledge_stem (Grob_info info);
  void acknowledge_beam (Grob_info info);
  void acknowledge_bar_line (Grob_info info);
  void acknowledge_breathing_sign (Grob_info info);
  void acknowledge_rest (Grob_info info);
  void process_music ();
  void process_acknowledged ();
  void stop_translation_timestep ();
  void finalize () override;
  void derived_mark () const override;

protected:
  virtual bool test_moment (Direction dir, Moment test, Moment dur);
  virtual bool is_same_grace_state (Moment start, Moment now);
  // The stem whose test runs, for the warning of a failing rule.
  Grob *tested_stem_ = nullptr;

private:
  void consider_begin (Moment test, Moment dur);
  void consider_end (Moment test, Moment dur);
  void begin_beam ();
  void end_beam ();
  void junk_beam ();
  Spanner *create_beam ();
  void typeset_beam ();
  void recheck_beam ();
  std::vector<Item *> remove_end_stems (vsize i);
  void check_bar_property ();
  void end_beam_if_any ();
  void start_new_bar ();

  Stream_event *forbid_ = nullptr;
  Moment shortest_mom_ = Moment (Rational (1, 4));
  Spanner *finished_beam_ = nullptr;
  // A beam is collected exactly while the list exists.
  std::optional<std::vector<Item *>> stems_;
  int process_acknowledged_count_ = 0;
  Moment last_add_mom_;
  Moment extend_mom_ = Moment (-1);
  Moment beam_start_moment_;
  Moment beam_start_location_;
  Context_handle beam_start_context_;
  std::unique_ptr<Beaming_pattern> grouping_;
  SCM beam_settings_ = SCM_EOL;
  // Held apart from grouping_, since a new group can open in the step where the last one ended.
  std::unique_ptr<Beaming_pattern> finished_grouping_;
  Beaming_options beaming_options_;
  Beaming_options finished_beaming_options_;
};

Auto_beam_engraver::Auto_beam_engraver (Context *c) : Engraver (c) {}

void
Auto_beam_engraver::boot ()
{
  VO_ADD_LISTENER (Auto_beam_engraver, beam_forbid);
  VO_ADD_ACKNOWLEDGER (Auto_beam_engraver, stem);
  VO_ADD_ACKNOWLEDGER (Auto_beam_engraver, bar_line);
  VO_ADD_ACKNOWLEDGER (Auto_beam_engraver, beam);
  VO_ADD_ACKNOWLEDGER (Auto_beam_engraver, breathing_sign);
  VO_ADD_ACKNOWLEDGER (Auto_beam_engraver, rest);
}

void
Auto_beam_engraver::derived_mark () const
{
  scm_gc_mark (beam_settings_);
}

void
Auto_beam_engraver::listen_beam_forbid (Stream_event *ev)
{
  if (!forbid_)
    forbid_ = ev;
  else
    warn_reassign_event_ptr (*forbid_, ev);
}

bool
Auto_beam_engraver::is_same_grace_state (Moment start, Moment now)
{
  // Compares only whether a grace part exists: -1/8 and -1/16 match, while -1/8 and 0 differ.
  return bool (start.grace_part_.sign ()) == bool (now.grace_part_.sign ());
}

bool
Auto_beam_engraver::test_moment (Direction dir, Moment test, Moment dur)
{
  SCM proc = get_property (context (), "autoBeamCheck");
  if (!scm_is_true (scm_procedure_p (proc)))
    return false;
  SCM result;
  std::string message;
  if (vo_call_caught (proc,
                      scm_list_4 (context ()->self_cell (), scm_from_int (dir),
                                  test.smobbed_copy (), dur.smobbed_copy ()),
                      &result, &message))
    return scm_is_true (result);
  // An error in the procedure counts as a no, and the warning goes to the stem under test if there
  // is one.
  std::string const text = _f ("autoBeamCheck failed: %s", message);
  if (tested_stem_)
    tested_stem_->warning (text);
  else
    warning (text);
  return false;
}

void
Auto_beam_engraver::consider_begin (Moment test, Moment dur)
{
  if (stems_ || forbid_)
    return;
  if (!scm_is_eq (get_property (context (), "autoBeaming"), SCM_BOOL_T))
    return;
  if (test_moment (START, test, dur))
    begin_beam ();
}

void
Auto_beam_engraver::consider_end (Moment test, Moment dur)
{
  if (stems_ && test_moment (STOP, test, dur))
    end_beam ();
}

void
Auto_beam_engraver::begin_beam ()
{
  if (stems_ || grouping_)
    {
      programming_error ("already have autobeam");
      return;
    }
  stems_.emplace ();
  grouping_ = std::make_unique<Beaming_pattern> ();
  // Options, settings and parent context are read now and kept, so property changes made while the
  // group is open do not reach its beam.
  beaming_options_.from_context (context ());
  beam_settings_
    = Grob_property_info (context (), vo_symbol2scm ("Beam")).updated ();
  beam_start_context_.set_context (context ()->get_parent_context ());
  beam_start_moment_ = now_mom ();
  beam_start_location_ = robust_scm2moment (
    get_property (context (), "measurePosition"), Moment (0));
}

std::vector<Item *>
Auto_beam_engraver::remove_end_stems (vsize i)
{
  // Of four stems with i = 1, two stay and two are returned. i must be below the size.
  std::vector<Item *> rest (stems_->begin () + i + 1, stems_->end ());
  stems_->resize (i + 1);
  return rest;
}

void
Auto_beam_engraver::end_beam ()
{
  if (!stems_)
    return;
  if (stems_->size () < 2)
    junk_beam ();
  else
    {
      // An earlier group may have ended in this same step; it is finished first, because the
      // single finished_beam_ slot is about to be overwritten.
      typeset_beam ();
      finished_beam_ = create_beam ();
      if (finished_beam_)
        {
          announce_end_grob (Grob_info (this, finished_beam_),
                             beam_start_context_.get_context ());
          // The grouping moves and the options are copied, because begin_beam may fill both
          // members anew before typeset_beam runs.
          finished_grouping_ = std::move (grouping_);
          finished_beaming_options_ = beaming_options_;
        }
      stems_.reset ();
      grouping_.reset ();
      beam_settings_ = SCM_EOL;
    }
  beam_start_context_.set_context (nullptr);
  shortest_mom_ = Moment (Rational (1, 4));
}

// Drops the group without making a spanner, so its stems get no beam from this engraver.
void
Auto_beam_engraver::junk_beam ()
{
  if (!stems_)
    return;
  stems_.reset ();
  grouping_.reset ();
  beam_settings_ = SCM_EOL;
  shortest_mom_ = Moment (Rational (1, 4));
  beam_start_context_.set_context (nullptr);
}

// Returns null, and end_beam then drops the group, when typesetting is skipped, when a collected
// stem has got another beam in the meantime, or when the settings are no list. stems_ must not be
// empty, since the first stem is given as the cause.
Spanner *
Auto_beam_engraver::create_beam ()
{
  if (scm_is_eq (get_property (context (), "skipTypesetting"), SCM_BOOL_T))
    return nullptr;
  for (Item *s : *stems_)
    if (Stem::get_beam (s))
      return nullptr;
  if (!scm_is_pair (beam_settings_))
    return nullptr;
  Spanner *beam = new Spanner (beam_settings_);
  SCM const protect = beam->self_cell ();
  note_untypeset_grob (beam);
  for (Item *s : *stems_)
    Beam::add_stem (beam, s);
  announce_grob (make_grob_info (beam, (*stems_)[0]->self_cell ()),
                 beam_start_context_.get_context ());
  scm_remember_upto_here_1 (protect);
  return beam;
}

void
Auto_beam_engraver::typeset_beam ()
{
  if (!finished_beam_)
    return;
  finish_beam (finished_beam_, finished_grouping_.get (),
               finished_beaming_options_);
  finished_beam_ = nullptr;
  finished_grouping_.reset ();
}

// Tests the ends between collected stems again after a shorter note has changed the duration given
// to the rule. With four stems and a hit at i = 1, stems 0 and 1 are ended and typeset; the other
// two become the open group and are tested from index 0.
void
Auto_beam_engraver::recheck_beam ()
{
  for (vsize i = 0; stems_ && i + 1 < stems_->size ();)
    {
      Moment const t = grouping_->end_moment (i);
      if (!test_moment (STOP, t, shortest_mom_))
        {
          i++;
          continue;
        }
      // end_beam resets both values, but the rest of the group still needs them.
      Moment const shortest = shortest_mom_;
      SCM const settings = beam_settings_;
      // The rest must be cut off before end_beam, which beams whatever stems_ holds and then
      // clears it.
      auto rest = std::make_unique<Beaming_pattern> (grouping_->split_pattern (i));
      std::vector<Item *> rest_stems = remove_end_stems (i);
      end_beam ();
      typeset_beam ();
      stems_ = std::move (rest_stems);
      grouping_ = std::move (rest);
      shortest_mom_ = shortest;
      beam_settings_ = settings;
      i = 0;
    }
}

// A short note that began no beam does not reach past its bar line.
void
Auto_beam_engraver::start_new_bar ()
{
  if (!stems_)
    shortest_mom_ = Moment (Rational (1, 4));
}

void
Auto_beam_engraver::end_beam_if_any ()
{
  if (stems_)
    end_beam ();
}

void
Auto_beam_engraver::check_bar_property ()
{
  // A group begun in this very step starts after the bar line and must survive later
  // acknowledgements, hence the strict comparison.
  if (scm_is_string (get_property (context (), "whichBar"))
      && beam_start_moment_ < now_mom ())
    {
      // If the rule accepts an end here the group gets its beam; if not, junk_beam drops it, so it
      // does not cross the bar line.
      consider_end (measure_position (context ()), shortest_mom_);
      junk_beam ();
      start_new_bar ();
    }
}

void
Auto_beam_engraver::acknowledge_beam (Grob_info)
{
  check_bar_property ();
  end_beam_if_any ();
}

void
Auto_beam_engraver::acknowledge_bar_line (Grob_info)
{
  check_bar_property ();
  end_beam_if_any ();
}

void
Auto_beam_engraver::acknowledge_breathing_sign (Grob_info)
{
  check_bar_property ();
  end_beam_if_any ();
}

void
Auto_beam_engraver::acknowledge_rest (Grob_info)
{
  check_bar_property ();
  end_beam_if_any ();
}

void
Auto_beam_engraver::acknowledge_stem (Grob_info info)
{
  check_bar_property ();
  Item *stem = dynamic_cast<Item *> (info.grob ());
  Stream_event *ev = info.ultimate_event_cause ();
  if (!stem || !ev || !in_event_class (ev, "rhythmic-event"))
    {
      programming_error ("stem must have rhythmic structure");
      return;
    }
  if (!Stem::head_count (stem))
    {
      end_beam_if_any ();
      return;
    }
  if (Stem::get_beam (stem))
    {
      // A beam made elsewhere wins: the open group is dropped, not ended.
      junk_beam ();
      return;
    }
  Duration const *dur = unsmob<Duration> (get_property (ev, "duration"));
  if (!dur)
    return;
  int const log = dur->duration_log ();
  // Log 2 is a quarter and log 3 an eighth, so notes without flags end the group.
  if (log <= 2)
    {
      end_beam_if_any ();
      return;
    }
  Moment const now = now_mom ();
  // In the base class, grace notes between main notes are passed over and the open group goes on.
  if (!is_same_grace_state (beam_start_location_, now))
    return;

  Moment const length (dur->get_length ());
  Moment const measure_now = measure_position (context ());
  bool recheck = false;
  // In a group of eighths, a first sixteenth lowers this from 1/8 to 1/16, and ends already passed
  // must be tested again.
  if (length < shortest_mom_)
    {
      shortest_mom_ = length;
      recheck = true;
    }
  tested_stem_ = stem;
  // The end is tested first, as consider_begin does nothing while a group is open; one stem can
  // thus close a group and open the next.
  consider_end (measure_now, shortest_mom_);
  consider_begin (measure_now, length);
  tested_stem_ = nullptr;
  if (!stems_)
    return;

  // Positions count from the measure where the group began: for a start at time 5/4 and position
  // 1/4, a stem at 11/8 stands at 11/8 - 5/4 + 1/4 = 3/8. The beam count is log - 2, so 2 for a
  // sixteenth.
  grouping_->add_stem (now - beam_start_moment_ + beam_start_location_, log - 2,
                       Stem::is_invisible (stem), dur->factor (),
                       scm_is_eq (get_property (stem, "tuplet-start"), SCM_BOOL_T));
  stems_->push_back (stem);
  last_add_mom_ = now;
  // Eighths at 0 and 1/8 move this to 1/8 and then 1/4.
  extend_mom_ = std::max (extend_mom_, now) + get_event_length (ev, now);
  if (recheck)
    {
      tested_stem_ = stem;
      recheck_beam ();
      tested_stem_ = nullptr;
    }
}

void
Auto_beam_engraver::process_music ()
{
  Moment const now = now_mom ();
  // The collected notes ended before now, as with a skip: their end is 3/8, say, and the time is
  // 1/2.
  if (stems_ && extend_mom_ < now)
    end_beam ();
  if (scm_is_string (get_property (context (), "whichBar")))
    {
      consider_end (measure_position (context ()), shortest_mom_);
      junk_beam ();
      // junk_beam returns early when no group is open, so the shortest duration is reset here.
      start_new_bar ();
    }
  // The stems gathered before this step can still get their beam; consider_begin then refuses a
  // new group.
  if (forbid_)
    end_beam_if_any ();
}

// May run several times in a step. The first counted pass asks the rule; from the third on, a
// group whose notes have ended is closed if no stem was added in this step. The pass between
// leaves time for stems still to be acknowledged.
void
Auto_beam_engraver::process_acknowledged ()
{
  Moment const now = now_mom ();
  if (extend_mom_ > now)
    return;
  if (!process_acknowledged_count_)
    consider_end (measure_position (context ()), shortest_mom_);
  else if (process_acknowledged_count_ > 1 && stems_)
    {
      if (extend_mom_ < now || (extend_mom_ == now && last_add_mom_ != now))
        end_beam ();
      else if (stems_->empty ())
        junk_beam ();
    }
  process_acknowledged_count_++;
}

void
Auto_beam_engraver::stop_translation_timestep ()
{
  typeset_beam ();
  process_acknowledged_count_ = 0;
  forbid_ = nullptr;
}

void
Auto_beam_engraver::finalize ()
{
  typeset_beam ();
  // A group still open when the context ends gets no beam.
  junk_beam ();
}

VO_ADD_TRANSLATOR (Auto_beam_engraver,
                   /* create */ "Beam ",
                   /* doc */ "Generate beams based on measure characteristics"
                   " and observed Stems.  Uses @code{baseMoment},"
                   " @code{beatStructure}, @code{beamExceptions},"
                   " @code{measureLength}, and @code{measurePosition} to decide"
                   " when to start and stop a beam.  Overriding beaming is done"
                   " through @ref{Stem_engraver} properties"
                   " @code{stemLeftBeamCount} and @code{stemRightBeamCount}.",
                   /* read */ "autoBeaming baseMoment beamExceptions"
                   " beamHalfMeasure beatStructure subdivideBeams ",
                   /* write */ "");

// One automatic beam over each grace phrase, ending at its main note.
class Grace_auto_beam_engraver : public Auto_beam_engraver
{
  VO_TRANSLATOR_DECLARATIONS (Grace_auto_beam_engraver);

public:
  void process_music ();

protected:
  bool test_moment (Direction dir, Moment test, Moment dur) override;
  // Grace stems are the ones wanted here, so the filter that passes over them is switched off.
  bool is_same_grace_state (Moment, Moment) override { return true; }

private:
  // The first step of the current main time; none before the first step.
  std::optional<Moment> last_grace_start_;
  Moment last_grace_position_;
};

Grace_auto_beam_engraver::Grace_auto_beam_engraver (Context *c)
  : Auto_beam_engraver (c)
{
}

void
Grace_auto_beam_engraver::boot ()
{
  VO_ADD_LISTENER (Grace_auto_beam_engraver, beam_forbid);
  VO_ADD_ACKNOWLEDGER (Grace_auto_beam_engraver, stem);
  VO_ADD_ACKNOWLEDGER (Grace_auto_beam_engraver, bar_line);
  VO_ADD_ACKNOWLEDGER (Grace_auto_beam_engraver, beam);
  VO_ADD_ACKNOWLEDGER (Grace_auto_beam_engraver, breathing_sign);
  VO_ADD_ACKNOWLEDGER (Grace_auto_beam_engraver, rest);
}

// Later grace steps share the main part, so only the first step of a phrase is stored. The base
// call comes last because it may already ask test_moment.
void
Grace_auto_beam_engraver::process_music ()
{
  Moment const now = now_mom ();
  if (!last_grace_start_ || now.main_part_ > last_grace_start_->main_part_)
    {
      last_grace_start_ = now;
      last_grace_position_ = measure_position (context ());
    }
  Auto_beam_engraver::process_music ();
}

// For two grace sixteenths before position 1/2, the steps have the main part 1/2 and the grace
// parts -1/8, -1/16 and 0: a start is accepted at -1/8, a stop at 0. A main time without grace
// notes is refused both, since its first step has no grace part.
bool
Grace_auto_beam_engraver::test_moment (Direction dir, Moment test, Moment)
{
  if (!last_grace_start_ || !last_grace_start_->grace_part_.sign ())
    return false;
  if (test.main_part_ != last_grace_position_.main_part_)
    return false;
  if (dir == START)
    return test == last_grace_position_;
  return !test.grace_part_.sign ();
}

VO_ADD_TRANSLATOR (Grace_auto_beam_engraver,
                   /* create */ "Beam ",
                   /* doc */ "Generates one autobeam group across an entire"
                   " grace phrase.  As usual, any manual beaming or"
                   " @code{\\noBeam} will block autobeaming, just like setting"
                   " the context property @samp{autoBeaming} to @code{##f}.",
                   /* read */ "autoBeaming ",
                   /* write */ "");
