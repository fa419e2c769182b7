#include "beam.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "misc.hh"
#include "spanner.hh"
#include "stem.hh"
#include "stream-event.hh"

#include <algorithm>
#include <string>

// The beams of a tremolo between two or more notes: every stem from the
// start of the tremolo span to its stop joins one beam.
class Chord_tremolo_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Chord_tremolo_engraver);

public:
  void listen_tremolo_span (Stream_event *ev);
  void acknowledge_stem (Grob_info info);
  void process_music ();
  void finalize () override;

private:
  void forget ();

  // Held across steps until the stop; the listener protects it.
  Stream_event *repeat_ = nullptr;
  // A grob of the system.
  Spanner *beam_ = nullptr;
  Grob *previous_stem_ = nullptr;
  int flags_ = 0;
  int repeat_log_ = 0;
};

Chord_tremolo_engraver::Chord_tremolo_engraver (Context *c) : Engraver (c) {}

void
Chord_tremolo_engraver::boot ()
{
  VO_ADD_LISTENER (Chord_tremolo_engraver, tremolo_span);
  VO_ADD_ACKNOWLEDGER (Chord_tremolo_engraver, stem);
}

namespace
{
// An integer property V of EV that must be positive: 1 when it is no
// integer, and with MESSAGE when it is one of 0 or less.
int
positive_property (Stream_event *ev, SCM v, std::string const &message)
{
  if (!is_scm<int> (v))
    return 1;
  int const i = from_scm<int> (v);
  if (i > 0)
    return i;
  ev->warning (message);
  return 1;
}
} // namespace

void
Chord_tremolo_engraver::forget ()
{
  repeat_ = nullptr;
  beam_ = nullptr;
  previous_stem_ = nullptr;
}

void
Chord_tremolo_engraver::listen_tremolo_span (Stream_event *ev)
{
  SCM sd = get_property (ev, "span-direction");
  if (!is_scm<Direction> (sd))
    return;
  Direction const d = from_scm<Direction> (sd);
  if (d == START)
    {
      if (repeat_)
        {
          warn_reassign_event_ptr (*repeat_, ev);
          return;
        }
      repeat_ = ev;
      int const type
        = positive_property (ev, get_property (ev, "tremolo-type"),
                             _ ("tremolo type must be positive"));
      int const count
        = positive_property (ev, get_property (ev, "repeat-count"),
                             _ ("tremolo repeat count must be positive"));
      flags_ = std::max (intlog2 (type) - 2, 0);
      repeat_log_ = intlog2 (count);
    }
  else if (d == STOP)
    {
      if (!repeat_)
        ev->warning (_ ("No tremolo to end"));
      forget ();
    }
}

void
Chord_tremolo_engraver::process_music ()
{
  if (repeat_ && !beam_)
    beam_ = make_spanner ("Beam", repeat_->self_cell ());
}

void
Chord_tremolo_engraver::acknowledge_stem (Grob_info info)
{
  if (!beam_)
    return;
  Grob *stem = info.grob ();
  if (previous_stem_)
    {
      announce_end_grob (beam_, previous_stem_->self_cell ());
      Stem::set_beaming (previous_stem_, flags_, RIGHT);
      Stem::set_beaming (stem, flags_, LEFT);
    }
  if (Stem::duration_log (stem) != 1)
    set_property (beam_, "gap-count",
                  scm_from_int (std::min (flags_, repeat_log_ + 1)));
  Stream_event *ev = info.ultimate_event_cause ();
  if (ev && in_event_class (ev, "rhythmic-event"))
    Beam::add_stem (beam_, stem);
  else
    stem->warning (_ ("stem must have Rhythmic structure"));
  previous_stem_ = stem;
}

void
Chord_tremolo_engraver::finalize ()
{
  if (!beam_)
    return;
  repeat_->warning (_ ("unterminated chord tremolo"));
  announce_end_grob (beam_, SCM_EOL);
  beam_->suicide ();
  forget ();
}

VO_ADD_TRANSLATOR (Chord_tremolo_engraver,
                   /* create */ "Beam ",
                   /* doc */ "Generate beams for tremolo repeats.",
                   /* read */ "",
                   /* write */ "");
