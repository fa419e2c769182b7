/*
 * Divides the performance into consecutive volume spans and gives the notes of a step the span
 * that is open when the step ends. Dynamic events are stored as they are heard; process_music then
 * closes the open span and opens the next one. Closed spans wait in a depart queue and a return
 * queue, because the volume a hairpin leads to is known only once a later dynamic, another turn or
 * the end of the context arrives. finish_queued_spans then fills in the volumes, and finalize
 * flushes what is still waiting.
 */
#include "dynamic-performer.hh"

#include "audio-item.hh"
#include "context.hh"
#include "input.hh"
#include "international.hh"
#include "performer.hh"
#include "stream-event.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <algorithm>
#include <string>
#include <vector>

Dynamic_performer::Dynamic_performer (Context *c) : Performer (c) {}

void
Dynamic_performer::boot ()
{
  VO_ADD_LISTENER (Dynamic_performer, decrescendo);
  VO_ADD_LISTENER (Dynamic_performer, crescendo);
  VO_ADD_LISTENER (Dynamic_performer, absolute_dynamic);
}

namespace
{
std::string
location_of (Stream_event *ev)
{
  Input const *in = ev ? ev->origin () : nullptr;
  return in ? in->message_location () : "";
}

bool
is_direction (SCM x)
{
  return scm_is_exact_integer (x) && scm_is_signed_integer (x, -1, 1);
}
} // namespace

// Keeps the remembered procedure alive, so that its cell cannot be reused for another procedure
// that would then compare equal to it in equalize_volume.
void
Dynamic_performer::derived_mark () const
{
  scm_gc_mark (failed_equalizer_);
}

// The first event of a step keeps the slot; a later one only leads to the warning. SLOT is a
// reference to the member pointer, so the assignment reaches the member.
void
Dynamic_performer::store (Stream_event *&slot, Stream_event *ev)
{
  if (slot)
    warn_reassign_event_ptr (*slot, ev);
  else
    slot = ev;
}

void
Dynamic_performer::listen_absolute_dynamic (Stream_event *ev)
{
  store (absolute_event_, ev);
}

// A span-direction that is missing or out of range, or is 0, still takes the start slot but leaves
// next_grow_dir_ alone, so such an event begins a span of constant volume.
void
Dynamic_performer::listen_hairpin (Stream_event *ev, int grow)
{
  SCM const sd = get_property (ev, "span-direction");
  if (!is_direction (sd))
    {
      store (start_event_, ev);
      return;
    }
  int const d = scm_to_int (sd);
  if (d == 1)
    store (stop_event_, ev);
  else
    {
      // Read before store fills the slot, so that a second hairpin in the same step cannot change
      // the direction set by the first.
      bool const was_free = !start_event_;
      store (start_event_, ev);
      if (was_free && d == -1)
        next_grow_dir_ = grow;
    }
}

void
Dynamic_performer::acknowledge_audio_element (Audio_element_info info)
{
  if (Audio_note *n = dynamic_cast<Audio_note *> (info.elem_))
    notes_.push_back (n);
}

// Maps V linearly into the range of the instrument: with a minimum of 0.2 and a maximum of 0.7,
// 0.5 becomes 0.2 + 0.5 * 0.5 = 0.45. Setting either context property is enough to bypass the
// equalizer; the other bound then comes from the constants. Reversed bounds count as a range of no
// length, which gives the lower bound argument itself.
double
Dynamic_performer::equalize_volume (double v)
{
  SCM const min = get_property (this, "midiMinimumVolume");
  SCM const max = get_property (this, "midiMaximumVolume");
  if (scm_is_real (min) || scm_is_real (max))
    {
      double const left = scm_is_real (min) ? scm_to_double (min)
                                            : Audio_span_dynamic::MINIMUM_VOLUME;
      double const right = scm_is_real (max)
                             ? scm_to_double (max)
                             : Audio_span_dynamic::MAXIMUM_VOLUME;
      double const length = left < right ? right - left : 0;
      v = left + v * length;
    }
  else
    {
      SCM name = get_property (this, "midiInstrument");
      if (!scm_is_string (name))
        name = get_property (this, "instrumentName");
      if (!scm_is_string (name))
        name = scm_from_utf8_string ("piano");
      // VALUE starts out as a string, so without a usable equalizer the pair test below fails and
      // V goes on to the clamp unchanged.
      SCM value = name;
      SCM const eq = get_property (this, "instrumentEqualizer");
      if (vo_is_procedure (eq) && !scm_is_eq (eq, failed_equalizer_))
        {
          // A fresh cell: the answer of a call that raised.
          SCM const kept = scm_cons (SCM_BOOL_F, SCM_EOL);
          value = vo_protected_call (eq, scm_list_1 (name),
                                     where_.message_location ().c_str (),
                                     kept);
          // The comparison is by identity, so only a failed call matches and an ordinary answer of
          // #f does not. Setting a different procedure later gets a new try.
          if (scm_is_eq (value, kept))
            failed_equalizer_ = eq;
        }
      if (scm_is_pair (value) && scm_is_real (scm_car (value))
          && scm_is_real (scm_cdr (value)))
        {
          double const low = scm_to_double (scm_car (value));
          double const high = scm_to_double (scm_cdr (value));
          double const length = low < high ? high - low : 0;
          v = low + v * length;
        }
      scm_remember_upto_here_2 (name, value);
    }
  return std::clamp (v, Audio_span_dynamic::MINIMUM_VOLUME,
                     Audio_span_dynamic::MAXIMUM_VOLUME);
}

