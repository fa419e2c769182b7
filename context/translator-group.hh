#ifndef TRANSLATOR_GROUP_HH
#define TRANSLATOR_GROUP_HH

#include "context.hh"
#include "direction.hh"
#include "dispatcher.hh"
#include "listener.hh"
#include "smobs.hh"
#include "translator.hh"

#include <utility>
#include <vector>

class Context;
class Engraver_group;

// A per-step method and the translator to call it for.  A native method
// of the translator's own class is called directly: the binding knows the
// class.
struct Method_instance
{
  SCM method_ = SCM_EOL;
  SCM instance_ = SCM_EOL;
  Translator *target_ = nullptr;
  Direct_step step_ = nullptr;
  void operator() () const { scm_call_1 (method_, instance_); }
};

// The implementation of one context: its translators in run order, the
// per-step bindings, the events they hold on to; builds the translators
// of every child context announced here.
class Translator_group : public Smob<Translator_group>
{
public:
  static char const *const type_p_name_;
  SCM mark_smob () const;
  int print_smob (SCM port, scm_print_state *) const;

  Translator_group ();
  Translator_group (Translator_group const &) = delete;
  Translator_group &operator= (Translator_group const &) = delete;
  virtual ~Translator_group () = default;

  virtual char const *class_name () const { return "Translator_group"; }
  virtual void connect_to_context (Context *c);
  virtual void disconnect_from_context ();
  virtual SCM get_simple_trans_list () const { return simple_trans_list_; }
  virtual void initialize () { precompute_method_bindings (); }
  virtual void finalize () {}
  virtual void derived_mark () const {}
  // This group as an engraver group, or null: cheaper than dynamic_cast.
  virtual Engraver_group *as_engraver_group () { return nullptr; }

  void create_child_translator (SCM ev);
  void protect_event (SCM ev)
  {
    protected_events_ = scm_cons (ev, protected_events_);
  }
  void precompute_method_bindings ();
  void precomputed_translator_foreach (Translator_precompute_index i);
  Context *context () const { return context_; }
  std::vector<Method_instance> const &
  bindings (Translator_precompute_index i) const
  {
    return precomputed_method_bindings_[i];
  }
  void set_simple_trans_list (SCM list)
  {
    simple_trans_list_ = list;
    runs_.clear ();
  }
  // Whether a translator of this group passes TEST, such as
  // is_translator_of<T>; remembered, as the list is set once.
  bool runs_translator (Translator_test test) const;

  // Wrappers of the virtual initialize and finalize.
  static SCM initialize_method ();
  static SCM finalize_method ();

protected:
  std::vector<Method_instance>
    precomputed_method_bindings_[TRANSLATOR_METHOD_PRECOMPUTE_COUNT];
  SCM protected_events_ = SCM_EOL;
  SCM simple_trans_list_ = SCM_EOL;
  Context *context_ = nullptr;

private:
  mutable std::vector<std::pair<Translator_test, bool>> runs_;
};

// The budget of the acknowledgement rounds of one time step, over a
// whole tree: past it what is announced is dropped, with one error.
// Acknowledgers that answer with new announcements extend the pass they
// are in, so a pass too takes at most what is left.
struct Announce_rounds
{
  static constexpr int max_rounds_ = 1000;
  static constexpr long max_announcements_ = 100000;

  bool over () const
  {
    return rounds_ > max_rounds_ || announcements_ > max_announcements_;
  }
  // Before a pass: how many announcements it may take (none past the
  // rounds).
  long start_pass ();
  // After a pass of the group of CONTEXT that took TAKEN of the QUEUED:
  // MESSAGE, once, when the budget is spent, located at WHERE (one of the
  // queued) when it has a place, else at the music that made CONTEXT.
  void end_pass (long taken, size_t queued, char const *message,
                 Diagnostics const *where, Context const *context);

  int rounds_ = 0;
  long announcements_ = 0;
  bool reported_ = false;
};

// Context properties that a translator keeps for itself: while a context
// of a score runs a translator that passes TEST, user code (\set, \unset,
// \with, the Scheme setters) cannot change SYM anywhere in that score.
void keep_context_property (char const *sym, Translator_test test,
                            char const *owner);
// Whether the translator that keeps SYM runs at or above C; warns at WHERE
// then, as the change is refused.
bool refuses_user_setting (Context const *c, SCM sym,
                           Diagnostics const *where);

// Whether TYPE names a kind of group that get_translator_group makes.
bool is_translator_group_type (SCM type);
// A new group of TYPE, still protected; another name is fatal.
Translator_group *get_translator_group (SCM type, Input const *where = nullptr);
void recurse_over_translators (Context *c, SCM proc, SCM group_proc,
                               Direction d);
void precomputed_recurse_over_translators (Context *c,
                                           Translator_precompute_index i,
                                           Direction d);
void translator_each (SCM list, SCM proc);
// The finalization of a context that leaves its tree: its translators
// and groups, children first.
void finalize_translators (Context *c);

// Calls F with the group of each child context of C that is a G, in
// children order.
template <class G, class F>
void
for_each_child_group (Context *c, F f)
{
  if (!c)
    return;
  SCM const kids = c->children_contexts ();
  for (SCM s = kids; scm_is_pair (s); s = SCM_CDR (s))
    if (Context *k = unsmob<Context> (SCM_CAR (s)))
      if (G *g = unsmob<G> (k->implementation ()))
        f (g);
  scm_remember_upto_here_1 (kids);
}

// Subscribes, or with ADD false removes, the step handlers of a score
// group G on the event source of the top context of C.
template <class G>
void
subscribe_score_steps (G *g, Context *c, bool add)
{
  Dispatcher *d = find_top_context (c)->event_source ();
  Listener const listeners[] = {method_listener<G, &G::one_time_step> (g),
                                method_listener<G, &G::prepare> (g),
                                method_listener<G, &G::finish> (g)};
  char const *const classes[] = {"OneTimeStep", "Prepare", "Finish"};
  for (int i = 0; i < 3; i++)
    {
      SCM const cl = scm_from_utf8_symbol (classes[i]);
      if (add)
        d->add_listener (listeners[i], cl);
      else
        d->remove_listener (listeners[i], cl);
    }
}

// Wrappers of Translator::initialize and Translator::finalize.
SCM translator_initialize_method ();
SCM translator_finalize_method ();

#endif // TRANSLATOR_GROUP_HH
