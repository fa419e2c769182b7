/*
 * Stores context properties in association lists that are searched from a context up through its
 * parents, and passes events to listeners held in one list sorted by priority. Events are
 * delivered by direct calls, so broadcast returns after the listeners have run. Contexts and
 * dispatchers are garbage collected: the raw pointers in Context stay valid because mark_smob
 * marks the matching SCM fields.
 */
#include "context.hh"

#include "international.hh"
#include "prob.hh"
#include "stream-event.hh"

char const *const Context::type_p_name_ = "vo:context?";

void
Dispatcher::add_listener (SCM proc, SCM event_class, int priority)
{
  for (SCM s = listeners_; scm_is_pair (s); s = SCM_CDR (s))
    {
      SCM l = SCM_CAR (s);
      if (scm_is_eq (scm_cadr (l), proc))
        {
          // A known procedure gains another class in its existing entry and keeps its first
          // priority; the new one is ignored.
          scm_set_cdr_x (SCM_CDR (l), scm_cons (event_class, scm_cddr (l)));
          return;
        }
    }
  SCM entry = scm_list_3 (scm_from_int (priority), proc, event_class);
  SCM *tail = &listeners_;
  // Passing equal priorities too keeps them in order of arrival: with 1 and 5 in the list, a new 5
  // goes last and a 3 between them.
  while (scm_is_pair (*tail)
         && scm_to_int (scm_caar (*tail)) <= priority)
    tail = SCM_CDRLOC (*tail);
  *tail = scm_cons (entry, *tail);
}

void
Dispatcher::broadcast (Stream_event *ev)
{
  SCM cl = get_property (ev, "class");
  // The length is negative for anything but a proper list; an empty list passes and matches no
  // listener's class.
  if (scm_ilength (cl) < 0)
    {
      ev->warning (_ ("Event class should be a list"));
      return;
    }
  for (SCM s = listeners_; scm_is_pair (s); s = SCM_CDR (s))
    {
      SCM l = SCM_CAR (s);
      for (SCM c = scm_cddr (l); scm_is_pair (c); c = SCM_CDR (c))
        if (ev->internal_in_event_class (SCM_CAR (c)))
          {
            scm_call_1 (scm_cadr (l), ev->self_cell ());
            break;
          }
    }
}

Context::Context (Context *parent)
{
  smobify_self ();
  parent_ = parent;
  if (parent)
    parent_scm_ = parent->self_cell ();
  event_source_ = new Dispatcher;
  event_source_scm_ = event_source_->self_cell ();
  // The protection may go only now that event_source_scm_ holds the cell for marking.
  event_source_->unprotect_self ();
}

SCM
Context::mark_smob () const
{
  scm_gc_mark (parent_scm_);
  scm_gc_mark (event_source_scm_);
  return properties_;
}

SCM
Context::internal_get_property (SCM sym) const
{
  for (Context const *c = this; c; c = c->parent_)
    {
      SCM h = scm_assq (sym, c->properties_);
      // The nearest binding wins, even if its value is ().
      if (scm_is_pair (h))
        return SCM_CDR (h);
    }
  return SCM_EOL;
}

void
Context::internal_set_property (SCM sym, SCM value)
{
  if (!type_check_assignment (sym, value, vo_symbol2scm ("translation-type?")))
    return;
  SCM h = scm_assq (sym, properties_);
  if (scm_is_pair (h))
    SCM_SETCDR (h, value);
  else
    properties_ = scm_acons (sym, value, properties_);
}

void
Context::unset_property (SCM sym)
{
  // Removes only this context's own binding, so a parent's value shows through again.
  properties_ = scm_assq_remove_x (properties_, sym);
}

void
apply_property_operations (Context *c, SCM operations)
{
  for (SCM s = operations; scm_is_pair (s); s = SCM_CDR (s))
    {
      SCM op = SCM_CAR (s);
      if (!scm_is_pair (op))
        continue;
      SCM tag = SCM_CAR (op);
      SCM args = SCM_CDR (op);
      // Operations with too few arguments are passed over silently, like unknown tags.
      if (scm_is_eq (tag, vo_symbol2scm ("assign")) && scm_ilength (args) >= 2)
        c->internal_set_property (SCM_CAR (args), scm_cadr (args));
      else if (scm_is_eq (tag, vo_symbol2scm ("unset")) && scm_is_pair (args))
        c->unset_property (SCM_CAR (args));
      else if (scm_is_eq (tag, vo_symbol2scm ("apply")) && scm_is_pair (args))
        scm_apply_1 (SCM_CAR (args), c->self_cell (), SCM_CDR (args));
    }
}
