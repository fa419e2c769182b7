/*
 * Grows a tree of translator groups beside the tree of contexts and runs the translators in it.
 * When a child context is announced to a connected group, that group builds the child's group from
 * the child's definition, then connects and initializes it, so that the child can build its own
 * children in turn. Initialization stores which translators have which per-step method, and the
 * walks over the tree then use these bindings. The rest refuses user changes to properties that a
 * running translator keeps, and limits how much one time step may announce.
 */
#include "translator-group.hh"

#include "context-def.hh"
#include "context.hh"
#include "dispatcher.hh"
#include "engraver-group.hh"
#include "engraver.hh"
#include "input.hh"
#include "international.hh"
#include "listener.hh"
#include "music.hh"
#include "performer-group.hh"
#include "performer.hh"
#include "scheme-engraver.hh"
#include "score-engraver.hh"
#include "score-performer.hh"
#include "stream-event.hh"
#include "translator-creator.hh"
#include "warn.hh"

#include <algorithm>
#include <memory>

char const *const Translator_group::type_p_name_ = "vo:translator-group?";

Translator_group::Translator_group () { smobify_self (); }

SCM
Translator_group::mark_smob () const
{
  derived_mark ();
  scm_gc_mark (protected_events_);
  // Scheme can keep a group past its tree.
  if (context_)
    scm_gc_mark (context_->self_cell ());
  // The collector marks the value a mark function returns, so the translators are reached through
  // this list. The bindings hold bare copies of the same values and rely on it.
  return simple_trans_list_;
}

int
Translator_group::print_smob (SCM port, scm_print_state *) const
{
  scm_puts ("#<Translator_group ", port);
  scm_puts (class_name (), port);
  scm_display (simple_trans_list_, port);
  scm_puts (" >", port);
  return 1;
}

void
Translator_group::connect_to_context (Context *c)
{
  if (context_)
    programming_error ("translator group is already connected to context "
                       + context_->context_name ());
  context_ = c;
  // This subscription makes the tree grow: create_child_translator runs for a child announced here
  // and connects the child's group in the same way. The removal in disconnect_from_context has to
  // name the same method, object and event class.
  c->event_source ()->add_listener (
    method_listener<Translator_group,
                    &Translator_group::create_child_translator> (this),
    vo_symbol2scm ("AnnounceNewContext"));
  for (SCM s = simple_trans_list_; scm_is_pair (s); s = SCM_CDR (s))
    if (Translator *t = unsmob<Translator> (SCM_CAR (s)))
      t->connect_to_context (c);
}

void
Translator_group::disconnect_from_context ()
{
  // A second call ends here, since the first one cleared context_.
  if (!context_)
    return;
  // The translators need the context to remove their own listeners, so this loop has to run before
  // context_ is cleared below.
  for (SCM s = simple_trans_list_; scm_is_pair (s); s = SCM_CDR (s))
    if (Translator *t = unsmob<Translator> (SCM_CAR (s)))
      t->disconnect_from_context (context_);
  context_->event_source ()->remove_listener (
    method_listener<Translator_group,
                    &Translator_group::create_child_translator> (this),
    vo_symbol2scm ("AnnounceNewContext"));
  context_ = nullptr;
  protected_events_ = SCM_EOL;
}

namespace
{
// One function per class, all with the same signature, so that the constant table below can hold
// plain pointers to them.
template <class T>
Translator_group *
make_group ()
{
  return new T;
}

struct Group_type
{
  char const *name;
  Translator_group *(*make) ();
};

constexpr Group_type group_types[]
  = {{"Engraver_group", make_group<Engraver_group>},
     {"Performer_group", make_group<Performer_group>},
     {"Score_engraver", make_group<Score_engraver>},
     {"Score_performer", make_group<Score_performer>}};

Group_type const *
find_group_type (SCM type)
{
  // Any Scheme value may be passed; what is not a symbol just finds no type.
  if (scm_is_symbol (type))
    for (Group_type const &g : group_types)
      if (scm_is_eq (type, scm_from_utf8_symbol (g.name)))
        return &g;
  return nullptr;
}
} // namespace

