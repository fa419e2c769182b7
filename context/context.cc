/*
 * Maintains the tree of contexts: creation, search, properties, moves and removal. Changes to the
 * tree are requested by events on a context's own dispatcher, and create_context learns of its new
 * child from the announcement that the handler sends back before the broadcast returns. Each
 * context's events also flow through events_below_ to its parents. A search looks at existing
 * contexts, may create a chain of new ones from the definitions, and otherwise moves on to the
 * parent. Handles count the users of a context, and check_removal takes away those without users
 * or children.
 */
#include "context.hh"
#include "translator-group.hh"

#include "context-def.hh"
#include "dispatcher.hh"
#include "duration.hh"
#include "global-context.hh"
#include "grob-properties.hh"
#include "input.hh"
#include "international.hh"
#include "listener.hh"
#include "music.hh"
#include "output-def.hh"
#include "scm-hash.hh"
#include "stream-event.hh"
#include "vora-imports.hh"
#include "warn.hh"

#include <algorithm>
#include <climits>

// Defined in music/.
namespace Vora
{
extern Scm_variable vo_make_event_class;
} // namespace Vora

char const *const Context::type_p_name_ = "vo:context?";

// The Scheme procedures for setting and unsetting, as values for the calls that
// make_revert_finalization builds.
extern SCM vo_context_set_property_x_proc;
extern SCM vo_context_unset_property_proc;

Context::Context ()
{
  smobify_self ();
  properties_ = Scheme_hash_table::make_smob ();
  // Each dispatcher is stored in its field before its protection ends, since from then on only
  // mark_smob keeps it alive. The allocations here can start a collection while a dispatcher is
  // not yet there, which is why mark_smob tests both for null.
  event_source_ = new Dispatcher;
  event_source_->unprotect_self ();
  events_below_ = new Dispatcher;
  events_below_->unprotect_self ();
}

Context::~Context () = default;

SCM
Context::mark_smob () const
{
  scm_gc_mark (children_);
  scm_gc_mark (aliases_);
  scm_gc_mark (definition_);
  scm_gc_mark (definition_mods_);
  acceptance_.mark ();
  scm_gc_mark (implementation_);
  scm_gc_mark (infant_event_);
  scm_gc_mark (set_origins_);
  scm_gc_mark (creation_event_);
  scm_gc_mark (creation_origin_);
  // A voice kept by a variable keeps its tree.
  if (parent_)
    scm_gc_mark (parent_->self_cell ());
  if (event_source_)
    scm_gc_mark (event_source_->self_cell ());
  if (events_below_)
    scm_gc_mark (events_below_->self_cell ());
  derived_mark ();
  return properties_;
}

int
Context::print_smob (SCM port, scm_print_state *) const
{
  scm_puts ("#<", port);
  scm_puts (class_name (), port);
  if (Context_def const *d = unsmob<Context_def> (definition_))
    {
      scm_puts (" ", port);
      scm_display (d->get_context_name (), port);
    }
  if (!id_string_.empty ())
    {
      scm_puts ("=", port);
      scm_display (vo_string2scm (id_string_), port);
    }
  scm_puts (" ", port);
  scm_display (children_, port);
  scm_puts (" >", port);
  return 1;
}

Output_def *
Context::get_output_def () const
{
  Context const *top = this;
  while (top->parent_)
    top = top->parent_;
  // A top context handled by this very function has nobody above to ask; the test returns null
  // instead of letting it call itself without end. now_mom does the same with a zero moment.
  return top == this ? nullptr : top->get_output_def ();
}

Moment
Context::now_mom () const
{
  Context const *top = this;
  while (top->parent_)
    top = top->parent_;
  return top == this ? Moment () : top->now_mom ();
}

SCM
Context::internal_get_property (SCM sym) const
{
  SCM value;
  // The nearest binding wins, even if its value is '(). As '() is also the answer when nothing is
  // found, use where_defined to know whether the property is set.
  for (Context const *c = this; c; c = c->parent_)
    if (Scheme_hash_table::unsmob (c->properties_)->try_retrieve (sym, &value))
      return value;
  return SCM_EOL;
}

