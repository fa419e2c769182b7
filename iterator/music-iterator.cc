/*
 * Builds the tree of iterators for a music expression and gives iterators their life cycle and
 * their moves between contexts. get_static_get_iterator makes the node for one music and, through
 * create_children, the nodes below it; init_context then hands the node a context, process plays
 * it at the moments that pending_moment names, and quit lets the context go. The two leaf classes
 * here hold the timing rule for music without parts. Helpers for unchecked Scheme lists and for
 * calling Scheme procedures at a given location stand beside them.
 */
#include "music-iterator.hh"
#include "request-limits.hh"

#include "input.hh"
#include "music.hh"
#include "prob.hh"
#include "vora-imports.hh"
#include "warn.hh"

#include <vector>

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
  return infinite_mom ();
}

void
Music_iterator::process (Moment)
{
}

bool
Music_iterator::ok () const
{
  return pending_moment () < infinite_mom () || run_always ();
}

namespace
{
using Make_iterator = SCM (*) ();

struct Native_constructor
{
  SCM const *proc;
  Make_iterator make;
  bool kept = false;
};

// A local static, because the registering objects are globals in several source files and C++
// leaves the order of their initialization open.
std::vector<Native_constructor> &
native_constructors ()
{
  static std::vector<Native_constructor> list;
  return list;
}

// The native body of the constructor procedure CTOR, if it has one.
Make_iterator
native_constructor (SCM ctor)
{
  for (Native_constructor &c : native_constructors ())
    {
      // The procedure is read through its address at lookup, as the variable may still be zero
      // when the constructor is registered.
      SCM const proc = *c.proc;
      if (!c.kept && SCM_UNPACK (proc) && SCM_HEAP_OBJECT_P (proc))
        {
          // Kept for the run: a comparison never meets a reused cell.
          scm_permanent_object (proc);
          c.kept = true;
        }
      if (scm_is_eq (proc, ctor))
        return c.make;
    }
  return nullptr;
}
} // namespace

Native_iterator_constructor::Native_iterator_constructor (SCM const *proc,
                                                          SCM (*make) ())
{
  native_constructors ().push_back ({proc, make});
}

SCM
Music_iterator::get_static_get_iterator (Music *m)
{
  // The whole subtree is built at once: each level's timing is computed
  // once, not again from every level above it.
  Music_timing_memo memo;
  Depth_guard guard (m);
  bool const event = is_music_type (m, "event");
  SCM iter = SCM_EOL;
  Music_iterator *p = nullptr;
  if (guard.ok ())
    {
      SCM const ctor = get_property (m, "iterator-ctor");
      Make_iterator const make = native_constructor (ctor);
      if (make || vo_is_procedure (ctor))
        {
          iter = make ? make () : call_user_procedure (m, ctor, SCM_EOL);
          p = unsmob<Music_iterator> (iter);
          // Filling an iterator that already has a music would overwrite its state, so it is
          // refused and the default leaf below takes its place.
          if (p && p->music_)
            {
              m->programming_error ("iterator-ctor gave an iterator in use: "
                                    + vo_scm_write_string (iter));
              p = nullptr;
            }
          else if (!p && !SCM_UNBNDP (iter))
            m->programming_error ("iterator-ctor did not make an iterator: "
                                  + vo_scm_write_string (iter));
        }
    }
  if (!p)
    {
      // Past the nesting limit the music plays as an empty leaf.
      p = guard.ok () && event ? new Event_iterator : new Simple_music_iterator;
      iter = p->unprotect_self ();
    }
  // create_children reads music_, so it is set first; for the parts it comes back into this
  // function.
  p->music_ = m;
  if (guard.ok ())
    {
      p->music_length_ = m->get_length ();
      p->start_mom_ = m->start_mom ();
      p->create_children ();
    }
  return iter;
}

bool
is_circular_list (SCM l)
{
  // The fast pointer takes two steps for each one of the slow pointer, so in a cycle they meet.
  // For a, b, c with c leading back to b, the first pass leaves fast at c and slow at b, the
  // second leaves both at c.
  SCM slow = l, fast = l;
  while (scm_is_pair (fast) && scm_is_pair (SCM_CDR (fast)))
    {
      fast = SCM_CDDR (fast);
      slow = SCM_CDR (slow);
      if (scm_is_eq (fast, slow))
        return true;
    }
  return false;
}

SCM
checked_music_list (Diagnostics const *where, SCM l)
{
  if (is_circular_list (l))
    {
      where->programming_error ("circular music list");
      return SCM_EOL;
    }
  SCM result = SCM_EOL;
  for (SCM s = l; scm_is_pair (s); s = SCM_CDR (s))
    if (unsmob<Music> (SCM_CAR (s)))
      result = scm_cons (SCM_CAR (s), result);
    else
      where->programming_error ("not music in a music list: "
                                + vo_scm_write_string (SCM_CAR (s)));
  return scm_reverse_x (result, SCM_EOL);
}

namespace
{
struct Located_call
{
  Diagnostics const *where;
  SCM proc;
  SCM args;
};

SCM
located_call_body (void *data)
{
  Located_call const *c = static_cast<Located_call const *> (data);
  // Passed on once libguile's frames are left.
  try
    {
      return call_user_procedure (c->where, c->proc, c->args);
    }
  catch (Request_ended const &)
    {
      return SCM_UNSPECIFIED;
    }
}
} // namespace

SCM
call_user_procedure_at (Diagnostics const *where, SCM loc, SCM proc, SCM args)
{
  Located_call c {where, proc, args};
  SCM const value = unsmob<Input> (loc) ? loc : SCM_BOOL_F;
  SCM const result
    = scm_c_with_fluid (Vora::f_location, value, located_call_body, &c);
  // Has to come before the result is used: after an ended request it is only the placeholder
  // SCM_UNSPECIFIED.
  rethrow_request_ended ();
  return result;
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
  // The handle is set directly: set_context of a wrapper would move its child too, even a child
  // that has gone to another context.
  if (handle_.get_context () == from)
    handle_.set_context (to);
  derived_substitute (from, to);
}

void
Music_iterator::descend_to_child (Context *c)
{
  // C is taken only when the walk up from it reaches the present context; an unrelated C or a
  // missing context changes nothing.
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
    set_context (c->get_default_interpreter ("", this));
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
  // do_quit comes first, so that subclasses still find the context in the handle.
  do_quit ();
  handle_.set_context (nullptr);
}

VO_ITERATOR_CONSTRUCTOR (Music_iterator);

void
Simple_music_iterator::advance (Moment m)
{
  // A quarter note has length 1/4: processing at 0 makes 1/4 pending, processing at 1/4 makes
  // nothing pending. With length 0 the call at 0 already ends it.
  pending_ = m < music_length_ ? music_length_ : infinite_mom ();
}

void
Simple_music_iterator::process (Moment m)
{
  advance (m);
}

VO_ITERATOR_CONSTRUCTOR (Simple_music_iterator);

void
Event_iterator::create_contexts ()
{
  descend_to_bottom_context ();
}

void
Event_iterator::process (Moment m)
{
  // pending_ keeps its initial value until the first advance, so a quarter note's event goes out
  // at 0 and not again at 1/4.
  if (pending_ <= Moment ())
    report_event (music_);
  advance (m);
}

VO_ITERATOR_CONSTRUCTOR (Event_iterator);
