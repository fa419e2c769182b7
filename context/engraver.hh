/*
 * Declares the engraver, the record that pairs a grob with its announcer, and the templates that
 * make engraver methods callable as acknowledgers. An acknowledger has two forms: a trampoline
 * with Scheme arguments, and a direct function for calls from C++. acknowledger_method creates the
 * first and registers the second beside it, so that a dispatch list can later ask
 * direct_acknowledger for the faster one.
 */
#ifndef ENGRAVER_HH
#define ENGRAVER_HH

#include "grob.hh"
#include "translator.hh"

class Context;
class Engraver_group;
class Item;
class Paper_column;
class Spanner;

// A grob with the engraver that announced it.
class Grob_info
{
public:
  Grob_info () = default;
  // Holds plain pointers and protects nothing: whoever stores a Grob_info across a collection must
  // mark both objects.
  Grob_info (Translator *t, Grob *g) : origin_translator_ (t), grob_ (g) {}

  Translator *origin_translator () const { return origin_translator_; }
  Grob *grob () const { return grob_; }
  Context *context () const;
  Stream_event *event_cause () const;
  Stream_event *ultimate_event_cause () const;
  static bool less (Grob_info a, Grob_info b);

private:
  Translator *origin_translator_ = nullptr;
  Grob *grob_ = nullptr;
};

// The translator that makes grobs.
class Engraver : public Translator
{
public:
  explicit Engraver (Context *c) : Translator (c) {}
  char const *class_name () const override { return "Engraver"; }
  Engraver *as_engraver () override { return this; }
  // Asks the object through a virtual method; null, and translators that are no engravers, give
  // null.
  static Engraver *smob_cast (Translator *t)
  {
    return t ? t->as_engraver () : nullptr;
  }
  virtual void acknowledge_grob (Grob_info) {}
  // These two overloads are the ones to override. Doing so hides the overloads taking a Grob
  // pointer in the derived class, unless a using declaration brings them back.
  virtual void announce_grob (Grob_info info, Context *reroute);
  virtual void announce_end_grob (Grob_info info, Context *reroute);

  Engraver_group *get_group () const;
  Grob *internal_make_grob (SCM name, SCM cause, char const *file, int line,
                            char const *fun);
  Item *internal_make_item (SCM name, SCM cause, char const *file, int line,
                            char const *fun);
  Spanner *internal_make_spanner (SCM name, SCM cause, char const *file,
                                  int line, char const *fun);
  Paper_column *internal_make_column (SCM name, char const *file, int line,
                                      char const *fun);
  Grob_info make_grob_info (Grob *g, SCM cause);
  void announce_grob (Grob *g, SCM cause);
  void announce_end_grob (Grob *g, SCM cause);
};

bool vo_is_grob_cause (SCM x);

// Expands to a member call, so it is written inside an engraver's method or after an object and
// arrow. File, line and function are those of the place of use.
#define make_item(name, cause)                                                 \
  internal_make_item (vo_symbol2scm (name), cause, __FILE__, __LINE__,         \
                      __func__)
#define make_spanner(name, cause)                                              \
  internal_make_spanner (vo_symbol2scm (name), cause, __FILE__, __LINE__,      \
                         __func__)

// Grobs made by engravers are protected until a system takes them; these
// release, at the end of an interpretation, those no system took.
void note_untypeset_grob (Grob *g);
void note_typeset_grob (Grob *g);
size_t untypeset_grobs_mark ();
// The mark comes from untypeset_grobs_mark, called before the run whose leftovers are to go; 0
// releases everything.
void release_untypeset_grobs (size_t mark);

// The numbers passed to trampoline_arg are the argument positions: target, grob, source.
template <class T, auto Method>
SCM
acknowledger_trampoline (SCM target, SCM grob, SCM source)
{
  T *t = trampoline_arg<T> (target, 1);
  Grob *g = trampoline_arg<Grob> (grob, 2);
  Engraver *e = trampoline_arg<Engraver> (source, 3);
  (t->*Method) (Grob_info (e, g));
  return SCM_UNSPECIFIED;
}

// The native acknowledger behind a wrapper, as Direct_step.
using Direct_acknowledger = void (*) (Translator *, Grob_info);

// The static_cast does not check the type. The translator must really be a T, which is why a test
// for T is registered together with this function.
template <class T, auto Method>
void
acknowledger_direct (Translator *t, Grob_info info)
{
  (static_cast<T *> (t)->*Method) (info);
}

void note_direct_acknowledger (SCM wrapper, Direct_acknowledger fn,
                               Translator_test test);
// On a null result Engraver_dispatch_list::apply calls through the wrapper or the Scheme procedure
// instead.
Direct_acknowledger direct_acknowledger (SCM wrapper, Translator *t);

template <class T, auto Method>
SCM
acknowledger_method ()
{
  SCM const w
    = Callback2_wrapper::make_smob<acknowledger_trampoline<T, Method>> ();
  // A local static is initialised on the first call only, so the registration is made once for
  // each pair of T and Method, however often the wrapper is asked for.
  static bool const noted
    = (note_direct_acknowledger (w, &acknowledger_direct<T, Method>,
                                 &is_translator_of<T>),
       true);
  (void) noted;
  return w;
}

#endif // ENGRAVER_HH
