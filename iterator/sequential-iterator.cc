#include "sequential-iterator.hh"

#include "music.hh"

#include <algorithm>

namespace
{
// Entries that are no music are passed over, with a programming error.
SCM
skip_non_music (Diagnostics const *where, SCM l)
{
  while (scm_is_pair (l) && !unsmob<Music> (SCM_CAR (l)))
    {
      where->programming_error ("not music in a music list: "
                                + vo_scm_write_string (SCM_CAR (l)));
      l = SCM_CDR (l);
    }
  return l;
}

// The grace time before the next main note that grace groups take from
// the first element of L on: groups that follow one another play one
// after the other, so their leads add up, over the elements without main
// time and the first one with it.
Rational
grace_lead (SCM l)
{
  Rational lead (0);
  for (; scm_is_pair (l); l = SCM_CDR (l))
    if (Music const *e = unsmob<Music> (SCM_CAR (l)))
      {
        Moment const start = e->start_mom ();
        lead += start.grace_part_;
        if ((e->get_length () - start).main_part_.sign ())
          break;
      }
  return lead;
}
} // namespace

SCM
Sequential_iterator::get_music_list () const
{
  SCM const cb = get_property (music_, "elements-callback");
  if (!vo_is_procedure (cb))
    return SCM_EOL;
  SCM const l = call_user_procedure (music_, cb, scm_list_1 (music_->self_cell ()));
  return SCM_UNBNDP (l) ? SCM_EOL : l;
}

void
Sequential_iterator::start_cursor (bool fresh)
{
  if (vo_is_procedure (cursor_))
    {
      SCM const l = call_user_procedure (music_, cursor_, scm_list_1 (self_cell ()));
      cursor_ = SCM_UNBNDP (l) ? SCM_EOL : l;
      fresh = true;
    }
  // A cycle would play for ever; a new list is checked once.
  if (fresh && is_circular_list (cursor_))
    {
      programming_error ("circular music list");
      cursor_ = SCM_EOL;
    }
  cursor_ = skip_non_music (this, cursor_);
  child_ = SCM_EOL;
  if (scm_is_pair (cursor_))
    child_ = get_static_get_iterator (unsmob<Music> (SCM_CAR (cursor_)));
}

void
Sequential_iterator::create_children ()
{
  cursor_ = get_music_list ();
  start_cursor (true);
  here_ = start_mom_;
  lookahead_.cursor = cursor_;
  lookahead_.look_ahead ();
}

void
Sequential_iterator::Lookahead::look_ahead ()
{
  has_fixup = false;
  while (scm_is_pair (cursor))
    {
      Music const *e = unsmob<Music> (SCM_CAR (cursor));
      if (e)
        {
          Moment const start = e->start_mom ();
          Moment const d = e->get_length () - start;
          if (start.grace_part_.sign ())
            {
              Rational lead = start.grace_part_;
              if (last_start != Moment (-1))
                {
                  Rational const chain = grace_lead (cursor);
                  // After grace notes that were made to end where these
                  // begin, nothing needs to end early.
                  if (!last_has_main && position.grace_part_ == chain)
                    lead = chain;
                  else
                    {
                      if (last_has_main)
                        lead = chain;
                      fixup_start = last_start;
                      fixup_length = position - last_start;
                      fixup_grace_start = lead;
                      has_fixup = true;
                    }
                }
              position.grace_part_ = lead;
            }
          if (d.to_bool ())
            {
              last_start = position;
              last_has_main = d.main_part_.sign ();
              position += d;
            }
        }
      cursor = SCM_CDR (cursor);
      if (has_fixup)
        return;
    }
}

void
Sequential_iterator::create_contexts ()
{
  if (Music_iterator *c = child ())
    {
      c->init_context (get_context ());
      if (c->ok ())
        descend_to_child (c->get_context ());
    }
}

Moment
Sequential_iterator::pending_moment () const
{
  Music_iterator *c = child ();
  if (!c)
    return infinite_mom ();
  // One walk down per level: ok () would walk the child's subtree again.
  Moment const cp = c->pending_moment ();
  if (not_yet_processed_ && !(cp < infinite_mom () || c->run_always ()))
    return here_;
  if (lookahead_.fixup_at (here_)
      && cp == lookahead_.fixup_length + c->music_start_mom ())
    return here_ + lookahead_.fixup_length
           + Moment (0, lookahead_.fixup_grace_start);
  return cp + here_ - c->music_start_mom ();
}

bool
Sequential_iterator::run_always () const
{
  Music_iterator *c = child ();
  return c && c->run_always ();
}

void
Sequential_iterator::process (Moment until)
{
  not_yet_processed_ = false;
  while (Music_iterator *c = child ())
    {
      if (c->ok ())
        {
          if (lookahead_.fixup_at (here_)
              && here_ + lookahead_.fixup_length
                     + Moment (0, lookahead_.fixup_grace_start)
                   == until)
            c->process (c->music_get_length ());
          else
            c->process (until - here_ + c->music_start_mom ());
          if (c->ok ())
            return;
        }
      descend_to_child (c->get_context ());
      next_element ();
      Music_iterator *n = child ();
      if (!n)
        return;
      n->init_context (get_context ());
    }
}

void
Sequential_iterator::next_element ()
{
  Music_iterator *c = child ();
  Moment const d = c->music_get_length () - c->music_start_mom ();
  if (d.main_part_.sign () && lookahead_.fixup_at (here_))
    {
      here_ += lookahead_.fixup_length;
      here_.grace_part_ += lookahead_.fixup_grace_start;
      lookahead_.look_ahead ();
    }
  else if (d.main_part_.sign ())
    here_ += d;
  else if (d.grace_part_.sign ())
    // A grace group ends at its main moment, or before it where the next
    // group of a chain begins.
    here_.grace_part_
      = std::min (here_.grace_part_ + d.grace_part_, Rational (0));
  cursor_ = SCM_CDR (cursor_);
  SCM const keep = child_;
  c->quit ();
  start_cursor (false);
  scm_remember_upto_here_1 (keep);
}

void
Sequential_iterator::derived_mark () const
{
  scm_gc_mark (child_);
  scm_gc_mark (cursor_);
  scm_gc_mark (lookahead_.cursor);
}

void
Sequential_iterator::derived_substitute (Context *from, Context *to)
{
  if (Music_iterator *c = child ())
    c->substitute_context (from, to);
}

void
Sequential_iterator::do_quit ()
{
  if (Music_iterator *c = child ())
    c->quit ();
}

VO_ITERATOR_CONSTRUCTOR (Sequential_iterator);
