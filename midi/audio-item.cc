/*
 * Converts musical moments to MIDI time, computes volume ramps and joins tied notes. All times
 * pass through remap_grace_duration, so a ramp's length and the time elapsed in it are measured on
 * the same scale as the ticks. Bad volumes and moments are reported and replaced by usable ones.
 */
#include "audio-item.hh"

#include "audio-column.hh"
#include "international.hh"
#include "warn.hh"

#include <climits>
#include <cmath>
#include <new>

#include <gc/gc.h>

Moment
remap_grace_duration (Moment m)
{
  // A grace part of -1/8 becomes -9/320 of a whole note, which is -43 ticks.
  return Moment (m.main_part_ + Rational (9, 40) * m.grace_part_);
}

double
moment_to_real (Moment m)
{
  return static_cast<double> (remap_grace_duration (m).main_part_);
}

int
moment_to_ticks (Moment m)
{
  double const ticks = moment_to_real (m) * 384 * 4;
  // NaN and values beyond the int range are handled before the cast, whose result would be
  // undefined for them.
  if (std::isnan (ticks))
    return 0;
  if (ticks >= static_cast<double> (INT_MAX))
    return INT_MAX;
  if (ticks <= static_cast<double> (INT_MIN))
    return INT_MIN;
  return static_cast<int> (ticks);
}

Audio_span_dynamic::Audio_span_dynamic (Moment start, double volume)
  : start_moment (start)
{
  // Start and target alike make a flat span with gain 0.
  set_volume (volume, volume);
}

void
Audio_span_dynamic::set_volume (double start, double target)
{
  // Written as a negation so that NaN is caught too. The start is repaired first because a bad
  // target falls back to it.
  if (!(start >= 0))
    {
      programming_error (_f ("invalid start volume: %f", start));
      start = DEFAULT_VOLUME;
    }
  if (!(target >= 0))
    {
      programming_error (_f ("invalid target volume: %f", target));
      target = start;
    }
  start_volume = start;
  gain = target - start;
}

void
Audio_span_dynamic::set_end_moment (Moment end)
{
  if (end < start_moment)
    {
      programming_error (_f ("end moment (%s) < start moment (%s)",
                             end.to_string ().c_str (),
                             start_moment.to_string ().c_str ()));
      // Leaves the duration at 0.
      end = start_moment;
    }
  duration = moment_to_real (end - start_moment);
}

// Interpolates linearly: from 0.4 to 0.8 over 2 whole notes, the volume after 0.5 is 0.4 + 0.4 *
// 0.5 / 2 = 0.5. A moment before the start gives the start volume.
double
Audio_span_dynamic::get_volume (Moment when) const
{
  double elapsed = moment_to_real (when - start_moment);
  // Grace notes squeezed in before the span's start in real time still
  // follow it in the music: they take the start volume.
  if (elapsed < 0 && !(when < start_moment))
    elapsed = 0;
  if (elapsed < 0)
    {
      programming_error (_f ("asked to compute volume at %f for dynamic span"
                             " of duration %f starting at %s",
                             elapsed, duration,
                             start_moment.to_string ().c_str ()));
      return start_volume;
    }
  if (elapsed == 0)
    return start_volume;
  // Holds only for a positive duration, so the division is never by zero.
  if (elapsed < duration)
    return start_volume + gain * elapsed / duration;
  // Reached when the elapsed time equals the duration as well as past it; the volume is then the
  // target.
  programming_error (_f ("asked to compute volume at +%f for dynamic span"
                         " of duration %f starting at %s",
                         elapsed, duration,
                         start_moment.to_string ().c_str ()));
  return start_volume + gain;
}

void *
Audio_note::operator new (std::size_t size)
{
  if (void *p = GC_MALLOC_UNCOLLECTABLE (size))
    return p;
  // GC_MALLOC_UNCOLLECTABLE returns null on failure, but an operator new of this form must throw.
  throw std::bad_alloc ();
}

void
Audio_note::operator delete (void *p) noexcept
{
  GC_FREE (p);
}

Audio_note::Audio_note (Pitch pitch, Moment length, bool tie_event,
                        Pitch transposing, int extra_velocity)
  : pitch (pitch), length (length), transposing (transposing),
    extra_velocity (extra_velocity), tie_event (tie_event)
{
}

Audio_note *
Audio_note::tie_head ()
{
  Audio_note *head = this;
  while (head->tied_to)
    head = head->tied_to;
  return head;
}

void
Audio_note::tie_to (Audio_note *earlier, Moment skip)
{
  // Set before tie_head is called, so that the walk reaches the start of the whole chain.
  tied_to = earlier;
  Audio_note *head = tie_head ();
  // The head must take this length before it is cleared. A quarter tied to an eighth with no skip
  // leaves 3/8 on the head and 0 here.
  head->length += skip + length;
  length = Moment ();
}

std::string
Audio_note::to_string () const
{
  std::string s = "#<Audio_note pitch " + pitch.to_string () + " len "
                  + length.to_string ();
  if (tied_to)
    s += " tied to " + tied_to->to_string ();
  if (tie_event)
    s += " tie_event";
  return s + ">";
}