Context *
Context::where_defined (SCM sym, SCM *value) const
{
  for (Context const *c = this; c; c = c->parent_)
    if (c->here_defined (sym, value))
      return const_cast<Context *> (c);
  return nullptr;
}

bool
Context::here_defined (SCM sym, SCM *value) const
{
  return Scheme_hash_table::unsmob (properties_)->try_retrieve (sym, value);
}

void
Context::internal_set_property (SCM sym, SCM value)
{
  internal_set_property (sym, value, nullptr);
}

void
Context::internal_set_property (SCM sym, SCM value, Diagnostics const *where)
{
  // A value that fails the type check is dropped and the old one stays. The callers get no sign of
  // it, so code that depends on the outcome has to check for itself, as accept_property_event
  // does.
  if (type_check_assignment (sym, value, vo_symbol2scm ("translation-type?"),
                             where))
    Scheme_hash_table::unsmob (properties_)->set (sym, value);
}

void
Context::unset_property (SCM sym)
{
  Scheme_hash_table::unsmob (properties_)->remove (sym);
}

SCM
Context::properties_as_alist () const
{
  return Scheme_hash_table::unsmob (properties_)->to_alist ();
}

SCM
Context::context_name_symbol () const
{
  if (Context_def const *d = unsmob<Context_def> (definition_))
    return d->get_context_name ();
  return vo_symbol2scm ("");
}

std::string
Context::context_name () const
{
  return vo_symbol2string (context_name_symbol ());
}

bool
Context::is_alias (SCM sym) const
{
  if (scm_is_eq (sym, vo_symbol2scm ("Bottom")))
    return is_bottom_context ();
  return scm_is_eq (sym, context_name_symbol ())
         || scm_is_true (scm_memq (sym, aliases_));
}

void
Context::add_alias (SCM sym)
{
  aliases_ = scm_cons (sym, aliases_);
}

bool
Context::is_bottom_context () const
{
  // Asks the context's own acceptance set, which the operations given at its creation may have
  // made different from that of its definition.
  return !scm_is_symbol (acceptance_.default_child ());
}

void
Context::set_definition (SCM def, SCM mods)
{
  definition_ = def;
  definition_mods_ = mods;
}

void
Context::add_context (Context *child)
{
  // Appended at the end, so children stay in order of arrival and searches meet the oldest first.
  // A former parent is not looked at: a context that is moved has to be disconnected beforehand,
  // or it would remain in two lists.
  children_ = scm_append_x (scm_list_2 (children_, scm_list_1 (child->self_cell ())));
  child->parent_ = this;
  events_below_->register_as_listener (child->events_below_);
}

void
Context::disconnect_from_parent ()
{
  if (!parent_)
    return;
  // Both uses of parent_ come before it is cleared. The result of the deletion is stored because
  // the first cell may be the one that goes. Afterwards the parent no longer keeps this context
  // alive, so a caller that goes on using it needs a reference of its own.
  parent_->events_below_->unregister_as_listener (events_below_);
  parent_->children_ = scm_delq_x (self_cell (), parent_->children_);
  parent_ = nullptr;
}

std::vector<Context_def *>
Context::path_to_acceptable_context (SCM name) const
{
  // Bottom is reached along the default children, any other type by the shortest way through the
  // accepted names. Both start from this context's own acceptance set and not from its
  // definition's.
  if (scm_is_eq (name, vo_symbol2scm ("Bottom")))
    return Context_def::path_to_bottom_context (
      get_output_def (), acceptance_.default_child (),
      unsmob<Context_def> (definition_));
  return Context_def::path_to_acceptable_context (
    unsmob<Context_def> (definition_), name, get_output_def (),
    acceptance_.accepted ());
}

void
Context::internal_send_stream_event (SCM event_class, Input const *origin,
                                     std::initializer_list<SCM> kv)
{
  SCM const classes = Vora::vo_make_event_class (event_class);
  Stream_event *e = new Stream_event (classes, origin);
  // The stack keeps the event alive; a throw leaves no protection behind.
  SCM const ev = e->unprotect_self ();
  // KV holds keys and values in turn. A last key without a value is ignored: of three elements
  // only the first two make a property.
  for (auto i = kv.begin (); i != kv.end () && i + 1 != kv.end (); i += 2)
    e->internal_set_property (*i, *(i + 1));
  event_source_->broadcast (e);
  scm_remember_upto_here_1 (ev);
}

