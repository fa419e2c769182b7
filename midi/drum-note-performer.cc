/*
 * Collects the note events of a time step and, in process_music, turns those whose drum type has a
 * pitch in the table into notes, each announced together with its event. Articulations on an event
 * can replace the length, mark a tie and add velocity. The event list is the only state kept
 * between calls: process_music drains it, and the end of the step clears it.
 */
#include "audio-item.hh"
#include "context.hh"
#include "input.hh"
#include "performer.hh"
#include "stream-event.hh"
#include "vora-guile.hh"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

// Plays drum notes on the pitches of drumPitchTable.
class Drum_note_performer : public Performer
{
  VO_TRANSLATOR_DECLARATIONS (Drum_note_performer);

public:
  void process_music ();
  void stop_translation_timestep () { note_events_.clear (); }
  void listen_note (Stream_event *ev) { note_events_.push_back (ev); }

private:
  std::vector<Stream_event *> note_events_;
};

Drum_note_performer::Drum_note_performer (Context *c) : Performer (c) {}

void
Drum_note_performer::boot ()
{
  VO_ADD_LISTENER (Drum_note_performer, note);
}

void
Drum_note_performer::process_music ()
{
  if (note_events_.empty ())
    return;
  SCM const table = get_property (this, "drumPitchTable");
  // scm_hashq_ref needs a real hash table, so an unset or wrong property is caught here; the loop
  // then drains the events without announcing anything.
  bool const is_table = scm_is_true (scm_hash_table_p (table));
  Moment const now = now_mom ();
  // A fresh cell: the answer of a call that raised.
  SCM const kept = scm_cons (SCM_BOOL_F, SCM_EOL);
  // Events come off the back, so the last one heard is announced first. Popping before the checks
  // lets every `continue` still make progress.
  while (!note_events_.empty ())
    {
      Stream_event *ev = note_events_.back ();
      note_events_.pop_back ();
      SCM const type = get_property (ev, "drum-type");
      if (!is_table || !scm_is_symbol (type))
        continue;
      Pitch const *pitch
        = unsmob<Pitch> (scm_hashq_ref (table, type, SCM_EOL));
      if (!pitch)
        continue;
      Moment length = get_event_length (ev, now);
      bool tie = false;
      // The sum is held in 64 bits so that adding a 32-bit value cannot overflow before the clamp:
      // INT_MAX plus 5 comes back as INT_MAX.
      int64_t extra = 0;
      for (SCM s = get_property (ev, "articulations"); scm_is_pair (s);
           s = SCM_CDR (s))
        {
          Stream_event *mod = unsmob<Stream_event> (SCM_CAR (s));
          if (!mod)
            continue;
          if (in_event_class (mod, "tie-event"))
            tie = true;
          SCM const proc = get_property (mod, "midi-length");
          if (vo_is_procedure (proc))
            {
              Input const *in = mod->origin ();
              std::string const where = in ? in->message_location () : "";
              // Each procedure receives the length left by the one before it, in list order. A
              // result that is not a Moment, such as the cell of a failed call, leaves the length
              // as it was.
              SCM const r = vo_protected_call (
                proc,
                scm_list_2 (length.smobbed_copy (), context ()->self_cell ()),
                where.c_str (), kept);
              if (Moment const *l = unsmob<Moment> (r))
                length = *l;
            }
          SCM const v = get_property (mod, "midi-extra-velocity");
          if (scm_is_exact_integer (v)
              && scm_is_signed_integer (v, INT32_MIN, INT32_MAX))
            extra = std::clamp<int64_t> (extra + scm_to_int32 (v), INT_MIN,
                                         INT_MAX);
        }
      Audio_note *note
        = new Audio_note (*pitch, length, tie, Pitch (), int (extra));
      if (Input const *in = ev->origin ())
        note->origin = *in;
      announce_element (Audio_element_info (note, ev));
    }
  scm_remember_upto_here_2 (table, kept);
}

VO_ADD_TRANSLATOR (Drum_note_performer,
                   /* grobs */ "",
                   /* desc */ "Play drum notes.",
                   /* read */ "",
                   /* write */ "");
