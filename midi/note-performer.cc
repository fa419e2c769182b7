/*
 * Turns the pitched note events of each time step into audio notes and shortens earlier notes
 * where a grace group or a breath interrupts them. The listeners queue notes and articulations,
 * process_music builds and announces the notes, and stop_translation_timestep keeps them as
 * last_notes_ before it clears the queues. Breaths are not queued but act on last_notes_ at once.
 * Shortening goes to the head of a tie chain, whose length covers the whole chain.
 */
#include "audio-column.hh"
#include "audio-item.hh"
#include "context.hh"
#include "input.hh"
#include "performer.hh"
#include "stream-event.hh"
#include "vora-guile.hh"

#include <climits>
#include <cstdint>
#include <vector>

// Turns pitched note events into sounding notes, with articulation
// lengths and velocities, the grace cut-off and breaths.
class Note_performer : public Performer
{
  VO_TRANSLATOR_DECLARATIONS (Note_performer);

public:
  void process_music ();
  void stop_translation_timestep ();
  void listen_note (Stream_event *ev) { note_events_.push_back (ev); }
  void listen_tie (Stream_event *ev) { articulation_events_.push_back (ev); }
  void listen_articulation (Stream_event *ev)
  {
    articulation_events_.push_back (ev);
  }
  void listen_breathing (Stream_event *ev);

private:
  // The result of EV's midi-length procedure PROC for LENGTH; NOT_MOMENT
  // when it gives no moment, KEPT when it raised (already reported).
  SCM call_midi_length (SCM proc, Moment const &length, Stream_event *ev,
                        SCM kept);
  void cut_off_for_grace (Moment const &now);

  std::vector<Stream_event *> note_events_;
  // These apply to every pitched note of the step; modifiers of a single note come from its own
  // articulations property.
  std::vector<Stream_event *> articulation_events_;
  std::vector<Audio_note *> notes_;
  // Notes of the latest step that had note events; steps without any leave them in place, so a
  // breath after a rest still finds them.
  std::vector<Audio_note *> last_notes_;
  Moment last_start_;
};

Note_performer::Note_performer (Context *c) : Performer (c) {}

void
Note_performer::boot ()
{
  VO_ADD_LISTENER (Note_performer, note);
  VO_ADD_LISTENER (Note_performer, breathing);
  VO_ADD_LISTENER (Note_performer, tie);
  VO_ADD_LISTENER (Note_performer, articulation);
}

namespace
{
bool
is_int32 (SCM x)
{
  return scm_is_exact_integer (x)
         && scm_is_signed_integer (x, INT32_MIN, INT32_MAX);
}

std::string
location_of (Stream_event *ev)
{
  Input const *in = ev ? ev->origin () : nullptr;
  return in ? in->message_location () : "";
}

Moment
column_moment (Audio_note const *note)
{
  return note->get_column () ? note->get_column ()->when () : Moment ();
}
} // namespace

SCM
Note_performer::call_midi_length (SCM proc, Moment const &length,
                                  Stream_event *ev, SCM kept)
{
  std::string const where = location_of (ev);
  return vo_protected_call (
    proc, scm_list_2 (length.smobbed_copy (), context ()->self_cell ()),
    where.c_str (), kept);
}

void
Note_performer::cut_off_for_grace (Moment const &now)
{
  for (Audio_note *n : last_notes_)
    {
      Audio_note *head = n->tie_head ();
      if (!head->get_column ())
        continue;
      Moment const start = head->get_column ()->when ();
      // Only ever shortens: a head that has ended by now keeps its length.
      if (start + head->length > now)
        head->length = now - start;
    }
}