void
Context::subscribe_handlers (bool all)
{
  event_source_->add_listener (
    method_listener<Context, &Context::create_context_from_event> (this),
    vo_symbol2scm ("CreateContext"));
  // With ALL false the context can still get children by event, but does not react to requests to
  // remove or move it or to change its properties.
  if (!all)
    return;
  event_source_->add_listener (
    method_listener<Context, &Context::remove_context> (this),
    vo_symbol2scm ("RemoveContext"));
  event_source_->add_listener (
    method_listener<Context, &Context::change_parent> (this),
    vo_symbol2scm ("ChangeParent"));
  event_source_->add_listener (
    method_listener<Context, &Context::set_property_from_event> (this),
    vo_symbol2scm ("SetProperty"));
  event_source_->add_listener (
    method_listener<Context, &Context::unset_property_from_event> (this),
    vo_symbol2scm ("UnsetProperty"));
}

// Read by create_context as the origin of the event it sends; null means that there is no such
// place.
Input const *Context::Creation_origin::current_ = nullptr;

Context *
Context::create_context (Context_def *def, std::string const &id, SCM ops)
{
  SCM const self = self_cell ();
  infant_event_ = SCM_EOL;
  SCM const announce = vo_symbol2scm ("AnnounceNewContext");
  Listener const l = method_listener<Context, &Context::acknowledge_infant> (this);
  // The listener has to be in place before the event is sent, since the child is made and
  // announced within that broadcast. It is removed afterwards, so that announcements of other
  // children do not reach infant_event_.
  event_source_->add_listener (l, announce);
  internal_send_stream_event (vo_symbol2scm ("CreateContext"),
                              Creation_origin::current_,
                              {vo_symbol2scm ("ops"), ops,
                               vo_symbol2scm ("type"), def->get_context_name (),
                               vo_symbol2scm ("id"), vo_string2scm (id)});
  event_source_->remove_listener (l, announce);
  SCM const infant = infant_event_;
  infant_event_ = SCM_EOL;
  Context *child = nullptr;
  if (Stream_event *ev = unsmob<Stream_event> (infant))
    child = unsmob<Context> (get_property (ev, "context"));
  // Listeners may have dropped the last other reference to this context or to the event, so both
  // are held up to here.
  scm_remember_upto_here_2 (self, infant);
  // There is no child when the handler turned the request down, for instance at the depth limit. A
  // child that a listener has already moved elsewhere is not returned either.
  if (child && child->parent_ == this)
    return child;
  programming_error ("create_context: can't locate newly created context");
  return nullptr;
}

void
Context::acknowledge_infant (SCM event)
{
  infant_event_ = unsmob<Stream_event> (event) ? event : SCM_EOL;
}

void
Context::create_context_from_event (SCM sev)
{
  Stream_event *ev = unsmob<Stream_event> (sev);
  if (!ev)
    return;
  SCM const id = get_property (ev, "id");
  SCM const ops = get_property (ev, "ops");
  SCM const type = get_property (ev, "type");
  // The depth counts this context too, so one at max_depth_ may have no child: that would be at
  // max_depth_ + 1.
  if (depth () >= max_depth_)
    {
      ev->non_fatal_error (
        _f ("contexts nested too deeply (more than %d levels)", max_depth_));
      return;
    }
  std::vector<Context_def *> const path = path_to_acceptable_context (type);
  // The path must have exactly one link, a child that this context accepts directly. Longer ways
  // are split up by create_hierarchy, which sends one request per link.
  if (path.size () != 1)
    {
      programming_error (
        "Invalid CreateContext event: Cannot create "
        + (scm_is_symbol (type) ? vo_symbol2string (type)
                                : vo_scm_write_string (type))
        + " context");
      return;
    }
  Context *child = path[0]->instantiate (ops);
  // The child stays protected until add_context has put it into the tree; released earlier, it
  // could be collected in between. The reference held to the end covers the case that a listener
  // removes it again.
  SCM const child_scm = child->self_cell ();
  child->id_string_ = scm_is_string (id) ? vo_scm2string (id) : "";
  child->creation_event_ = sev;
  child->creation_origin_ = get_property (ev, "origin");
  child->subscribe_handlers (true);
  // Joins the child's own events to its events_below_; add_context then joins that to the
  // parent's, so an event travels from here up to the top.
  child->events_below_->register_as_listener (child->event_source_);
  add_context (child);
  child->unprotect_self ();
  // The definition's settings come first, so that the operations of the request override them.
  path[0]->apply_default_property_operations (child);
  apply_property_operations (child, ops, ev);
  // A \with setting is said at the music that made the context.
  vo_for_each (ops, [&] (SCM op) {
    SCM tag, arg;
    if (context_mod_parts (op, &tag, &arg)
        && scm_is_eq (tag, vo_symbol2scm ("assign")) && scm_is_pair (SCM_CDDR (op)))
      child->note_property_origin (arg, SCM_CADDR (op), ev->origin ());
  });
  // Sent last, when the child is in the tree and has its properties, so that listeners find it
  // complete.
  internal_send_stream_event (vo_symbol2scm ("AnnounceNewContext"), nullptr,
                              {vo_symbol2scm ("context"), child_scm,
                               vo_symbol2scm ("creator"), sev});
  scm_remember_upto_here_1 (child_scm);
}

