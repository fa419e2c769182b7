/*
 * Forwards playing to the one child iterator and keeps a handle of its own beside the child's
 * context. get_context answers with the child's context, set_context moves both, and without a
 * child the wrapper reports no context and nothing pending.
 */
#include "music-wrapper-iterator.hh"

#include "music.hh"

Context *
Music_wrapper_iterator::get_context () const
{
  Music_iterator *c = child ();
  return c ? c->get_context () : nullptr;
}

void
Music_wrapper_iterator::set_context (Context *trans)
{
  if (Music_iterator *c = child ())
    c->set_context (trans);
  handle_.set_context (trans);
}

Moment
Music_wrapper_iterator::pending_moment () const
{
  Music_iterator *c = child ();
  return c ? c->pending_moment () : infinite_mom ();
}

bool
Music_wrapper_iterator::run_always () const
{
  Music_iterator *c = child ();
  return c && c->run_always ();
}

void
Music_wrapper_iterator::process (Moment m)
{
  if (Music_iterator *c = child ())
    c->process (m);
}

void
Music_wrapper_iterator::derived_substitute (Context *from, Context *to)
{
  if (Music_iterator *c = child ())
    c->substitute_context (from, to);
}

void
Music_wrapper_iterator::create_children ()
{
  if (Music *m = unsmob<Music> (get_property (music_, "element")))
    child_ = get_static_get_iterator (m);
}

void
Music_wrapper_iterator::create_contexts ()
{
  // own_context is needed here: get_context would ask the child, which has no context before this
  // call.
  if (Music_iterator *c = child ())
    c->init_context (own_context ());
}

void
Music_wrapper_iterator::do_quit ()
{
  if (Music_iterator *c = child ())
    c->quit ();
}

VO_ITERATOR_CONSTRUCTOR (Music_wrapper_iterator);