// DFLT is the answer when there is no function, when the call fails (#f is not a real number) and
// when the result is not a real number.
double
Dynamic_performer::look_up_absolute_volume (Stream_event *ev, double dflt)
{
  SCM const proc = get_property (this, "dynamicAbsoluteVolumeFunction");
  if (!vo_is_procedure (proc))
    return dflt;
  std::string const where = location_of (ev);
  SCM const r = vo_protected_call (proc, scm_list_1 (get_property (ev, "text")),
                                   where.c_str (), SCM_BOOL_F);
  return scm_is_real (r) ? scm_to_double (r) : dflt;
}

// Spreads the change over the spans that have a direction, in proportion to their durations. From
// 0.4 to 0.8 over durations 1 and 3, the first span ends at 0.4 + 0.4 * 1 / 4 = 0.5 and the second
// at 0.8. A span without direction holds the volume reached so far and does not count towards the
// elapsed time.
void
Dynamic_performer::DynamicQueue::set_volume (double start, double target)
{
  double elapsed = 0;
  double v = start;
  for (UnfinishedSpan &s : spans)
    {
      if (s.direction)
        {
          elapsed += s.dynamic->duration;
          // A series of no length reaches its target at once.
          double const w
            = change_duration > 0
                ? start + (target - start) * elapsed / change_duration
                : target;
          s.dynamic->set_volume (v, w);
          v = w;
        }
      else
        s.dynamic->set_volume (v, v);
    }
}

// Picks the queue by state_, so it has to run before drive_state_machine moves on to the hairpin
// that begins in this step.
void
Dynamic_performer::close_and_enqueue_span ()
{
  if (!open_span_.dynamic)
    {
      programming_error (_ ("no open dynamic span"));
      return;
    }
  DynamicQueue &q = state_ == STATE_RETURN ? return_queue_ : depart_queue_;
  double const lowest = equalize_volume (0.1);
  double const highest = equalize_volume (Audio_span_dynamic::MAXIMUM_VOLUME);
  // The end has to be set before the duration is added below.
  open_span_.dynamic->set_end_moment (performance_mom ());
  if (open_span_.direction)
    q.change_duration += open_span_.dynamic->duration;
  // The limits come from the properties in force as the span closes, and the last span closed
  // decides for its queue.
  q.min_target_volume = lowest;
  q.max_target_volume = highest;
  q.spans.push_back (open_span_);
  open_span_ = UnfinishedSpan ();
}

// Returns true when a new departure begins and the queued spans must be finished first. Crescendo,
// decrescendo, crescendo goes from INITIAL to DEPART, then RETURN, then back to DEPART with true.
// A hairpin that repeats the current direction, or a DIR of 0, changes nothing. depart_dir_ can
// stay as it is on the way back, since DIR equals it.
bool
Dynamic_performer::drive_state_machine (int dir)
{
  switch (state_)
    {
    case STATE_INITIAL:
      if (dir)
        {
          state_ = STATE_DEPART;
          depart_dir_ = dir;
        }
      return false;
    case STATE_DEPART:
      if (dir && dir == -depart_dir_)
        state_ = STATE_RETURN;
      return false;
    case STATE_RETURN:
      if (dir && dir == depart_dir_)
        {
          state_ = STATE_DEPART;
          return true;
        }
      return false;
    }
  return false;
}

double
Dynamic_performer::calc_departure_volume (int dir, double start, double end,
                                          double lowest, double highest)
{
  if (!dir)
    return start;
  double const lo = std::min ({start, end, lowest});
  double const hi = std::max ({start, end, highest});
  double const range = hi - lo;
  double v;
  if (dir > 0)
    v = std::max (std::min (start, end) + 0.25 * range,
                  std::max (start, end) + 0.07 * range);
  else
    v = std::min (std::max (start, end) - 0.25 * range,
                  std::min (start, end) - 0.07 * range);
  return std::clamp (v, lo, hi);
}

