/*
 * Manages the stack of grob property settings that a context holds for one grob name. The stack is
 * one list: the context's own entries in front, then based_on_, the parent's effective list,
 * recognised by identity. Pushes add in front, while removals copy the cells before the removed
 * one, so shared tails stay intact. updated() puts the own entries on the parent's current list
 * and caches the flattened result. nested_ must follow each change to path and marker entries,
 * because nalist_to_alist receives it.
 */
#include "grob-properties.hh"

#include "context-def.hh"
#include "context.hh"
#include "global-context.hh"
#include "grob.hh"
#include "music.hh"
#include "nested-property.hh"
#include "translator-group.hh"
#include "unpure-pure-container.hh"
#include "warn.hh"

char const *const Grob_properties::type_p_name_ = "vo:grob-properties?";

bool
Grob_property_info::check ()
{
  if (props_)
    return true;
  SCM value;
  // Looks in this context alone; a stack in an enclosing context does not count.
  if (context_->here_defined (symbol_, &value))
    props_ = unsmob<Grob_properties> (value);
  return props_;
}

bool
Grob_property_info::create ()
{
  if (check ())
    return true;
  Context *root = find_top_context (context_);
  SCM value;
  // A new stack starts from the definition at the global root. The root itself has nothing to copy
  // from, so there creation fails unless a stack exists already.
  if (!root || !dynamic_cast<Global_context *> (root) || root == context_
      || !root->here_defined (symbol_, &value))
    return false;
  Grob_properties const *base = unsmob<Grob_properties> (value);
  if (!base)
    {
      programming_error ("Grob definition expected");
      return false;
    }
  // The same list as content and as base means no own entries yet. updated() later replaces the
  // base with the parent's effective list.
  context_->internal_set_property (
    symbol_, Grob_properties (base->alist_, base->alist_).smobbed_copy ());
  return check ();
}

bool
Grob_property_info::check_path (SCM path) const
{
  if (scm_is_pair (path) && scm_is_symbol (SCM_CAR (path)))
    return true;
  programming_error ("Grob property path should be list of symbols.");
  return false;
}

SCM
Grob_property_info::push (SCM path, SCM value, Diagnostics const *where)
{
  if (!create () || !check_path (path))
    return SCM_EOL;
  SCM const symbol = SCM_CAR (path);
  if (scm_is_null (SCM_CDR (path)))
    {
      if (!typecheck_grob (symbol, value, where))
        return SCM_EOL;
      // Entries come in four shapes: (symbol . value), (path . value) for nested paths, (#t .
      // entry) for a temporary override and (#f . entry) for a temporary revert. Only the first
      // has a symbol as key and stays out of nested_.
      SCM const entry = scm_cons (symbol, value);
      props_->alist_ = scm_cons (entry, props_->alist_);
      return entry;
    }
  // The check is made against the whole property, so path (a b) with value 1 is checked as a with
  // the value ((b . 1)).
  if (!typecheck_grob (symbol, nested_create_alist (SCM_CDR (path), value),
                       where))
    return SCM_EOL;
  SCM const entry = scm_cons (path, value);
  props_->alist_ = scm_cons (entry, props_->alist_);
  props_->nested_++;
  return entry;
}

SCM
Grob_property_info::temporary_override (SCM path, SCM value,
                                        Diagnostics const *where)
{
  SCM const entry = push (path, value, where);
  if (!scm_is_pair (entry))
    return entry;
  // push has counted a path entry already but not a plain one; the marker that replaces it has to
  // count exactly once.
  if (scm_is_symbol (SCM_CAR (entry)))
    props_->nested_++;
  SCM const marker = scm_cons (SCM_BOOL_T, entry);
  // The marker takes the place of the entry just pushed. It is returned because matched_pop finds
  // it again by identity.
  props_->alist_ = scm_cons (marker, SCM_CDR (props_->alist_));
  return marker;
}

