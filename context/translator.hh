#ifndef TRANSLATOR_HH
#define TRANSLATOR_HH

#include "callback-wrapper.hh"
#include "direction.hh"
#include "listener.hh"
#include "moment.hh"
#include "protected-scm.hh"
#include "scm-init.hh"
#include "smobs.hh"

#include <type_traits>

class Context;
class Engraver;
class Global_context;
class Grob;
class Output_def;
class Stream_event;
class Translator_group;

// The four per-step methods, as indices of the bindings.
enum Translator_precompute_index
{
  START_TRANSLATION_TIMESTEP,
  STOP_TRANSLATION_TIMESTEP,
  PROCESS_MUSIC,
  PROCESS_ACKNOWLEDGED,
  TRANSLATOR_METHOD_PRECOMPUTE_COUNT
};

// A plug-in of one context: hears the events that reach the context and
// runs at every time step.
class Translator : public Smob<Translator>
{
public:
  static char const *const type_p_name_;
  SCM mark_smob () const;
  int print_smob (SCM port, scm_print_state *) const;

  explicit Translator (Context *c);
  Translator (Translator const &) = delete;
  Translator &operator= (Translator const &) = delete;
  virtual ~Translator () = default;

  virtual Output_def *get_output_def () const;
  virtual Moment now_mom () const;
  virtual bool must_be_last () const { return false; }
  virtual void initialize () {}
  virtual void finalize () {}
  virtual void connect_to_context (Context *c);
  virtual void disconnect_from_context (Context *c);
  virtual char const *class_name () const { return "Translator"; }
  virtual void fetch_precomputable_methods (SCM out[]) = 0;
  virtual SCM get_listener_list () const = 0;
  virtual SCM get_acknowledger (SCM iface, Direction d) = 0;
  virtual void derived_mark () const {}
  // This translator as an engraver, or null: cheaper than dynamic_cast.
  virtual Engraver *as_engraver () { return nullptr; }

  // Empty per-step methods; a class declares its own to take part.
  void start_translation_timestep () {}
  void stop_translation_timestep () {}
  void process_music () {}
  void process_acknowledged () {}

  Context *context () const { return context_; }
  Translator_group *get_group () const;
  void protect_event (SCM ev);
  SCM internal_get_property (SCM sym) const;
  Global_context *find_global_context () const;
  // Null after "no score context".
  Context *find_score_context () const;

  // listen_NAME hears NAME-event, with "_" as "-".
  static SCM event_class_symbol (char const *name);
  static SCM static_translator_description (char const *grobs,
                                            char const *desc, SCM listeners,
                                            char const *read,
                                            char const *written);

private:
  Context *context_;
};

// Stores METHOD under NAME-interface ("_" as "-") in TABLE, made on first
// use.
void add_acknowledger (SCM method, char const *name, SCM &table);
SCM generic_get_acknowledger (SCM iface, SCM table);

Moment get_event_length (Stream_event *ev);
Moment get_event_length (Stream_event *ev, Moment now);


// The T of argument POS of a method wrapper, else the wrong-type error.
template <class T>
T *
trampoline_arg (SCM x, int pos)
{
  T *t = unsmob<T> (x);
  if (!t)
    wrong_trampoline_arg (T::is_smob, x, pos);
  return t;
}

// Method wrappers: one permanent wrapper per class and method.
template <class T, auto Method>
SCM
step_trampoline (SCM target)
{
  (trampoline_arg<T> (target, 1)->*Method) ();
  return SCM_UNSPECIFIED;
}

// The native method behind a wrapper, for callers that hold a translator
// of its class: no type checks of the target in between.
using Direct_step = void (*) (Translator *);

template <class T, auto Method>
void
step_direct (Translator *t)
{
  (static_cast<T *> (t)->*Method) ();
}

// Whether T is a T (a wrapper may reach Scheme and be bound to another).
using Translator_test = bool (*) (Translator *);
template <class T>
bool
is_translator_of (Translator *t)
{
  return dynamic_cast<T *> (t);
}

// Records FN as the native method of WRAPPER for translators that pass
// TEST; the native method of WRAPPER for T, else null.
void note_direct_step (SCM wrapper, Direct_step fn, Translator_test test);
Direct_step direct_step (SCM wrapper, Translator *t);

// Unbound for a method that the class leaves to Translator's empty one:
// the time-step loop then never calls it.
template <class T, auto Method>
SCM
step_method ()
{
  if constexpr (std::is_same_v<decltype (Method), void (Translator::*) ()>)
    return SCM_UNDEFINED;
  else
    {
      SCM const w = Callback0_wrapper::make_smob<step_trampoline<T, Method>> ();
      static bool const noted
        = (note_direct_step (w, &step_direct<T, Method>, &is_translator_of<T>),
           true);
      (void) noted;
      return w;
    }
}