void
Context::remove_context (SCM)
{
  // The translator group is detached first, while the context still has its parent.
  if (Translator_group *g = unsmob<Translator_group> (implementation_))
    g->disconnect_from_context ();
  disconnect_from_parent ();
}

void
Context::change_parent (SCM sev)
{
  Stream_event *ev = unsmob<Stream_event> (sev);
  Context *to = ev ? unsmob<Context> (get_property (ev, "context")) : nullptr;
  if (!to)
    {
      programming_error ("ChangeParent event without a context");
      return;
    }
  // Walking up from the target finds this context if the target is itself or lies below it. Such a
  // move would close the tree into a ring, and every walk to the top would run on for ever.
  for (Context *c = to; c; c = c->parent_)
    if (c == this)
      {
        programming_error ("ChangeParent cannot move a context below itself");
        return;
      }
  // The target's depth plus the height of this subtree is the depth of the lowest context after
  // the move: a target at depth 4 and a subtree of height 2 reach depth 6.
  if (to->depth () + height () > max_depth_)
    {
      ev->non_fatal_error (
        _f ("contexts nested too deeply (more than %d levels)", max_depth_));
      return;
    }
  // Between the two steps no parent refers to this context, so the stack has to keep it alive.
  SCM const self = self_cell ();
  disconnect_from_parent ();
  to->add_context (this);
  scm_remember_upto_here_1 (self);
}

// Whether an event may set SYM to VALUE; a change for this step only
// queues its revert first.
bool
Context::accept_property_event (Stream_event *ev, SCM sym, SCM value)
{
  // Both checks come before the revert is queued, so a refused change leaves no finalization
  // behind.
  if (!type_check_assignment (sym, value, vo_symbol2scm ("translation-type?"),
                              ev)
      || refuses_user_setting (this, sym, ev))
    return false;
  // Time positions add measure lengths and positions: one beyond what the
  // grid of the request's lengths can count with would overflow them.
  if (Moment const *m = unsmob<Moment> (value))
    if (!Music::length_fits_grid (m->main_part_)
        || !Music::length_fits_grid (m->grace_part_))
      {
        ev->warning (_f ("moment %s out of range for `%s'; skipping assignment",
                         m->to_string ().c_str (),
                         vo_symbol2string (sym).c_str ()));
        return false;
      }
  // The revert records the present value and must therefore be made before the caller changes the
  // property.
  if (scm_is_eq (get_property (ev, "once"), SCM_BOOL_T))
    add_global_finalization (make_revert_finalization (sym));
  return true;
}

void
Context::set_property_from_event (SCM sev)
{
  Stream_event *ev = unsmob<Stream_event> (sev);
  if (!ev)
    return;
  SCM const sym = get_property (ev, "symbol");
  if (!scm_is_symbol (sym))
    return;
  SCM const value = get_property (ev, "value");
  if (!accept_property_event (ev, sym, value))
    return;
  internal_set_property (sym, value);
  note_property_origin (sym, value, ev->origin ());
}