SCM
Grob_property_info::temporary_revert (SCM path)
{
  if (!check () || !check_path (path))
    return SCM_EOL;
  SCM cell;
  if (scm_is_null (SCM_CDR (path)))
    {
      cell = assq_tail (SCM_CAR (path), props_->alist_, props_->based_on_);
      if (scm_is_false (cell))
        return SCM_EOL;
      // A plain entry turns into a marker and so begins to count; a path entry was counted when
      // pushed.
      props_->nested_++;
    }
  else
    {
      cell = assoc_tail (path, props_->alist_, props_->based_on_);
      if (scm_is_false (cell))
        return SCM_EOL;
    }
  // Keeps the reverted entry inside the marker, so that matched_pop can put it back at the same
  // position.
  SCM const marker = scm_cons (SCM_BOOL_F, SCM_CAR (cell));
  props_->alist_ = partial_list_copy (props_->alist_, cell,
                                      scm_cons (marker, SCM_CDR (cell)));
  return marker;
}

void
Grob_property_info::pop (SCM path)
{
  if (!check () || !check_path (path))
    return;
  SCM stack;
  if (scm_is_null (SCM_CDR (path)))
    stack = evict_from_alist (SCM_CAR (path), props_->alist_, props_->based_on_);
  else
    {
      SCM const cell = assoc_tail (path, props_->alist_, props_->based_on_);
      if (scm_is_false (cell))
        return;
      stack = partial_list_copy (props_->alist_, cell, SCM_CDR (cell));
      props_->nested_--;
    }
  // No own entries are left, so the property is unset and lookups reach the enclosing context's
  // stack again. props_ is cleared because the stack it pointed to is no longer the context's.
  if (scm_is_eq (stack, props_->based_on_))
    {
      props_ = nullptr;
      context_->unset_property (symbol_);
    }
  else
    props_->alist_ = stack;
}

void
Grob_property_info::matched_pop (SCM cell)
{
  if (!scm_is_pair (cell) || !check ())
    return;
  SCM p = props_->alist_;
  // Searches the own part by identity; a cell that has already been removed is silently ignored.
  for (; scm_is_pair (p) && !scm_is_eq (p, props_->based_on_); p = SCM_CDR (p))
    if (scm_is_eq (SCM_CAR (p), cell))
      break;
  if (!scm_is_pair (p) || scm_is_eq (p, props_->based_on_))
    return;
  // A revert marker is replaced by the entry it saved. The count falls only for a plain entry,
  // since a restored path entry still counts. Any other cell is removed below; unlike pop, this
  // leaves an emptied stack in the context.
  if (scm_is_false (SCM_CAR (cell)))
    {
      SCM const entry = SCM_CDR (cell);
      if (scm_is_pair (entry) && scm_is_symbol (SCM_CAR (entry)))
        props_->nested_--;
      props_->alist_ = partial_list_copy (props_->alist_, p,
                                          scm_cons (entry, SCM_CDR (p)));
      return;
    }
  if (!scm_is_symbol (SCM_CAR (cell)))
    props_->nested_--;
  props_->alist_ = partial_list_copy (props_->alist_, p, SCM_CDR (p));
}

Grob_property_info
Grob_property_info::find ()
{
  if (props_)
    return *this;
  SCM value;
  Context *where = context_->where_defined (symbol_, &value);
  // Returns a separate view for the enclosing context and leaves this one without a stack, so that
  // create() can still make one here.
  if (where && where != context_)
    return Grob_property_info (where, symbol_, unsmob<Grob_properties> (value));
  props_ = where ? unsmob<Grob_properties> (value) : nullptr;
  return *this;
}

