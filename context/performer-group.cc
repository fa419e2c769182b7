#include "performer-group.hh"

#include "context.hh"
#include "international.hh"
#include "warn.hh"

void
Performer_group::announce_element (Audio_element_info info)
{
  announce_infos_.push_back (info);
  Context *p = context_ ? context_->get_parent_context () : nullptr;
  if (Performer_group *g
      = p ? unsmob<Performer_group> (p->implementation ()) : nullptr)
    g->announce_element (info);
}

void
Performer_group::acknowledge_audio_elements ()
{
  for (size_t j = 0; j < announce_infos_.size (); j++)
    {
      Audio_element_info const info = announce_infos_[j];
      for (SCM s = simple_trans_list_; scm_is_pair (s); s = SCM_CDR (s))
        {
          Performer *p = unsmob<Performer> (SCM_CAR (s));
          if (p && p != info.origin_translator_)
            p->acknowledge_audio_element (info);
        }
    }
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
  int rounds = 0;
  do_announces (rounds);
}

void
Performer_group::do_announces (int &rounds)
{
  SCM const self = self_cell ();
  if (context_)
    {
      SCM const kids = context_->children_contexts ();
      for (SCM s = kids; scm_is_pair (s); s = SCM_CDR (s))
        if (Context *c = unsmob<Context> (SCM_CAR (s)))
          if (Performer_group *g = unsmob<Performer_group> (c->implementation ()))
            g->do_announces (rounds);
      scm_remember_upto_here_1 (kids);
    }
  for (;;)
    {
      if (rounds > max_rounds_)
        {
          announce_infos_.clear ();
          break;
        }
      performer_each (simple_trans_list_, &Performer::create_audio_elements);
      if (announce_infos_.empty ())
        break;
      if (++rounds > max_rounds_)
        {
          non_fatal_error (
            _f ("audio elements still announced after %d acknowledgement"
                " rounds; dropped",
                max_rounds_));
          announce_infos_.clear ();
          break;
        }
      acknowledge_audio_elements ();
      announce_infos_.clear ();
    }
  scm_remember_upto_here_1 (self);
}