void
Context::note_property_origin (SCM sym, SCM value, Input const *where)
{
  if (!where)
    return;
  // One entry per symbol, holding the value together with its place. The value lets
  // property_origin notice that the property has been changed since by a way that records nothing.
  SCM const entry = scm_cons (value, where->smobbed_copy ());
  SCM const old = scm_assq (sym, set_origins_);
  if (scm_is_pair (old))
    scm_set_cdr_x (old, entry);
  else
    set_origins_ = scm_acons (sym, entry, set_origins_);
}

Input const *
Context::creation_origin () const
{
  Input const *const o = unsmob<Input> (creation_origin_);
  // An origin without a source file points nowhere and counts as none.
  return o && o->get_source_file () ? o : nullptr;
}

Input const *
Context::setting_origin (SCM sym) const
{
  SCM unused;
  // The context that holds the value decides alone: if it has no record for it, the answer is
  // null, and the records of its parents are not consulted.
  if (Context const *const holder = where_defined (sym, &unused))
    return holder->property_origin (sym);
  // Defined nowhere: the \unset that took it away, nearest first.
  for (Context const *c = this; c; c = c->parent_)
    if (Input const *where = c->property_origin (sym))
      return where;
  return nullptr;
}

Input const *
Context::property_origin (SCM sym) const
{
  SCM const entry = scm_assq_ref (set_origins_, sym);
  if (!scm_is_pair (entry))
    return nullptr;
  SCM value;
  // A record counts only while it fits the present state. If 5 was noted and the property is now
  // 6, the result is null; the record of an unset is void as soon as the property is defined here
  // again.
  bool const defined = here_defined (sym, &value);
  // An unset is recorded with the unbound value.
  if (SCM_UNBNDP (scm_car (entry)) ? defined
                                   : !defined || !scm_is_eq (value, scm_car (entry)))
    return nullptr;
  return unsmob<Input> (scm_cdr (entry));
}

void
Context::unset_property_from_event (SCM sev)
{
  Stream_event *ev = unsmob<Stream_event> (sev);
  if (!ev)
    return;
  SCM const sym = get_property (ev, "symbol");
  if (!scm_is_symbol (sym))
    {
      ev->programming_error ("UnsetProperty event without a property symbol");
      return;
    }
  // An unset passes the same checks as a setting, with '() in place of the value.
  if (accept_property_event (ev, sym, SCM_EOL))
    {
      unset_property (sym);
      note_property_origin (sym, SCM_UNDEFINED, ev->origin ());
    }
}

void
Context::add_global_finalization (SCM f)
{
  // Without a global context above it nothing is queued, and the change then lasts.
  if (Global_context *g = find_global_context (this))
    g->add_finalization (f);
}

SCM
Context::make_revert_finalization (SCM sym)
{
  SCM value;
  // Looks at this context only. If the property is 3 here, the call sets 3 again; if it comes from
  // a parent or nowhere, the call unsets it, so the parent's value shows through again instead of
  // being fixed here as a copy.
  if (here_defined (sym, &value))
    return scm_list_4 (vo_context_set_property_x_proc, self_cell (), sym, value);
  return scm_list_3 (vo_context_unset_property_proc, self_cell (), sym);
}

void
Context::check_removal ()
{
  // Children are dealt with before their parent, so a context whose last child goes is itself
  // removed in the same pass. The removal unlinks the very cell the loop stands on, and the loop
  // relies on that cell still leading to the next one.
  for (SCM s = children_; scm_is_pair (s); s = SCM_CDR (s))
    {
      Context *child = unsmob<Context> (SCM_CAR (s));
      if (!child)
        continue;
      child->check_removal ();
      if (child->is_removable ())
        {
          // Has to come before the event, whose handler disconnects the translator group.
          finalize_translators (child);
          child->internal_send_stream_event (vo_symbol2scm ("RemoveContext"),
                                             nullptr);
        }
    }
}

int
Context::depth () const
{
  int n = 0;
  for (Context const *c = this; c; c = c->parent_)
    n++;
  // The context itself counts, so a top context has depth 1; likewise a context without children
  // has height 1.
  return n;
}

