#include "music-iterator.hh"

#include "input.hh"
#include "music.hh"
#include "warn.hh"

char const *const Music_iterator::type_p_name_ = "vo:iterator?";

Music_iterator::Music_iterator ()
{
  smobify_self ();
}

Music_iterator::~Music_iterator () = default;

SCM
Music_iterator::mark_smob () const
{
  derived_mark ();
  if (Context *c = handle_.get_context ())
    scm_gc_mark (c->self_cell ());
  return music_ ? music_->self_cell () : SCM_EOL;
}

int
Music_iterator::print_smob (SCM port, scm_print_state *) const
{
  scm_puts ("#<", port);
  scm_puts (class_name (), port);
  scm_puts (">", port);
  return 1;
}

Input const *
Music_iterator::origin () const
{
  return music_ ? music_->origin () : nullptr;
}

void
Music_iterator::derived_substitute (Context *, Context *)
{
}

Moment
Music_iterator::pending_moment () const
{
  return Moment (Rational (1, 0));
}

void
Music_iterator::process (Moment)
{
}

bool
Music_iterator::ok () const
{
  return pending_moment () < Moment (Rational (1, 0)) || run_always ();
}

SCM
Music_iterator::get_static_get_iterator (Music *m)
{
  SCM const ctor = get_property (m, "iterator-ctor");
  SCM iter = SCM_EOL;
  if (vo_is_procedure (ctor))
    {
      iter = call_user_procedure (m, ctor, SCM_EOL);
      if (!unsmob<Music_iterator> (iter) && !SCM_UNBNDP (iter))
        m->programming_error ("iterator-ctor did not make an iterator: "
                              + vo_scm_write_string (iter));
    }
  Music_iterator *p = unsmob<Music_iterator> (iter);
  if (!p)
    {
      p = new Simple_music_iterator;
      iter = p->unprotect_self ();
    }
  p->music_ = m;
  p->music_length_ = m->get_length ();
  p->start_mom_ = m->start_mom ();
  p->create_children ();
  return iter;
}

void
Music_iterator::init_context (Context *c)
{
  if (handle_.get_context ())
    {
      programming_error ("context already initialized; skipping");
      return;
    }
  handle_.set_context (c);
  create_contexts ();
}

void
Music_iterator::substitute_context (Context *from, Context *to)
{
  if (from == to)
    return;
  if (handle_.get_context () == from)
    handle_.set_context (to);
  derived_substitute (from, to);
}

void
Music_iterator::descend_to_child (Context *c)
{
  Context *mine = get_context ();
  for (Context *p = c; p && mine; p = p->get_parent_context ())
    if (p == mine)
      {
        set_context (c);
        return;
      }
}

void
Music_iterator::descend_to_bottom_context ()
{
  Context *c = get_context ();
  if (c && !c->is_bottom_context ())
    set_context (c->get_default_interpreter ());
}

void
Music_iterator::descend_to_user_accessible_context ()
{
  Context *c = get_context ();
  if (!c || c->is_accessible_to_user ())
    return;
  if (Context *a = c->get_user_accessible_interpreter ())
    set_context (a);
  else
    programming_error ("cannot find an accessible context");
}

void
Music_iterator::report_event (Music *m)
{
  descend_to_bottom_context ();
  if (!is_music_type (m, "event"))
    m->programming_error ("Sending non-event to context");
  if (Context *c = get_context ())
    m->send_to_context (c);
}

void
Music_iterator::quit ()
{
  do_quit ();
  handle_.set_context (nullptr);
}

SCM
Music_iterator::constructor ()
{
  return (new Music_iterator)->unprotect_self ();
}
VO_MAKE_SCHEME_CALLBACK (Music_iterator, constructor, 0);

void
Simple_music_iterator::advance (Moment m)
{
  pending_ = m < music_length_ ? music_length_ : Moment (Rational (1, 0));
}

void
Simple_music_iterator::process (Moment m)
{
  advance (m);
}

SCM
Simple_music_iterator::constructor ()
{
  return (new Simple_music_iterator)->unprotect_self ();
}
VO_MAKE_SCHEME_CALLBACK (Simple_music_iterator, constructor, 0);