SCM
Grob_property_info::updated ()
{
  Grob_property_info w = find ();
  if (!w.props_)
    return SCM_EOL;
  Context *parent = w.context_->get_parent_context ();
  // The recursion brings the parents up to date first, so a change further up reaches this
  // context.
  SCM const base
    = parent ? Grob_property_info (parent, symbol_).updated () : SCM_EOL;
  Grob_properties *p = w.props_;
  if (!scm_is_eq (p->based_on_, base))
    {
      // Copies the own entries onto the new base: (x) before the old parent list becomes (x)
      // before the new one.
      p->alist_ = partial_list_copy (p->alist_, p->based_on_, base);
      p->based_on_ = base;
    }
  // Changes give alist_ a different head cell, so identity is enough to tell whether the cache is
  // current. Returning the same cooked list also lets child contexts see that their base is
  // unchanged.
  if (scm_is_eq (p->alist_, p->cooked_from_))
    return p->cooked_;
  p->cooked_from_ = p->alist_;
  p->cooked_ = nalist_to_alist (p->alist_, p->nested_);
  return p->cooked_;
}

bool
typecheck_grob (SCM symbol, SCM value, Diagnostics const *where)
{
  // Both parts of a container must pass; the loop goes on with the pure part, which may be a
  // container itself.
  while (Unpure_pure_container const *upc = unsmob<Unpure_pure_container> (value))
    {
      if (!typecheck_grob (symbol, upc->unpure_part (), where))
        return false;
      value = upc->pure_part ();
    }
  // A procedure is accepted for any property, as its result is not known here.
  if (vo_is_procedure (value))
    {
      if (where)
        note_callback_origin (value, where->origin ());
      return true;
    }
  return type_check_assignment (symbol, value, vo_symbol2scm ("backend-type?"),
                                where);
}

void
apply_property_operations (Context *c, SCM ops, Diagnostics const *where)
{
  vo_for_each (ops, [&] (SCM op) {
    SCM tag, arg;
    if (!context_mod_parts (op, &tag, &arg))
      return;
    // For a push, rest is the value followed by the path: (push Stem 3 thickness) sets path
    // (thickness) to 3. For a pop, rest is the path alone.
    SCM const rest = SCM_CDDR (op);
    if (scm_is_eq (tag, vo_symbol2scm ("push")))
      {
        if (scm_is_pair (rest))
          Grob_property_info (c, arg).push (SCM_CDR (rest), SCM_CAR (rest),
                                            where);
        else
          programming_error ("push operation without a value: "
                             + vo_scm_write_string (op));
      }
    else if (scm_is_eq (tag, vo_symbol2scm ("pop")))
      Grob_property_info (c, arg).pop (rest);
    else if (scm_is_eq (tag, vo_symbol2scm ("assign")))
      {
        if (scm_is_pair (rest))
          {
            if (!refuses_user_setting (c, arg, where))
              c->internal_set_property (arg, SCM_CAR (rest), where);
          }
        else
          programming_error ("assign operation without a value: "
                             + vo_scm_write_string (op));
      }
    else if (scm_is_eq (tag, vo_symbol2scm ("apply")))
      {
        if (vo_is_procedure (arg) && scm_ilength (rest) >= 0)
          call_user_procedure (nullptr, arg, scm_cons (c->self_cell (), rest));
        else
          programming_error ("apply operation needs a procedure and an"
                             " argument list: "
                             + vo_scm_write_string (op));
      }
    else if (scm_is_eq (tag, vo_symbol2scm ("unset")))
      {
        if (!refuses_user_setting (c, arg, where))
          {
            c->unset_property (arg);
            if (Input const *o = where ? where->origin () : nullptr)
              c->note_property_origin (arg, SCM_UNDEFINED, o);
          }
      }
  });
}

void
execute_pushpop_property (Context *c, SCM grob, SCM property, SCM value)
{
  // An unbound value asks for a pop instead of a push.
  if (SCM_UNBNDP (value))
    Grob_property_info (c, grob).pop (scm_list_1 (property));
  else
    Grob_property_info (c, grob).push (scm_list_1 (property), value);
}