int
Context::height () const
{
  int h = 0;
  for (SCM s = children_; scm_is_pair (s); s = SCM_CDR (s))
    if (Context const *child = unsmob<Context> (SCM_CAR (s)))
      h = std::max (h, child->height ());
  return h + 1;
}

bool
Context::is_removable () const
{
  // A context stays while it has children or a handle refers to it, and a direct child of the
  // global context stays in any case.
  return scm_is_null (children_) && !iterator_count_
         && !(parent_ && dynamic_cast<Global_context const *> (parent_));
}

// Searches.

Context *
Context::find_context (Direction d, SCM type, std::string const &id)
{
  return find (FIND_ONLY, d, type, id, SCM_EOL);
}

Context *
Context::find_create_context (Direction d, SCM type, std::string const &id,
                              SCM ops)
{
  return find (FIND_CREATE, d, type, id, ops);
}

Context *
Context::create_unique_context (Direction d, SCM type, std::string const &id,
                                SCM ops)
{
  return find (CREATE_UNIQUE, d, type, id, ops);
}

Context *
Context::find (FindMode mode, Direction d, SCM type, std::string const &id,
               SCM ops)
{
  Context *c = unchecked_find (mode, d, type, id, ops);
  // The check is made on the final result, so an inaccessible match gives null even if an
  // accessible one lies further on.
  return c && c->is_accessible_to_user () ? c : nullptr;
}

bool
Context::matches (SCM type, std::string const &id) const
{
  // No id and a type of '() each match everything, so a search may go by either one alone.
  if (!id.empty () && id != id_string_)
    return false;
  return scm_is_null (type) || is_alias (type);
}

Context *
Context::unchecked_find (FindMode mode, Direction d, SCM type,
                         std::string const &id, SCM ops)
{
  // Without a direction, existing contexts below and then above are tried before anything is
  // created, so a new context is made only if neither search finds one. CREATE_UNIQUE skips this,
  // as it wants a new one.
  if (d == CENTER && mode != CREATE_UNIQUE)
    {
      if (Context *c = core_find (FIND_ONLY, DOWN, type, id, SCM_EOL))
        return c;
      if (Context *c = core_find (FIND_ONLY, UP, type, id, SCM_EOL))
        return c;
    }
  if (mode == FIND_ONLY)
    return core_find (FIND_ONLY, d, type, id, SCM_EOL);
  // Only a symbol can name a type to create. With any other type the request becomes a plain
  // search, or null when a new context was demanded.
  if (scm_is_symbol (type))
    return core_find (mode, d, type, id, ops);
  if (mode == CREATE_UNIQUE)
    return nullptr;
  return core_find (FIND_ONLY, d, type, id, SCM_EOL);
}

Context *
Context::core_find (FindMode mode, Direction d, SCM type,
                    std::string const &id, SCM ops)
{
  if (mode != CREATE_UNIQUE)
    {
      if (matches (type, id))
        return this;
      // Children are searched depth first and only for existing contexts. Creation is left to this
      // context and, when the search climbs, to its parents, so the nearest one with a way to TYPE
      // makes it.
      if (d != UP)
        for (SCM s = children_; scm_is_pair (s); s = SCM_CDR (s))
          if (Context *child = unsmob<Context> (SCM_CAR (s)))
            if (Context *c = child->core_find (FIND_ONLY, DOWN, type, id,
                                               SCM_EOL))
              return c;
    }
  if (d != UP)
    {
      if (mode != FIND_ONLY)
        {
          std::vector<Context_def *> const path
            = path_to_acceptable_context (type);
          if (!path.empty ())
            return create_hierarchy (path,
                                     mode == CREATE_UNIQUE ? "\\new" : "", id,
                                     ops);
        }
      // DOWN ends here and UP has skipped both children and creation; the undirected search does
      // all of it and then begins again at the parent.
      if (d == DOWN)
        return nullptr;
    }
  return parent_ ? parent_->core_find (mode, d, type, id, ops) : nullptr;
}