void
Note_performer::process_music ()
{
  if (note_events_.empty ())
    return;
  SCM const tp = get_property (this, "instrumentTransposition");
  Pitch const transposing = unsmob<Pitch> (tp) ? *unsmob<Pitch> (tp) : Pitch ();
  Moment const now = now_mom ();
  // True only on entering grace time from main time, so later notes of a grace group do not cut
  // the earlier ones.
  bool const grace_cut = now.grace_part_.sign () && !last_start_.grace_part_.sign ();
  bool cut_done = false;
  // A fresh cell: the answer of a call that raised.
  SCM const kept = scm_cons (SCM_BOOL_F, SCM_EOL);

  for (Stream_event *ev : note_events_)
    {
      Pitch const *pitch = unsmob<Pitch> (get_property (ev, "pitch"));
      if (!pitch)
        continue;
      Moment length = get_event_length (ev, now);

      std::vector<SCM> modifiers;
      // Order matters, as each midi-length procedure receives the length the one before it left:
      // halving 1/4 and then taking 3/4 of it gives 3/32. Articulations of the step come before
      // the note's own.
      for (Stream_event *a : articulation_events_)
        modifiers.push_back (a->self_cell ());
      for (SCM s = get_property (ev, "articulations"); scm_is_pair (s);
           s = SCM_CDR (s))
        modifiers.push_back (SCM_CAR (s));

      bool tie = false;
      int64_t extra = 0;
      for (SCM m : modifiers)
        {
          Stream_event *mod = unsmob<Stream_event> (m);
          if (!mod)
            continue;
          if (in_event_class (mod, "tie-event"))
            tie = true;
          SCM const proc = get_property (mod, "midi-length");
          if (vo_is_procedure (proc))
            {
              SCM const r = call_midi_length (proc, length, mod, kept);
              // A raised error gives kept, which is a pair and no moment, so the length stays as
              // it was.
              if (Moment const *l = unsmob<Moment> (r))
                length = *l;
            }
          SCM const v = get_property (mod, "midi-extra-velocity");
          if (is_int32 (v))
            {
              // Summed in 64 bits and clamped at each step, so neither the addition nor the later
              // cast to int can overflow.
              extra += scm_to_int32 (v);
              if (extra > INT_MAX)
                extra = INT_MAX;
              else if (extra < INT_MIN)
                extra = INT_MIN;
            }
        }

      Audio_note *note
        = new Audio_note (*pitch, length, tie, transposing, int (extra));
      if (Input const *in = ev->origin ())
        note->origin = *in;
      announce_element (Audio_element_info (note, ev));
      notes_.push_back (note);

      // Once a step: later runs would change nothing.
      if (grace_cut && !cut_done)
        {
          // Reached only after a pitched note was made; a grace step without one leaves the
          // earlier notes whole.
          cut_off_for_grace (now);
          cut_done = true;
        }
    }
  scm_remember_upto_here_2 (tp, kept);
}

void
Note_performer::stop_translation_timestep ()
{
  if (!note_events_.empty ())
    {
      last_notes_ = notes_;
      last_start_ = now_mom ();
    }
  note_events_.clear ();
  articulation_events_.clear ();
  notes_.clear ();
}

void
Note_performer::listen_breathing (Stream_event *ev)
{
  SCM const proc = get_property (ev, "midi-length");
  if (!vo_is_procedure (proc))
    return;
  Moment const now = now_mom ();
  // Compared by identity below; being a fresh pair, it cannot be mistaken for anything the
  // procedure returns.
  SCM const kept = scm_cons (SCM_BOOL_F, SCM_EOL);
  for (Audio_note *n : last_notes_)
    {
      if (!n->get_column ())
        continue;
      Moment const start = n->get_column ()->when ();
      Moment const elapsed = now - start;
      SCM const r = call_midi_length (proc, elapsed, ev, kept);
      // An error keeps the length.
      if (scm_is_eq (r, kept))
        continue;
      Moment const *l = unsmob<Moment> (r);
      // Without a moment in the answer the note ends at the breath itself.
      Moment const new_length = l ? *l : elapsed;
      Audio_note *head = n->tie_head ();
      // The answer counts from this note, the head's length from the head: a head at 0 tied to a
      // note at 1/2 with the answer 3/8 gets 1/2 + 3/8 = 7/8.
      Moment const total = (start - column_moment (head)) + new_length;
      if (total < head->length)
        head->length = total;
    }
  scm_remember_upto_here_1 (kept);
}

VO_ADD_TRANSLATOR (Note_performer,
                   /* grobs */ "",
                   /* desc */ "",
                   /* read */ "",
                   /* write */ "");
