/*
 * Runs an interpretation as a series of time steps. Each pass takes the iterator's pending moment
 * or an earlier queued one, sends Prepare, which moves the clock, lets the iterator process the
 * moment, then sends OneTimeStep and runs the finalizations gathered so far. Extra moments sit in
 * a binary min-heap, smallest at index 0, beside a list that counts the requests for each; the two
 * must hold the same moments.
 */
#include "global-context.hh"

#include "context-def.hh"
#include "dispatcher.hh"
#include "guile-init.hh"
#include "request-limits.hh"
#include "listener.hh"
#include "music-iterator.hh"
#include "music.hh"
#include "output-def.hh"
#include "prob.hh"
#include "stream-event.hh"
#include "warn.hh"

#include <algorithm>

namespace
{
// Stands in for the pending moment of a finished iterator, so that a finite queued moment compares
// earlier.
Moment const infinite_moment (Rational (1, 0));
Rational const minus_infinity (-1, 0);
} // namespace

Global_context::Global_context (Output_def *def)
{
  previous_moment_.main_part_ = minus_infinity;
  current_moment_.main_part_ = minus_infinity;
  output_def_ = def;
  definition_ = find_context_def (def, vo_symbol2scm ("Global"));
  subscribe_handlers (false);
  event_source_->add_listener (
    method_listener<Global_context, &Global_context::prepare> (this),
    vo_symbol2scm ("Prepare"));
  events_below_->register_as_listener (event_source_);
  if (Context_def const *d = unsmob<Context_def> (definition_))
    d->apply_default_property_operations (this);
  else
    programming_error ("no `Global' context found");
  acceptance_.accept_default (vo_symbol2scm ("Score"));
}

void
Global_context::derived_mark () const
{
  if (output_def_)
    scm_gc_mark (output_def_->self_cell ());
}

Context *
Global_context::get_score_context () const
{
  return scm_is_pair (children_) ? unsmob<Context> (SCM_CAR (children_))
                                 : nullptr;
}

SCM
Global_context::get_output ()
{
  Context *score = get_score_context ();
  return score ? get_property (score, "output") : SCM_EOL;
}

void
Global_context::prepare (SCM sev)
{
  Stream_event *ev = unsmob<Stream_event> (sev);
  Moment const *m = ev ? unsmob<Moment> (get_property (ev, "moment")) : nullptr;
  if (!m)
    {
      programming_error ("Prepare event without a moment; ignored");
      return;
    }
  // The first event has no predecessor, so both moments take its value. Prepare at 0 gives
  // previous 0 and current 0; the next at 1/4 gives previous 0 and current 1/4.
  if (previous_moment_.main_part_.is_infinity () && previous_moment_ < Moment ())
    previous_moment_ = *m;
  else
    previous_moment_ = current_moment_;
  current_moment_ = *m;
}

void
Global_context::add_moment_to_process (Moment m)
{
  if (m < current_moment_)
    {
      // Stepping back would repeat time steps: the moment is dropped.
      programming_error ("trying to freeze in time");
      return;
    }
  // The heap holds a moment once; a repeated request only raises its count. Two requests for 3/4
  // need two withdrawals before it leaves the queue.
  for (auto &r : requests_)
    if (r.first == m)
      {
        r.second++;
        return;
      }
  requests_.emplace_back (m, 1);
  extra_moments_.push_back (m);
  // Sifts the new moment up while it is smaller than its parent: adding 1/8 to {1/4, 1/2} starts
  // at index 2, swaps with index 0 and gives {1/8, 1/2, 1/4}.
  for (size_t i = extra_moments_.size () - 1; i > 0;)
    {
      size_t const parent = (i - 1) / 2;
      if (!(m < extra_moments_[parent]))
        break;
      extra_moments_[i] = extra_moments_[parent];
      extra_moments_[parent] = m;
      i = parent;
    }
}