Context *
Context::create_hierarchy (std::vector<Context_def *> const &path,
                           std::string const &intermediate_id,
                           std::string const &id, SCM ops)
{
  if (path.empty ())
    return this;
  Context *p = this;
  // Covers all links but the last. For the path Staff, Voice it finds or makes the Staff, and the
  // Voice is then created in it with ID and OPS; the contexts in between get no operations.
  for (size_t i = 0; i + 1 < path.size (); i++)
    {
      Context *child = p->find_child_to_adopt_grandchild (
        path[i]->get_context_name (), path[i + 1]->get_context_name ());
      if (!child)
        child = p->create_context (path[i], intermediate_id, SCM_EOL);
      if (!child)
        return nullptr;
      p = child;
    }
  return p->create_context (path.back (), id, ops);
}

Context *
Context::find_child_to_adopt_grandchild (SCM type, SCM grandchild_type)
{
  for (SCM s = children_; scm_is_pair (s); s = SCM_CDR (s))
    {
      Context *c = unsmob<Context> (SCM_CAR (s));
      // The child must have the flag that instantiate sets, the wanted name, and a direct way to
      // the grandchild: a path of one link. Other children are passed over, and a new one is made
      // in their stead.
      if (c && c->adopts_grandchildren_
          && scm_is_eq (c->context_name_symbol (), type)
          && c->path_to_acceptable_context (grandchild_type).size () == 1)
        return c;
    }
  return nullptr;
}

Context *
Context::get_default_interpreter (std::string const &id,
                                  Diagnostics const *where)
{
  // A bottom context serves itself unless another id is asked for.
  if (is_bottom_context () && (id.empty () || id == id_string_))
    return this;
  // Tries to make the chain below this context and then below each parent in turn. The loop inside
  // fills in only missing creation places; it stops at this context, or at the top if the chain
  // was made in a parent.
  if (Context *c = create_unique_context (CENTER, vo_symbol2scm ("Bottom"), id,
                                          SCM_EOL))
    {
      // The contexts made here without music of their own are asked for
      // by WHERE's.
      if (Input const *asking = where ? where->origin () : nullptr)
        for (Context *k = c; k && k != this; k = k->parent_)
          if (!k->creation_origin ())
            k->creation_origin_ = asking->smobbed_copy ();
      return c;
    }
  located_at (where).warning (_f ("cannot find or create context: %s",
                  diagnostic_id (vo_symbol2scm ("Bottom"), id).c_str ()));
  // Falls back on this context after the warning, so the result is never null.
  return this;
}

Context *
Context::get_user_accessible_interpreter ()
{
  if (is_accessible_to_user ())
    return this;
  // A context made from a definition is accessible: the first link of
  // the chain is all it takes, and a layout that breaks the chain
  // further down is reported by the contexts that need it.
  std::vector<Context_def *> const path = Context_def::path_to_bottom_context (
    get_output_def (), acceptance_.default_child (),
    unsmob<Context_def> (definition_), 1);
  Context *c = this;
  // The path has at most one link because of the limit. It is empty, and the result null, when
  // there is no default child or its definition is missing.
  for (Context_def *d : path)
    {
      c = c->find_create_context (DOWN, d->get_context_name (), "", SCM_EOL);
      if (!c)
        return nullptr;
      if (c->is_accessible_to_user ())
        return c;
    }
  return nullptr;
}

std::string
Context::diagnostic_id (SCM type, std::string const &id)
{
  std::string s = vo_scm_write_string (type);
  if (!id.empty ())
    s += " = " + id;
  return s;
}

// Handles.

Context_handle::Context_handle (Context_handle const &other)
{
  // A copy is a further user and counts on its own, so the context stays as long as one of its
  // handles is left.
  up (other.context_);
}

Context_handle &
Context_handle::operator= (Context_handle const &other)
{
  set_context (other.context_);
  return *this;
}

void
Context_handle::set_context (Context *c)
{
  // Returning early leaves the count alone; without it, assigning the same context would lower and
  // raise it for nothing.
  if (c == context_)
    return;
  if (context_)
    down ();
  if (c)
    up (c);
}

void
Context_handle::up (Context *c)
{
  context_ = c;
  if (c)
    c->iterator_count_++;
}

void
Context_handle::down ()
{
  // Needs a context to be set; set_context tests for that before it calls.
  context_->iterator_count_--;
  context_ = nullptr;
}

// Free functions.

Context *
find_top_context (Context *c)
{
  while (c && c->get_parent_context ())
    c = c->get_parent_context ();
  return c;
}

