/*
 * Makes one stem per time step, on the first note head with a duration, and attaches the later
 * heads of that step to it. Tuplet and tremolo events heard earlier are stored and used when the
 * stem is made. Flags are created at once but judged only in finalize, where those on beamed stems
 * are killed. stop_translation_timestep settles the stem's direction and beam counts, then forgets
 * the stem and the events.
 */
#include "context.hh"
#include "duration.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "misc.hh"
#include "rhythmic-head.hh"
#include "stem.hh"
#include "stream-event.hh"

#include <vector>

// Gives the notes of a voice their stems and flags.
class Stem_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Stem_engraver);

public:
  void listen_tuplet_span (Stream_event *ev);
  void listen_tremolo (Stream_event *ev);
  void acknowledge_rhythmic_head (Grob_info info);
  void stop_translation_timestep ();
  void finalize () override;

private:
  void make_stem (Grob_info info, bool tuplet_start);
  void kill_unused_flags ();

  Item *stem_ = nullptr;
  Item *tremolo_ = nullptr;
  // Held for one step; the listener protects it.
  Stream_event *tremolo_ev_ = nullptr;
  // Grobs the system holds; examined once, at the end.
  std::vector<Item *> flags_;
  bool tuplet_start_ = false;
};

Stem_engraver::Stem_engraver (Context *c) : Engraver (c) {}

void
Stem_engraver::boot ()
{
  VO_ADD_LISTENER (Stem_engraver, tuplet_span);
  VO_ADD_LISTENER (Stem_engraver, tremolo);
  VO_ADD_ACKNOWLEDGER (Stem_engraver, rhythmic_head);
}

void
Stem_engraver::listen_tuplet_span (Stream_event *ev)
{
  SCM d = get_property (ev, "span-direction");
  if (is_scm<int> (d) && from_scm<int> (d) == START)
    {
      // The event may come before or after the stem: an existing stem is marked directly, and the
      // flag below serves one made later in the step.
      if (stem_)
        set_property (stem_, "tuplet-start", SCM_BOOL_T);
      tuplet_start_ = true;
    }
}

void
Stem_engraver::listen_tremolo (Stream_event *ev)
{
  if (!tremolo_ev_)
    tremolo_ev_ = ev;
  else
    warn_reassign_event_ptr (*tremolo_ev_, ev);
}

// Makes the stem and its stub and, if a tremolo event is stored, the tremolo. The returns after a
// warning leave a complete stem without a tremolo.
void
Stem_engraver::make_stem (Grob_info gi, bool tuplet_start)
{
  stem_ = make_item ("Stem", gi.grob ()->self_cell ());
  if (tuplet_start)
    set_property (stem_, "tuplet-start", SCM_BOOL_T);
  (void) make_item ("StemStub", gi.grob ()->self_cell ());
  if (!tremolo_ev_)
    return;
  SCM type = get_property (tremolo_ev_, "tremolo-type");
  // A tremolo type that is no integer counts as 8.
  int const requested = is_scm<int> (type) ? from_scm<int> (type) : 8;
  if (requested <= 0)
    {
      tremolo_ev_->warning (_ ("tremolo type must be positive"));
      return;
    }
  Stream_event *cause = gi.event_cause ();
  Duration const *dur
    = cause ? unsmob<Duration> (get_property (cause, "duration")) : nullptr;
  // Without a duration the head is treated as a quarter, whose log is 2.
  int const log = dur ? dur->duration_log () : 2;
  // Flags or beams of the note already count as strokes. Type 32 on a quarter gives 5 - 2 - 0 = 3
  // strokes, on an eighth (log 3) 5 - 2 - 1 = 2. Type 8 on an eighth gives 0, which is refused
  // below.
  int const strokes = intlog2 (requested) - 2 - (log > 2 ? log - 2 : 0);
  if (strokes <= 0)
    {
      tremolo_ev_->warning (_ ("tremolo duration is too long"));
      return;
    }
  tremolo_ = make_item ("StemTremolo", tremolo_ev_->self_cell ());
  set_property (tremolo_, "flag-count", scm_from_int (strokes));
  tremolo_->set_parent (stem_, X);
  // Stem and tremolo refer to each other, so either can be reached from the other.
  set_object (stem_, "tremolo-flag", tremolo_->self_cell ());
  set_object (tremolo_, "stem", stem_->self_cell ());
}