void
Global_context::withdraw_moment_to_process (Moment m)
{
  auto const r
    = std::find_if (requests_.begin (), requests_.end (),
                    [&m] (auto const &e) { return e.first == m; });
  // The condition itself counts down. A moment that is not queued, such as one already taken by
  // the loop, is ignored.
  if (r == requests_.end () || --r->second > 0)
    return;
  requests_.erase (r);
  auto const i = std::find (extra_moments_.begin (), extra_moments_.end (), m);
  if (i == extra_moments_.end ())
    return;
  *i = extra_moments_.back ();
  extra_moments_.pop_back ();
  // The last element may belong above or below the slot it was moved to, so the heap is rebuilt.
  // The reversed comparison puts the smallest moment first, as the hand-written sifting expects.
  std::make_heap (extra_moments_.begin (), extra_moments_.end (),
                  [] (Moment const &a, Moment const &b) { return b < a; });
}

Moment
Global_context::sneaky_insert_extra_moment (Moment w)
{
  // Equal moments are taken out too, so that one step serves both. With w = 1/2 and 1/4 and 3/8
  // queued, 1/4 is removed and returned, and 3/8 stays because it is later than the new w.
  while (!extra_moments_.empty () && extra_moments_[0] <= w)
    {
      w = extra_moments_[0];
      // A count left behind would make a later request for this moment raise the count without
      // queueing it.
      std::erase_if (requests_, [&w] (auto const &e) { return e.first == w; });
      Moment const last = extra_moments_.back ();
      extra_moments_.pop_back ();
      size_t const n = extra_moments_.size ();
      if (!n)
        break;
      size_t i = 0;
      // Sifts down from the root: the smaller child moves up until the former last element fits,
      // and that element is written once, after the loop.
      for (;;)
        {
          size_t const left = 2 * i + 1;
          if (left >= n)
            break;
          size_t child = left;
          if (left + 1 < n && extra_moments_[left + 1] < extra_moments_[left])
            child = left + 1;
          if (!(extra_moments_[child] < last))
            break;
          extra_moments_[i] = extra_moments_[child];
          i = child;
        }
      extra_moments_[i] = last;
    }
  return w;
}

void
Global_context::add_finalization (SCM f)
{
  set_property (this, "finalizations",
                scm_cons (f, get_property (this, "finalizations")));
}

void
Global_context::apply_finalizations ()
{
  SCM const list = get_property (this, "finalizations");
  // Cleared before the calls, so that a finalization added by one of them lands in the fresh list
  // and is kept for the next run.
  set_property (this, "finalizations", SCM_EOL);
  vo_for_each (list, [] (SCM f) {
    if (scm_is_pair (f) && vo_is_procedure (SCM_CAR (f))
        && scm_ilength (SCM_CDR (f)) >= 0)
      call_user_procedure (nullptr, SCM_CAR (f), SCM_CDR (f));
    else
      programming_error ("finalization should be a procedure with an argument"
                         " list: "
                         + vo_scm_write_string (f));
  });
}

bool
Global_context::run_iterator_on_me (Music_iterator *iter)
{
  unsigned long const refusals = Depth_guard::refusals ();
  previous_moment_.main_part_ = minus_infinity;
  current_moment_.main_part_ = minus_infinity;
  Moment const final = iter->get_music ()->get_length ();
  Moment last;
  for (bool first = true; iter->ok () || get_moments_left (); first = false)
    {
      Moment w = iter->ok () ? iter->pending_moment () : infinite_moment;
      w = sneaky_insert_extra_moment (w);
      if (w.main_part_.is_infinity () || w > final)
        break;
      // The first step is exempt because last starts at zero, which would refuse music that begins
      // at 0.
      if (!first && w <= last)
        {
          programming_error ("Moment is not increasing.  Aborting interpretation.");
          break;
        }
      last = w;
      // Must precede init_context and process: the handler sets current_moment_, which now_mom()
      // returns to them.
      internal_send_stream_event (vo_symbol2scm ("Prepare"), nullptr,
                                  {vo_symbol2scm ("moment"), w.smobbed_copy ()});
      if (first)
        iter->init_context (this);
      if (iter->ok ())
        iter->process (w);
      internal_send_stream_event (vo_symbol2scm ("OneTimeStep"), nullptr);
      apply_finalizations ();
      check_removal ();
      vo_safe_point ();
      check_request_limits ();
      if (Depth_guard::refusals () != refusals)
        return false;
    }
  return true;
}

Global_context *
find_global_context (Context *c)
{
  if (!c)
    return nullptr;
  Context *top = find_top_context (c);
  Global_context *g = dynamic_cast<Global_context *> (top);
  if (!g)
    programming_error ("no global context");
  return g;
}
