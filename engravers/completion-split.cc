/*
 * Cuts the events heard at one moment into parts that fit the measure or the completion unit.
 * listen stores the events, start_step drops them when they have ended, and process hands out the
 * part due now. remaining_ holds the length still to engrave and quiet_until_ the end of the part
 * in progress; together they make process answer false in the steps between. All events share one
 * split, taken from the first with a positive duration.
 */
#include "completion-split.hh"

#include "context.hh"
#include "engraver.hh"
#include "global-context.hh"
#include "international.hh"
#include "misc.hh"
#include "music.hh"
#include "stream-event.hh"
#include "warn.hh"

void
Completion_split::listen (Engraver const *e, Stream_event *ev)
{
  events_.push_back (ev);
  held_ = scm_cons (ev->self_cell (), held_);
  first_pending_ = true;
  Moment const now = e->now_mom ();
  Moment const end = now + get_event_length (ev, now);
  if (end > events_end_)
    events_end_ = end;
  // Ends the wait set by an earlier part, which would hold back the new events.
  quiet_until_ = Rational (0);
}

bool
Completion_split::start_step (Engraver const *e)
{
  // The main parts alone are compared. An event that ends exactly now counts as ended.
  if (!events_.empty ()
      && events_end_.main_part_ <= e->now_mom ().main_part_)
    {
      events_.clear ();
      held_ = SCM_EOL;
    }
  return !events_.empty ();
}

Rational
Completion_split::factor_for (Engraver const *e, Stream_event *where,
                              Duration const &w)
{
  SCM f = get_property (e->context (), "completionFactor");
  if (vo_is_procedure (f))
    {
      f = call_user_procedure (where, f,
                               scm_list_2 (e->context ()->self_cell (),
                                           w.smobbed_copy ()));
      // The protected call has reported its error.
      if (SCM_UNBNDP (f))
        return w.factor ();
    }
  else if (scm_is_null (f) || SCM_UNBNDP (f))
    return w.factor ();
  // The test for a rational number comes first because exact? raises an error on anything but a
  // number. 2/3 passes; 0, -1 and 0.5 lead to the warning.
  if (scm_is_rational (f) && scm_is_true (scm_exact_p (f))
      && is_scm<Rational> (f))
    {
      Rational const r = from_scm<Rational> (f);
      if (r.sign () > 0)
        return r;
    }
  if (!warned_factor_)
    {
      warned_factor_ = true;
      where->warning (
        _ ("completionFactor must be a positive fraction; using the note's own"));
    }
  return w.factor ();
}

Moment
Completion_split::next_moment (Engraver const *e, Stream_event *where,
                               Rational length)
{
  Context *c = e->context ();
  Moment const *pos = unsmob<Moment> (get_property (c, "measurePosition"));
  Moment const *len = unsmob<Moment> (get_property (c, "measureLength"));
  // A zero moment tells process that there is no limit and the duration is taken uncut.
  if (!pos || !len || !scm_is_eq (get_property (c, "timing"), SCM_BOOL_T))
    return Moment ();

  // At position 3/4 in a measure of length 1 the room is 1/4.
  Moment d = *len - *pos;
  if (d < Moment () && !for_rests_)
    {
      programming_error (_ ("invalid measure position: ") + pos->to_string ()
                         + _ (" of ") + len->to_string ());
      return Moment ();
    }

  if (Moment const *unit = unsmob<Moment> (get_property (c, "completionUnit")))
    {
      Rational const u = unit->main_part_;
      if (u.sign () <= 0 || u.is_infinity ())
        {
          if (!warned_unit_)
            {
              warned_unit_ = true;
              where->warning (_ ("completionUnit must be positive; ignored"));
            }
        }
      else
        {
          Rational const q = pos->main_part_ / u;
          // Between two unit boundaries the part runs up to the next one: a unit of 1/4 at
          // position 1/8 gives q = 1/2 and a part of 1/8.
          if (q.den () > 1)
            d = Moment (u * (Rational (1) - (q - q.trunc_rat ())));
          else
            {
              if (length < d.main_part_)
                d.main_part_ = length;
              Rational const s = d.main_part_ / u;
              // On a boundary a part covers a power of two of units. With a unit of 1/4 and 3/4 to
              // fill, s is 3 and the part is 2 units, 1/2 long.
              if (s.num () > s.den ())
                d.main_part_
                  = u * Rational (int64_t (1) << intlog2 (s.num () / s.den ()));
            }
        }
    }

  if (for_rests_ && d < Moment ())
    return Moment ();
  return d;
}

