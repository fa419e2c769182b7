#ifndef TRANSLATOR_GROUP_HH
#define TRANSLATOR_GROUP_HH

#include "direction.hh"
#include "smobs.hh"
#include "translator.hh"

#include <vector>

class Context;

// A per-step method and the translator to call it for.
struct Method_instance
{
  SCM method_ = SCM_EOL;
  SCM instance_ = SCM_EOL;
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
  void set_simple_trans_list (SCM list) { simple_trans_list_ = list; }

  // Wrappers of the virtual initialize and finalize.
  static SCM initialize_method ();
  static SCM finalize_method ();

protected:
  std::vector<Method_instance>
    precomputed_method_bindings_[TRANSLATOR_METHOD_PRECOMPUTE_COUNT];
  SCM protected_events_ = SCM_EOL;
  SCM simple_trans_list_ = SCM_EOL;
  Context *context_ = nullptr;
};

// A new group of TYPE, still protected; another name is fatal.
Translator_group *get_translator_group (SCM type);
void recurse_over_translators (Context *c, SCM proc, SCM group_proc,
                               Direction d);
void precomputed_recurse_over_translators (Context *c,
                                           Translator_precompute_index i,
                                           Direction d);
void translator_each (SCM list, SCM proc);
// The finalization of a context that leaves its tree: its translators
// and groups, children first.
void finalize_translators (Context *c);

// Wrappers of Translator::initialize and Translator::finalize.
SCM translator_initialize_method ();
SCM translator_finalize_method ();

#endif // TRANSLATOR_GROUP_HH