// Sets the volumes of all queued spans, empties the queues and returns the volume for the span
// that follows. A negative TARGET means that no dynamic is known.
double
Dynamic_performer::finish_queued_spans (double target)
{
  if (depart_queue_.spans.empty ())
    {
      programming_error (_ ("no dynamic span to finish"));
      return target;
    }
  double const start = depart_queue_.spans.front ().dynamic->start_volume;
  int const dir = depart_dir_;
  if (!return_queue_.spans.empty ())
    {
      // Without a target, a hairpin pair comes back to the volume it started from.
      double const t = target >= 0 ? target : start;
      double const departure
        = calc_departure_volume (dir, start, t, depart_queue_.min_target_volume,
                                 depart_queue_.max_target_volume);
      depart_queue_.set_volume (start, departure);
      return_queue_.set_volume (departure, t);
      depart_queue_.clear ();
      return_queue_.clear ();
      return t;
    }
  double const diff = target - start;
  int const sign = diff > 0 ? 1 : diff < 0 ? -1 : 0;
  // A target lying the wrong way is not used for the ramp. A crescendo from 0.5 before a dynamic
  // of 0.4 still rises to the computed volume, and 0.4 is returned so that the next span drops to
  // it.
  double const end
    = target >= 0 && sign == dir
        ? target
        : calc_departure_volume (dir, start, start,
                                 depart_queue_.min_target_volume,
                                 depart_queue_.max_target_volume);
  depart_queue_.set_volume (start, end);
  depart_queue_.clear ();
  return target >= 0 ? target : end;
}

void
Dynamic_performer::process_music ()
{
  processed_ = true;
  if (skipping_)
    {
      // Skipping from moment 2 to moment 5 lowers the offset by 3, so performance_mom gives 2
      // again at moment 5.
      skip_offset_ -= now_mom () - skip_start_;
      skipping_ = false;
    }
  if (Stream_event *ev = start_event_   ? start_event_
                         : absolute_event_ ? absolute_event_
                                           : stop_event_)
    where_ = ev->origin () ? *ev->origin () : Input ();
  // A negative volume means "not known yet", here and in finish_queued_spans.
  double volume = -1;
  if (absolute_event_)
    volume = equalize_volume (look_up_absolute_volume (
      absolute_event_, Audio_span_dynamic::DEFAULT_VOLUME));

  if (open_span_.dynamic)
    {
      // Without a dynamic event the open span simply runs on into this step.
      if (!start_event_ && !stop_event_ && !absolute_event_)
        return;
      close_and_enqueue_span ();
      if (absolute_event_)
        {
          // Reset after the close, which still needs the old state, and before
          // drive_state_machine, so that a hairpin on the same step counts as a fresh departure
          // from this dynamic.
          state_ = STATE_INITIAL;
          volume = finish_queued_spans (volume);
        }
    }
  else if (!absolute_event_)
    volume = equalize_volume (Audio_span_dynamic::DEFAULT_VOLUME);

  if (drive_state_machine (next_grow_dir_))
    volume = finish_queued_spans (volume);
  // Reached when a span was closed but its queue still waits for a target. The value stands in
  // until finish_queued_spans sets the volumes of the new span too.
  if (volume < 0)
    volume = equalize_volume (Audio_span_dynamic::DEFAULT_VOLUME);

  Audio_span_dynamic *span
    = new Audio_span_dynamic (performance_mom (), volume);
  open_span_.dynamic = span;
  open_span_.direction = next_grow_dir_;
  // The first span may open without any dynamic event, and then the cause is null.
  Stream_event *cause = start_event_   ? start_event_
                        : absolute_event_ ? absolute_event_
                                          : stop_event_;
  announce_element (Audio_element_info (span, cause));
}

void
Dynamic_performer::stop_translation_timestep ()
{
  // A step counts as skipped when process_music did not run in it. Only the first of several
  // skipped steps records the start, so that the whole stretch is subtracted at once.
  if (!processed_ && !skipping_)
    {
      skip_start_ = now_mom ();
      skipping_ = true;
    }
  processed_ = false;
  // A step skipped before the first span (skipTypesetting) has no notes.
  if (open_span_.dynamic)
    for (Audio_note *n : notes_)
      n->dynamic = open_span_.dynamic;
  else if (!notes_.empty ())
    programming_error (_ ("no current dynamic"));
  notes_.clear ();
  absolute_event_ = nullptr;
  start_event_ = nullptr;
  stop_event_ = nullptr;
  next_grow_dir_ = 0;
}

void
Dynamic_performer::finalize ()
{
  // A context whose every step was skipped never opened a span.
  if (!open_span_.dynamic && depart_queue_.spans.empty ())
    return;
  if (open_span_.dynamic)
    close_and_enqueue_span ();
  // With no dynamic left to aim at, an unpaired hairpin ends at a computed volume, and a pair
  // returns to its start.
  finish_queued_spans (-1);
}

VO_ADD_TRANSLATOR (Dynamic_performer,
                   /* grobs */ "",
                   /* desc */ "",
                   /* read */
                   "dynamicAbsoluteVolumeFunction instrumentEqualizer "
                   "midiMaximumVolume midiMinimumVolume midiInstrument ",
                   /* write */ "");