namespace
{
// Halves share the quarters' stem, breves the whole notes'.
int
stem_type (int log)
{
  return log == 1 ? 2 : log == -1 ? 0 : log;
}
} // namespace

void
Stem_engraver::acknowledge_rhythmic_head (Grob_info gi)
{
  Grob *head = gi.grob ();
  // A head that already has a stem is left alone, so it cannot be added to a second one.
  if (Rhythmic_head::get_stem (head))
    return;
  Stream_event *cause = gi.event_cause ();
  if (!cause)
    return;
  Duration const *dur = unsmob<Duration> (get_property (cause, "duration"));
  if (!dur)
    return;
  if (!stem_)
    make_stem (gi, tuplet_start_);

  int const s = stem_type (Stem::duration_log (stem_));
  int const h = stem_type (dur->duration_log ());
  // A mismatch only warns; the head joins the stem all the same.
  if (s != h)
    {
      // Turns the log into a fraction for the message: 3 gives 1/8, -2 gives 4/1. The cap at 30
      // keeps the shift within an int.
      int const num = s < 0 ? 1 << std::min (-s, 30) : 1;
      int const den = s > 0 ? 1 << std::min (s, 30) : 1;
      cause->warning (
        _f ("adding note head to incompatible stem (type = %d/%d)", num, den));
      cause->warning (_ ("maybe input should specify polyphonic voices"));
    }
  Stem::add_head (stem_, head);

  // Logs above 2 are eighths and shorter. The lookup of the flag object keeps further heads of a
  // chord from adding a second flag to the stem.
  if (Stem::is_normal_stem (stem_) && Stem::duration_log (stem_) > 2
      && !unsmob<Grob> (get_object (stem_, "flag")))
    {
      Item *flag = make_item ("Flag", stem_->self_cell ());
      flag->set_parent (stem_, X);
      set_object (stem_, "flag", flag->self_cell ());
      flags_.push_back (flag);
    }
  if (tuplet_start_)
    set_property (stem_, "tuplet-start", SCM_BOOL_T);
}

void
Stem_engraver::kill_unused_flags ()
{
  // A beam may be attached long after its stems were made, so the choice between flag and beam
  // waits until the end. A beam that has been killed does not count, and the flag then stays.
  for (Item *flag : flags_)
    {
      // The stem was set as the flag's X parent on creation, which is how it is found again here.
      Grob *stem = flag->get_parent (X);
      Grob *beam = stem ? unsmob<Grob> (get_object (stem, "beam")) : nullptr;
      if (beam && beam->is_live ())
        flag->suicide ();
    }
}

void
Stem_engraver::finalize ()
{
  kill_unused_flags ();
  flags_.clear ();
}

void
Stem_engraver::stop_translation_timestep ()
{
  tremolo_ = nullptr;
  if (stem_)
    {
      // A stem points up or down: a direction of 0 or '() set for it
      // (overrides and tweaks are in place by now) is no direction given,
      // and the stem decides as it does by default.
      SCM const dir = get_property_data (stem_, "direction");
      if (scm_is_eq (dir, scm_from_int (CENTER)) || scm_is_null (dir))
        set_property (stem_, "direction", Stem::calc_direction_proc);
      for (Direction d : {LEFT, RIGHT})
        {
          SCM const name = d == LEFT ? vo_symbol2scm ("stemLeftBeamCount")
                                     : vo_symbol2scm ("stemRightBeamCount");
          SCM prop = context ()->internal_get_property (name);
          // A count is meant for one stem: it is applied and then unset in this context, so the
          // next stem does not inherit it. In a step without a stem it is not read and stays for a
          // later one.
          if (scm_is_real (prop))
            {
              Stem::set_beaming (stem_, robust_int (prop, 0), d);
              context ()->unset_property (name);
            }
        }
      stem_ = nullptr;
    }
  // The tuplet mark and the tremolo event end with their step, even if no stem used them.
  tuplet_start_ = false;
  tremolo_ev_ = nullptr;
}

VO_ADD_TRANSLATOR (Stem_engraver,
                   /* create */ "Flag Stem StemStub StemTremolo ",
                   /* doc */ "Create stems, flags and single-stem tremolos.  It"
                   " also works together with the beam engraver for"
                   " overriding beaming.",
                   /* read */ "stemLeftBeamCount stemRightBeamCount whichBar ",
                   /* write */ "");
