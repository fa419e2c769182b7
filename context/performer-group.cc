/*
 * Collects the audio elements announced in a group, hands them on to the parent group if there is
 * one, and shows the queue to the group's performers in rounds. do_announces works the child
 * groups first, so what they announced is already queued here when this group's own performers
 * run. Whatever is announced goes into announce_infos_, from which acknowledge_audio_elements
 * takes as many as pass_budget_ allows.
 */
#include "performer-group.hh"

#include "context.hh"
#include "international.hh"
#include "stream-event.hh"
#include "warn.hh"

void
Performer_group::announce_element (Audio_element_info info)
{
  announce_infos_.push_back (info);
  Context *p = context_ ? context_->get_parent_context () : nullptr;
  if (Performer_group *g
      = p ? unsmob<Performer_group> (p->implementation ()) : nullptr)
    g->announce_element (info);
  else if (info.elem_)
    // No performance above takes it: the performers here may still use
    // it, so it lives as long as the group.
    orphans_.emplace_back (info.elem_);
}

void
Performer_group::acknowledge_audio_elements ()
{
  size_t j = 0;
  // An acknowledging performer may announce more, which grows the vector: hence the index, the
  // size read afresh and the copy of the entry. With a budget of 2 and three entries, two are
  // shown and pass_taken_ becomes 2.
  for (; j < announce_infos_.size () && long (j) < pass_budget_; j++)
    {
      Audio_element_info const info = announce_infos_[j];
      for (SCM s = simple_trans_list_; scm_is_pair (s); s = SCM_CDR (s))
        {
          Performer *p = unsmob<Performer> (SCM_CAR (s));
          if (p && p != info.origin_translator_)
            p->acknowledge_audio_element (info);
        }
    }
  pass_taken_ = long (j);
}

Stream_event const *
Performer_group::first_queued_event () const
{
  for (Audio_element_info const &info : announce_infos_)
    if (info.event_)
      return info.event_;
  return nullptr;
}

void
performer_each (SCM list, void (Performer::*f) ())
{
  for (SCM s = list; scm_is_pair (s); s = SCM_CDR (s))
    if (Performer *p = unsmob<Performer> (SCM_CAR (s)))
      (p->*f) ();
}

void
Performer_group::do_announces ()
{
  Announce_rounds count;
  do_announces (count);
}

void
Performer_group::do_announces (Announce_rounds &count)
{
  SCM const self = self_cell ();
  for_each_child_group<Performer_group> (
    context_, [&] (Performer_group *g) { g->do_announces (count); });
  // A round can prompt new elements, so it repeats until creation leaves the queue empty or the
  // count shared with the child groups is over.
  for (;;)
    {
      if (count.over ())
        {
          announce_infos_.clear ();
          break;
        }
      performer_each (simple_trans_list_, &Performer::create_audio_elements);
      if (announce_infos_.empty ())
        break;
      pass_budget_ = count.start_pass ();
      pass_taken_ = 0;
      if (pass_budget_ > 0)
        acknowledge_audio_elements ();
      pass_budget_ = Announce_rounds::max_announcements_;
      count.end_pass (pass_taken_, announce_infos_.size (),
                      "audio elements still announced after the"
                      " acknowledgement rounds of a time step; dropped",
                      first_queued_event (), context_);
      announce_infos_.clear ();
    }
  scm_remember_upto_here_1 (self);
}