bool
is_translator_group_type (SCM type)
{
  return find_group_type (type);
}

Translator_group *
get_translator_group (SCM type, Input const *where)
{
  if (Group_type const *g = find_group_type (type))
    return g->make ();
  std::string const message
    = _f ("fatal error.  Couldn't find type: %s",
          scm_is_symbol (type) ? vo_symbol2string (type).c_str ()
                               : vo_scm_write_string (type).c_str ());
  // An Input without a source file has no place to show, so it counts as none. The plain error is
  // the last statement of a function that has to give a result, so it must not return.
  if (where && where->get_source_file ())
    where->error (message);
  error (message);
}

namespace
{
struct Kept_property
{
  SCM sym;
  Translator_test test;
  char const *owner;
};

std::vector<Kept_property> &
kept_properties ()
{
  // Built at the first call, so registrations work in whatever order static initializers run.
  static std::vector<Kept_property> kept;
  return kept;
}
} // namespace

void
keep_context_property (char const *sym, Translator_test test,
                       char const *owner)
{
  // The storage of a vector is not a place where the collector is sure to look. The symbol is made
  // permanent, so that the comparison by identity in refuses_user_setting stays valid.
  kept_properties ().push_back (
    {scm_permanent_object (scm_from_utf8_symbol (sym)), test, owner});
}

bool
refuses_user_setting (Context const *c, SCM sym, Diagnostics const *where)
{
  // Climbs from C to the root for each entry with this symbol. If a translator of the top context
  // keeps it and the change is made two levels below, the third step up finds the group, warns and
  // refuses. The first hit ends the search, so there is one warning even when several entries
  // match.
  for (Kept_property const &k : kept_properties ())
    if (scm_is_eq (k.sym, sym))
      for (Context const *up = c; up; up = up->get_parent_context ())
        {
          // A context that has no group yet is passed over, and the climb goes on above it.
          auto const *g = unsmob<Translator_group> (up->implementation ());
          if (g && g->runs_translator (k.test))
            {
              located_at (where).warning (
                _f ("cannot change `%s': %s keeps it",
                    vo_symbol2string (sym).c_str (), k.owner));
              return true;
            }
        }
  return false;
}

namespace
{
// Where the translators of C, announced by EV, are located: at the music
// that asked for the context, else at the definition that holds them.
Input const *
translators_place (Context *c, Stream_event *ev)
{
  Stream_event const *creator
    = ev ? unsmob<Stream_event> (get_property (ev, "creator")) : nullptr;
  Input const *where = creator ? creator->origin () : nullptr;
  if (!where || !where->get_source_file ())
    if (Context_def const *def = unsmob<Context_def> (c->get_definition ()))
      where = def->origin ();
  return where;
}

// One translator entry turned into a translator's value, or the value
// left when it gives none; SCM_UNDEFINED when its procedure failed, which
// has been reported at WHERE.
SCM
make_translator (SCM entry, Context *c, Input const *where)
{
  // The order of the tests matters, as each may feed the next: a name becomes its registered
  // creator, a creator or procedure is applied to the context, and a resulting list becomes a
  // Scheme engraver. An unknown name becomes #f, which fits none of the later tests and comes back
  // as it is.
  if (scm_is_symbol (entry))
    entry = get_translator_creator (entry);
  if (Translator_creator *tc = unsmob<Translator_creator> (entry))
    entry = tc->call (c->self_cell ());
  else if (vo_is_procedure (entry))
    {
      Origin_diagnostics const at (where);
      entry = call_user_procedure (&at, entry, scm_list_1 (c->self_cell ()));
      if (SCM_UNBNDP (entry))
        return entry;
    }
  // An empty list is a valid definition too. The new engraver is no longer protected once it is
  // returned, so the caller has to hold the value.
  if (scm_is_pair (entry) || scm_is_null (entry))
    entry = (new Scheme_engraver (entry, c, where))->unprotect_self ();
  return entry;
}
} // namespace

