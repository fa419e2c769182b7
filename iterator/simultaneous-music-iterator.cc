/*
 * Runs one child iterator per music element side by side and reports the earliest moment that any
 * of them waits for. The children share the context given to their parent. Their list shrinks in
 * create_contexts and process as they finish, and do_quit ends the ones still left.
 */
#include "simultaneous-music-iterator.hh"

#include "music.hh"

void
Simultaneous_music_iterator::create_children ()
{
  SCM const elts = checked_music_list (music_, get_property (music_, "elements"));
  SCM result = SCM_EOL;
  for (SCM s = elts; scm_is_pair (s); s = SCM_CDR (s))
    result = scm_cons (get_static_get_iterator (unsmob<Music> (SCM_CAR (s))),
                       result);
  // Consing put the last element first; reversing in place restores the order of the music.
  children_ = scm_reverse_x (result, SCM_EOL);
}

void
Simultaneous_music_iterator::create_contexts ()
{
  Context *c = get_context ();
  // tail points at the link to the current cell, so a finished child is cut out without tracking
  // the cell before it.
  SCM *tail = &children_;
  while (scm_is_pair (*tail))
    {
      Music_iterator *i = unsmob<Music_iterator> (SCM_CAR (*tail));
      i->init_context (c);
      if (!i->ok ())
        {
          i->quit ();
          *tail = SCM_CDR (*tail);
        }
      else
        tail = SCM_CDRLOC (*tail);
    }
  descend_to_user_accessible_context ();
}

Moment
Simultaneous_music_iterator::pending_moment () const
{
  Moment next = infinite_mom ();
  for (SCM s = children_; scm_is_pair (s); s = SCM_CDR (s))
    next = std::min (next, unsmob<Music_iterator> (SCM_CAR (s))->pending_moment ());
  return next;
}

bool
Simultaneous_music_iterator::run_always () const
{
  for (SCM s = children_; scm_is_pair (s); s = SCM_CDR (s))
    if (unsmob<Music_iterator> (SCM_CAR (s))->run_always ())
      return true;
  return false;
}

void
Simultaneous_music_iterator::process (Moment until)
{
  // Read before the children run: the leftovers are quit below only if this very call used up the
  // last finite moment.
  bool const finished = pending_moment ().main_part_.is_infinity ();
  SCM *tail = &children_;
  while (scm_is_pair (*tail))
    {
      // Once its cell is unlinked, the child is no longer marked through children_, so keep holds
      // it until the round is over.
      SCM const keep = SCM_CAR (*tail);
      Music_iterator *i = unsmob<Music_iterator> (keep);
      if (i->run_always () || i->pending_moment () == until)
        i->process (until);
      if (!i->ok ())
        {
          i->quit ();
          *tail = SCM_CDR (*tail);
        }
      else
        tail = SCM_CDRLOC (*tail);
      scm_remember_upto_here_1 (keep);
    }
  if (finished)
    return;
  if (pending_moment ().main_part_.is_infinity ())
    {
      for (SCM s = children_; scm_is_pair (s); s = SCM_CDR (s))
        unsmob<Music_iterator> (SCM_CAR (s))->quit ();
      children_ = SCM_EOL;
    }
}

void
Simultaneous_music_iterator::derived_substitute (Context *from, Context *to)
{
  for (SCM s = children_; scm_is_pair (s); s = SCM_CDR (s))
    unsmob<Music_iterator> (SCM_CAR (s))->substitute_context (from, to);
}

void
Simultaneous_music_iterator::do_quit ()
{
  for (SCM s = children_; scm_is_pair (s); s = SCM_CDR (s))
    unsmob<Music_iterator> (SCM_CAR (s))->quit ();
}

VO_ITERATOR_CONSTRUCTOR (Simultaneous_music_iterator);