// Calls a per-step METHOD for INSTANCE: a native wrapper directly, a
// Scheme procedure through the protected call.
void call_translator_method (SCM method, SCM instance);

template <class T, auto Method>
SCM
translator_listener_trampoline (SCM target, SCM ev)
{
  T *t = trampoline_arg<T> (target, 1);
  Stream_event *e = trampoline_arg<Stream_event> (ev, 2);
  t->protect_event (ev);
  (t->*Method) (e);
  return SCM_UNSPECIFIED;
}

class Translator_creator;
void add_translator_creator (SCM creator, SCM name, SCM description);
SCM get_translator_creator (SCM name);
// Whether NAME (a symbol) names a translator; silent.
bool is_translator_name (SCM name);
SCM get_all_translators ();
SCM make_translator_creator (Translator *(*alloc) (Context *));
// The registry as start-up left it; every request starts from it.
void save_translator_registry ();
void restore_translator_registry ();

// In the class body of a concrete translator class.
#define VO_TRANSLATOR_DECLARATIONS(NAME)                                       \
public:                                                                        \
  explicit NAME (Context *c);                                                  \
  char const *class_name () const override { return #NAME; }                   \
  static Protected_scm listener_list_;                                         \
  static Protected_scm acknowledge_static_array_drul_[2];                      \
  static void boot ();                                                         \
  static SCM static_get_acknowledger (SCM iface, Direction d);                 \
  void fetch_precomputable_methods (SCM out[]) override;                       \
  SCM get_listener_list () const override { return listener_list_; }          \
  SCM get_acknowledger (SCM iface, Direction d) override                       \
  {                                                                            \
    return static_get_acknowledger (iface, d);                                 \
  }

// In NAME::boot: a listener method listen_EV (Stream_event *).
#define VO_ADD_LISTENER(NAME, EV)                                              \
  (listener_list_ = scm_acons (                                                \
     Translator::event_class_symbol (#EV),                                     \
     Callback1_wrapper::make_smob<                                             \
       translator_listener_trampoline<NAME, &NAME::listen_##EV>> (),           \
     listener_list_))

// In NAME::boot: acknowledge_IFACE (Grob_info) and
// acknowledge_end_IFACE (Grob_info).
#define VO_ADD_ACKNOWLEDGER(NAME, IFACE)                                       \
  add_acknowledger (acknowledger_method<NAME, &NAME::acknowledge_##IFACE> (),  \
                    #IFACE, acknowledge_static_array_drul_[0])
#define VO_ADD_END_ACKNOWLEDGER(NAME, IFACE)                                   \
  add_acknowledger (                                                           \
    acknowledger_method<NAME, &NAME::acknowledge_end_##IFACE> (), #IFACE,      \
    acknowledge_static_array_drul_[1])

// Beside the class: its statics, its bindings and its registration at
// start-up under its name.
#define VO_ADD_TRANSLATOR(NAME, GROBS, DESC, READ, WRITTEN)                    \
  Protected_scm NAME::listener_list_ (SCM_EOL);                                \
  Protected_scm NAME::acknowledge_static_array_drul_[2];                       \
  SCM NAME::static_get_acknowledger (SCM iface, Direction d)                   \
  {                                                                            \
    return generic_get_acknowledger (                                          \
      iface, acknowledge_static_array_drul_[d > 0 ? 1 : 0]);                   \
  }                                                                            \
  void NAME::fetch_precomputable_methods (SCM out[])                           \
  {                                                                            \
    out[START_TRANSLATION_TIMESTEP]                                            \
      = step_method<NAME, &NAME::start_translation_timestep> ();               \
    out[STOP_TRANSLATION_TIMESTEP]                                             \
      = step_method<NAME, &NAME::stop_translation_timestep> ();                \
    out[PROCESS_MUSIC] = step_method<NAME, &NAME::process_music> ();           \
    out[PROCESS_ACKNOWLEDGED]                                                  \
      = step_method<NAME, &NAME::process_acknowledged> ();                     \
  }                                                                            \
  static Translator *NAME##_alloc (Context *c) { return new NAME (c); }        \
  static void _##NAME##_adder ()                                               \
  {                                                                            \
    NAME::boot ();                                                             \
    SCM const desc = Translator::static_translator_description (               \
      GROBS, DESC, NAME::listener_list_, READ, WRITTEN);                       \
    add_translator_creator (make_translator_creator (NAME##_alloc),            \
                            scm_from_utf8_symbol (#NAME), desc);               \
  }                                                                            \
  static Global_ctor_adder const _##NAME##_ctor_adder (_##NAME##_adder)

#endif // TRANSLATOR_HH