bool
Completion_split::process (Engraver *e, Part *part)
{
  // Callers keep one Part over all steps, so it is emptied before any return.
  part->events.clear ();
  part->cloned.clear ();
  part->whole.clear ();
  if (!first_pending_ && !remaining_.sign ())
    return false;
  first_pending_ = false;
  Moment const now = e->now_mom ();
  if (quiet_until_ > now.main_part_ || events_.empty ())
    return false;

  // The first event with a duration sets the split of all; one without
  // is engraved as heard, in the first part only.
  Stream_event *first_ev = nullptr;
  Duration const *written = nullptr;
  for (Stream_event *ev : events_)
    if ((written = unsmob<Duration> (get_property (ev, "duration")))
        && written->get_length ().sign () > 0)
      {
        first_ev = ev;
        break;
      }
  // Nothing left over from an earlier step means that this part opens the split.
  bool const first_part = !remaining_.sign ();
  if (!first_ev)
    {
      remaining_ = Rational (0);
      if (!first_part)
        return false;
      part->events = events_;
      part->cloned.assign (events_.size (), false);
      part->whole.assign (events_.size (), true);
      return true;
    }
  Duration w;
  Duration d;
  if (first_part)
    {
      w = *written;
      d = w;
      piece_factor_ = factor_for (e, first_ev, w);
      remaining_ = w.get_length ();
    }
  else
    d = Duration (remaining_ / piece_factor_, false).compressed (piece_factor_);

  // piece_factor_ is divided out to find a written value and then applied again: 1/3 left under a
  // factor of 2/3 is written as a half note scaled by 2/3.
  Moment const room = next_moment (e, first_ev, d.get_length ());
  if (room.main_part_.sign () && room < Moment (d.get_length ()))
    d = Duration (room.main_part_ / piece_factor_, false)
          .compressed (piece_factor_);

  // Read back from the duration chosen, so that the wait and the remainder agree with what is
  // engraved.
  Rational const length = d.get_length ();
  quiet_until_ = now.main_part_ + length;

  // A length of 1 starting at 3/4 of a 4/4 measure gives a part of 1/4, not the last, and then one
  // of 3/4, which is.
  bool const last = (remaining_ - length).sign () <= 0;
  for (Stream_event *ev : events_)
    {
      if (!unsmob<Duration> (get_property (ev, "duration")))
        {
          if (first_part)
            {
              part->events.push_back (ev);
              part->cloned.push_back (false);
              part->whole.push_back (true);
            }
          continue;
        }
      // The heard event itself serves when the first part covers its whole duration. Otherwise it
      // must stay unchanged, as later parts read their properties from it.
      bool const copy = !(first_part && !Duration::compare (d, w));
      Stream_event *p = copy ? ev->clone () : ev;
      SCM const pitch = get_property (ev, "pitch");
      if (!scm_is_null (pitch))
        set_property (p, "pitch", pitch);
      // Duration, length and duration-log describe the same value and have to change together.
      set_property (p, "duration", d.smobbed_copy ());
      set_property (p, "length", Moment (length).smobbed_copy ());
      set_property (p, "duration-log", scm_from_int (d.duration_log ()));
      if (!for_rests_)
        set_property (p, "autosplit-end", scm_from_bool (!last));
      part->events.push_back (p);
      part->cloned.push_back (copy);
      part->whole.push_back (false);
    }

  remaining_ -= length;
  // A grace note is never split beyond its first part.
  if (first_part && now.grace_part_.sign ())
    remaining_ = Rational (0);
  // No other event need fall on the end of this part, so without this request the next part could
  // come late or not at all.
  if (remaining_.sign ())
    e->find_global_context ()->add_moment_to_process (
      Moment (now.main_part_ + length));
  return true;
}