void
Translator_group::create_child_translator (SCM sev)
{
  Stream_event *ev = unsmob<Stream_event> (sev);
  Context *c = ev ? unsmob<Context> (get_property (ev, "context")) : nullptr;
  Context_def *def = c ? unsmob<Context_def> (c->get_definition ()) : nullptr;
  // A context that already has an implementation is not given a second one, and only a direct
  // child of this group's own context is served.
  if (!c || !def || !scm_is_null (c->implementation ())
      || c->get_parent_context () != context_)
    {
      programming_error ("AnnounceNewContext event without a new child"
                         " context; ignored");
      return;
    }
  // Below, C and G are used as bare pointers. These two values, remembered at the end, keep both
  // objects from the collector until then.
  SCM const cs = c->self_cell ();
  // A type given in Scheme, which the parser did not see, is said at the
  // \context block.
  Translator_group *g
    = get_translator_group (def->get_translator_group_type (), def->origin ());
  SCM const gs = g->self_cell ();

  SCM list = SCM_EOL;
  SCM last = SCM_EOL;
  SCM const names = def->get_translator_names (c->get_definition_mods ());
  Input const *const where = translators_place (c, ev);
  for (SCM s = names; scm_is_pair (s); s = SCM_CDR (s))
    {
      SCM const t = make_translator (SCM_CAR (s), c, where);
      Translator *tr = unsmob<Translator> (t);
      if (!tr)
        {
          // An unknown name or a failed procedure has been reported.
          if (!scm_is_symbol (SCM_CAR (s)) && !SCM_UNBNDP (t))
            Origin_diagnostics (where).warning (
              _f ("cannot find: `%s'", vo_scm_write_string (t).c_str ()));
          continue;
        }
      // Ordinary translators go to the front, those that must be last go behind the tail, and the
      // first of either kind starts the list. With A, B, L, D, where only L must be last, the list
      // grows as (A), (B A), (B A L), (D B A L). Ordinary ones thus run in reverse order of their
      // names, while several last ones keep their order.
      if (tr->must_be_last () || scm_is_null (list))
        {
          SCM const cell = scm_list_1 (t);
          if (scm_is_null (list))
            list = cell;
          else
            scm_set_cdr_x (last, cell);
          // Putting a cell in front never moves the tail, so only this branch has to update it.
          last = cell;
        }
      else
        list = scm_cons (t, list);
    }

  // One definition may name engravers and performers together. The kind that does not fit the
  // group is dropped here, after it was made but before it is connected. A group of neither kind
  // keeps them all.
  bool const engraving = dynamic_cast<Engraver_group *> (g);
  bool const performing = dynamic_cast<Performer_group *> (g);
  SCM kept = SCM_EOL;
  for (SCM s = list; scm_is_pair (s); s = SCM_CDR (s))
    {
      Translator *t = unsmob<Translator> (SCM_CAR (s));
      if (engraving && dynamic_cast<Performer *> (t))
        continue;
      if (performing && dynamic_cast<Engraver *> (t))
        continue;
      kept = scm_cons (SCM_CAR (s), kept);
    }
  // The loop above turned the order round, and this turns it back. The list must be set before the
  // group connects, since connecting goes through it, and the implementation too, since
  // Translator::get_group reads it from the context.
  g->simple_trans_list_ = scm_reverse_x (kept, SCM_EOL);
  c->set_implementation (gs);
  g->connect_to_context (c);
  // The group stays protected until the context holds it as its implementation.
  g->unprotect_self ();
  // Going down calls the group first, so its bindings are computed before any of its translators
  // is initialized.
  recurse_over_translators (c, translator_initialize_method (),
                            Translator_group::initialize_method (), DOWN);
  scm_remember_upto_here_2 (cs, gs);
}

