/*
 * Ties a note to an earlier one of matching pitch that is waiting for it.
 * acknowledge_audio_element () looks for a partner in waiting_heads_ and files the new note for
 * this step; stop_translation_timestep () then moves the notes that carry a tie into
 * waiting_heads_. Since that happens only at the end of the step, notes of one chord cannot tie to
 * each other. tieMelismaBusy follows the waiting notes at the start of a step and is switched on
 * by a new tie in process_music ().
 */
#include "audio-item.hh"
#include "context.hh"
#include "performer.hh"
#include "pitch-wait-list.hh"
#include "stream-event.hh"

#include <vector>

// Joins tied notes into one sounding note.
class Tie_performer : public Performer
{
  VO_TRANSLATOR_DECLARATIONS (Tie_performer);

public:
  void listen_tie (Stream_event *ev) { tie_event_ = ev; }
  void acknowledge_audio_element (Audio_element_info info) override;
  void start_translation_timestep ();
  void process_music ();
  void stop_translation_timestep ();

private:
  // A note that may wait for a later one; its pitch is kept as a value.
  struct Pending_head
  {
    Audio_note *note = nullptr;
    // The note's start plus its length, from which the gap to its successor is counted.
    Moment end_moment;
    bool has_pitch = false;
    Pitch pitch;
  };

  void set_busy (bool busy);

  Stream_event *tie_event_ = nullptr;
  // Notes without a tie event of their own; they wait only if tie_event_ is set in this step.
  std::vector<Pending_head> step_heads_;
  std::vector<Pending_head> step_tied_heads_;
  Pitch_wait_list<Pending_head> waiting_heads_;
};

Tie_performer::Tie_performer (Context *c) : Performer (c) {}

void
Tie_performer::boot ()
{
  VO_ADD_LISTENER (Tie_performer, tie);
}

void
Tie_performer::set_busy (bool busy)
{
  context ()->internal_set_property (vo_symbol2scm ("tieMelismaBusy"),
                                     scm_from_bool (busy));
}

void
Tie_performer::start_translation_timestep ()
{
  set_busy (!waiting_heads_.empty ());
}

void
Tie_performer::process_music ()
{
  if (tie_event_)
    set_busy (true);
}

void
Tie_performer::acknowledge_audio_element (Audio_element_info inf)
{
  Audio_note *an = dynamic_cast<Audio_note *> (inf.elem_);
  if (!an)
    return;

  Moment const now = now_mom ();
  Pending_head h;
  h.note = an;
  h.end_moment = now + an->length;
  Pitch const *cause_pitch
    = inf.event_ ? unsmob<Pitch> (get_property (inf.event_, "pitch")) : nullptr;
  if (cause_pitch)
    {
      h.has_pitch = true;
      h.pitch = *cause_pitch;
    }
  if (an->tie_event)
    step_tied_heads_.push_back (h);
  else
    step_heads_.push_back (h);

  // Notes without a pitched cause never tie.
  if (!cause_pitch)
    return;
  // An exact match is preferred; the looser search runs only when there is none.
  for (bool exact : {true, false})
    {
      std::vector<Pitch_wait_list<Pending_head>::Key> const found
        = waiting_heads_.candidates (cause_pitch, exact);
      if (found.empty ())
        continue;
      Pending_head const &w = waiting_heads_.get (found.front ());
      // The second argument is the gap: a note ending at 1/4 and one starting at 1/2 give 1/4,
      // adjoining notes give 0. The waiting note is used before its removal, and it serves one
      // successor only.
      an->tie_to (w.note, now - w.end_moment);
      waiting_heads_.remove (found.front ());
      return;
    }
}

void
Tie_performer::stop_translation_timestep ()
{
  Moment const now = now_mom ();
  // Runs before this step's notes are added, so only older ones can expire here.
  if (!scm_is_eq (get_property (context (), "tieWaitForNote"), SCM_BOOL_T))
    for (auto k : waiting_heads_.ending_before (now, true))
      waiting_heads_.remove (k);

  auto wait = [this] (Pending_head const &h) {
    waiting_heads_.add (h, h.has_pitch ? &h.pitch : nullptr, h.end_moment);
  };
  if (tie_event_)
    for (Pending_head const &h : step_heads_)
      wait (h);
  for (Pending_head const &h : step_tied_heads_)
    wait (h);

  tie_event_ = nullptr;
  step_heads_.clear ();
  step_tied_heads_.clear ();
}

VO_ADD_TRANSLATOR (Tie_performer,
                   /* create */ "",
                   /* doc */ "Generate ties between note heads of equal pitch.",
                   /* read */ "tieWaitForNote",
                   /* write */ "tieMelismaBusy");