Context *
find_context_above_by_parent_type (Context *c, SCM type)
{
  // The result is the context just below the matching parent, not that parent. C itself is not
  // tested, and a null C gives null.
  for (; c && c->get_parent_context (); c = c->get_parent_context ())
    if (c->get_parent_context ()->is_alias (type))
      return c;
  return nullptr;
}

Rational
measure_length (Context const *c)
{
  Moment const *m = unsmob<Moment> (get_property (c, "measureLength"));
  // A measure of length 1 is assumed when the property holds no moment.
  return m ? m->main_part_ : Rational (1);
}

Moment
measure_position (Context const *c)
{
  Moment const *p = unsmob<Moment> (get_property (c, "measurePosition"));
  Moment m = p ? *p : Moment ();
  // Only negative positions are moved into the measure; one beyond its end is left as it is.
  if (m.main_part_ < Rational (0) && !m.main_part_.is_infinity ())
    {
      Rational const len = measure_length (c);
      // Not above zero, adding the length never reaches the measure.
      if (len <= Rational (0))
        return m;
      if (len.is_infinity ())
        m.main_part_ += len;
      else
        {
          // At position -5/4 and length 1 the remainder is -1/4, and adding the length once gives
          // 3/4. An exact multiple leaves 0, to which nothing is added.
          m.main_part_ %= len;
          if (m.main_part_ < Rational (0))
            m.main_part_ += len;
        }
    }
  return m;
}

Moment
measure_position (Context const *c, Duration const *d)
{
  Moment p = measure_position (c);
  Rational const len = d ? d->get_length () : Rational (0);
  // Within grace time the duration uses up the grace part: main 1/2 and grace -1/8 plus 1/8 give
  // 1/2 and 0. Otherwise it moves the main part, so 1/2 plus 1/4 gives 3/4. A null D adds nothing.
  if (p.grace_part_ < Rational (0))
    return Moment (p.main_part_, p.grace_part_ + len);
  return Moment (p.main_part_ + len, Rational (0));
}

int
measure_number (Context const *c)
{
  SCM const n = get_property (c, "internalBarNumber");
  int bar = is_scm<int32_t> (n) ? from_scm<int32_t> (n) : 0;
  // Reads the raw property, because measure_position would turn a negative position into a
  // positive one. With bar number 1 and position -1/4 the music is still before that bar, and the
  // result is 0.
  Moment const *p = unsmob<Moment> (get_property (c, "measurePosition"));
  if (p && p->main_part_ < Rational (0))
    bar--;
  return bar;
}

void
set_context_property_on_children (Context *c, SCM sym, SCM value)
{
  // Each context gets a copy of its own, so a later change inside the value in one of them does
  // not show in the others.
  c->internal_set_property (sym, vo_deep_copy (value));
  for (SCM s = c->children_contexts (); scm_is_pair (s); s = SCM_CDR (s))
    if (Context *child = unsmob<Context> (SCM_CAR (s)))
      set_context_property_on_children (child, sym, value);
}

bool
melisma_busy (Context *c)
{
  SCM const children = c->children_contexts ();
  if (scm_is_null (children))
    {
      bool busy = false;
      vo_for_each (get_property (c, "melismaBusyProperties"), [&] (SCM sym) {
        // Each symbol overwrites the flag, so the loop has to stop at the first property that is
        // #t; going on would lose it.
        busy = scm_is_symbol (sym)
               && scm_is_eq (c->internal_get_property (sym), SCM_BOOL_T);
        return !busy;
      });
      return busy;
    }
  // A context with children is busy only if all of them are: a single idle child makes the answer
  // false.
  for (SCM s = children; scm_is_pair (s); s = SCM_CDR (s))
    if (Context *child = unsmob<Context> (SCM_CAR (s)))
      if (!melisma_busy (child))
        return false;
  return true;
}

bool
check_repeat_count_visibility (Context const *c, SCM count)
{
  SCM const proc = get_property (c, "repeatCountVisibility");
  if (!vo_is_procedure (proc))
    return false;
  SCM const r
    = call_user_procedure (nullptr, proc, scm_list_2 (count, c->self_cell ()));
  // Only #t itself counts; any other true value from the procedure hides the count.
  return scm_is_eq (r, SCM_BOOL_T);
}