bool
Translator_group::runs_translator (Translator_test test) const
{
  // Answers are remembered by the address of the test, the negative ones too, so a test may depend
  // only on the translators in the list.
  for (auto const &r : runs_)
    if (r.first == test)
      return r.second;
  bool found = false;
  for (SCM s = simple_trans_list_; !found && scm_is_pair (s); s = SCM_CDR (s))
    if (Translator *t = unsmob<Translator> (SCM_CAR (s)))
      found = test (t);
  runs_.emplace_back (test, found);
  return found;
}

void
Translator_group::precompute_method_bindings ()
{
  // Emptied first, so that a repeated call does not bind a method twice.
  for (auto &v : precomputed_method_bindings_)
    v.clear ();
  for (SCM s = simple_trans_list_; scm_is_pair (s); s = SCM_CDR (s))
    {
      Translator *t = unsmob<Translator> (SCM_CAR (s));
      if (!t)
        continue;
      SCM methods[TRANSLATOR_METHOD_PRECOMPUTE_COUNT];
      t->fetch_precomputable_methods (methods);
      // A slot left unbound means that the translator lacks that method. Each vector thus names
      // just the translators with something to do in that step, in list order. Where direct_step
      // finds nothing, step_ is null and the method is called through its Scheme value.
      for (int i = 0; i < TRANSLATOR_METHOD_PRECOMPUTE_COUNT; i++)
        if (!SCM_UNBNDP (methods[i]))
          precomputed_method_bindings_[i].push_back (Method_instance{
            methods[i], SCM_CAR (s), t, direct_step (methods[i], t)});
    }
}

void
Translator_group::precomputed_translator_foreach (Translator_precompute_index i)
{
  // A copy: a method may end the group's context.  On the stack, where
  // the collector sees it, when it fits.
  std::vector<Method_instance> const &live = precomputed_method_bindings_[i];
  size_t const n = live.size ();
  constexpr size_t on_stack = 64;
  // Left unconstructed: only the N entries copied are read.
  alignas (Method_instance) unsigned char raw[on_stack
                                              * sizeof (Method_instance)];
  Method_instance *const local = reinterpret_cast<Method_instance *> (raw);
  std::vector<Method_instance> heap;
  Method_instance const *bindings = local;
  // With 3 bindings the copies are built in the raw storage; with 65 they go to the heap. The
  // entries hold only plain values and pointers, so the raw ones need no destruction.
  if (n <= on_stack)
    std::uninitialized_copy (live.begin (), live.end (), local);
  else
    {
      heap = live;
      bindings = heap.data ();
    }
  // Keeps this group, and through its list the translators, alive until the loop ends, even if a
  // method takes the group out of its context.
  SCM const self = self_cell ();
  for (size_t k = 0; k < n; k++)
    if (bindings[k].step_)
      bindings[k].step_ (bindings[k].target_);
    else
      call_translator_method (bindings[k].method_, bindings[k].instance_);
  scm_remember_upto_here_1 (self);
}

namespace
{
template <auto Method>
SCM
group_trampoline (SCM target)
{
  (trampoline_arg<Translator_group> (target, 1)->*Method) ();
  return SCM_UNSPECIFIED;
}

template <auto Method>
SCM
translator_trampoline (SCM target)
{
  (trampoline_arg<Translator> (target, 1)->*Method) ();
  return SCM_UNSPECIFIED;
}
} // namespace

SCM
Translator_group::initialize_method ()
{
  return Callback0_wrapper::make_smob<
    group_trampoline<&Translator_group::initialize>> ();
}

SCM
Translator_group::finalize_method ()
{
  return Callback0_wrapper::make_smob<
    group_trampoline<&Translator_group::finalize>> ();
}

SCM
translator_initialize_method ()
{
  return Callback0_wrapper::make_smob<
    translator_trampoline<&Translator::initialize>> ();
}

SCM
translator_finalize_method ()
{
  return Callback0_wrapper::make_smob<
    translator_trampoline<&Translator::finalize>> ();
}

void
translator_each (SCM list, SCM proc)
{
  for (SCM s = list; scm_is_pair (s); s = SCM_CDR (s))
    call_translator_method (proc, SCM_CAR (s));
}

namespace
{
void
walk_children (Context *c, auto const &walk)
{
  SCM const kids = c->children_contexts ();
  for (SCM s = kids; scm_is_pair (s); s = SCM_CDR (s))
    if (Context *k = unsmob<Context> (SCM_CAR (s)))
      walk (k);
  scm_remember_upto_here_1 (kids);
}
} // namespace

// For a parent with one child, DOWN runs parent group, parent translators, child group, child
// translators, and UP runs exactly the reverse. A context without a group only passes the walk on
// to its children.
void
recurse_over_translators (Context *c, SCM proc, SCM group_proc, Direction d)
{
  Translator_group *g = unsmob<Translator_group> (c->implementation ());
  SCM const gs = c->implementation ();
  auto const walk = [&] (Context *k) {
    recurse_over_translators (k, proc, group_proc, d);
  };
  if (g && d == DOWN)
    {
      call_translator_method (group_proc, gs);
      translator_each (g->get_simple_trans_list (), proc);
      walk_children (c, walk);
    }
  else if (g && d == UP)
    {
      walk_children (c, walk);
      translator_each (g->get_simple_trans_list (), proc);
      call_translator_method (group_proc, gs);
    }
  else
    walk_children (c, walk);
  scm_remember_upto_here_1 (gs);
}

void
precomputed_recurse_over_translators (Context *c,
                                      Translator_precompute_index i,
                                      Direction d)
{
  // Going up, the group is used after the walk through the children, whose methods may change the
  // tree, so its value is held to the end.
  SCM const gs = c->implementation ();
  Translator_group *g = unsmob<Translator_group> (gs);
  if (g && d == DOWN)
    g->precomputed_translator_foreach (i);
  walk_children (c, [&] (Context *k) {
    precomputed_recurse_over_translators (k, i, d);
  });
  if (g && d == UP)
    g->precomputed_translator_foreach (i);
  scm_remember_upto_here_1 (gs);
}

void
finalize_translators (Context *c)
{
  recurse_over_translators (c, translator_finalize_method (),
                            Translator_group::finalize_method (), UP);
}

void
call_translator_method (SCM method, SCM instance)
{
  // A native wrapper without the interpreter's call in between.
  if (Callback0_wrapper *w = unsmob<Callback0_wrapper> (method))
    w->call (instance);
  else
    {
      Origin_diagnostics const where (scheme_engraver_origin (instance));
      // Errors in a Scheme method are reported at the origin of its engraver. The result is
      // dropped, so a failed method does not keep the remaining translators from running.
      call_user_procedure (&where, method, scm_list_1 (instance));
    }
}

long
Announce_rounds::start_pass ()
{
  // Round 1000 is still allowed and round 1001 gets 0. With 99990 announcements already taken, a
  // pass may take 10 more. An overspent budget can give a negative number, so a caller has to read
  // anything below 1 as nothing left.
  return ++rounds_ > max_rounds_ ? 0 : max_announcements_ - announcements_;
}

void
Announce_rounds::end_pass (long taken, size_t queued, char const *message,
                           Diagnostics const *where, Context const *context)
{
  announcements_ += taken;
  // Something queued was left behind, so the budget must count as spent even when the sum just
  // meets the limit. With 99990 before, 10 taken and 12 queued, the sum is 100000, which over ()
  // still accepts; 100001 is not.
  if (long (queued) > taken)
    announcements_ = max_announcements_ + 1;
  if (over () && !reported_)
    {
      reported_ = true;
      Input const *place = where ? where->origin () : nullptr;
      if (!place || !place->get_source_file ())
        place = context ? context->creation_origin () : nullptr;
      Origin_diagnostics (place).non_fatal_error (_ (message));
    }
}
