#ifndef MUSIC_ITERATOR_HH
#define MUSIC_ITERATOR_HH

#include "context.hh"
#include "diagnostics.hh"
#include "moment.hh"
#include "smobs.hh"
#include "vora-guile-macros.hh"

class Music;

// Registers the native body MAKE of the constructor procedure *PROC, so
// that music whose iterator-ctor is that procedure gets its iterator
// without a call through the interpreter (such a body cannot fail).
struct Native_iterator_constructor
{
  Native_iterator_constructor (SCM const *proc, SCM (*make) ());
};

// Beside an iterator class: its constructor procedure, published as
// vo:class-name::constructor.
#define VO_ITERATOR_CONSTRUCTOR(T)                                             \
  SCM T::constructor () { return (new T)->unprotect_self (); }                \
  VO_MAKE_SCHEME_CALLBACK (T, constructor, 0);                                 \
  Native_iterator_constructor const T##_native_constructor (                   \
    &T::constructor_proc, &T::constructor)

// Walks one music expression in its own musical time and plays it in a
// context, held by a counted handle.
class Music_iterator : public Smob<Music_iterator>, public Diagnostics
{
public:
  static char const *const type_p_name_;
  SCM mark_smob () const;
  int print_smob (SCM port, scm_print_state *) const;

  Music_iterator ();
  Music_iterator (Music_iterator const &) = delete;
  Music_iterator &operator= (Music_iterator const &) = delete;

  Input const *origin () const override;
  virtual ~Music_iterator ();
  virtual char const *class_name () const { return "Music_iterator"; }
  virtual Context *get_context () const { return handle_.get_context (); }
  virtual void set_context (Context *c) { handle_.set_context (c); }
  virtual void derived_substitute (Context *from, Context *to);
  // The next moment to be processed at; infinite when nothing is pending.
  virtual Moment pending_moment () const;
  virtual bool run_always () const { return false; }
  virtual void process (Moment m);
  virtual void derived_mark () const {}
  virtual void create_children () {}
  virtual void create_contexts () {}
  virtual void do_quit () {}

  // The Scheme value of a new, built iterator for M.
  static SCM get_static_get_iterator (Music *m);
  void init_context (Context *c);
  Music *get_music () const { return music_; }
  Moment music_get_length () const { return music_length_; }
  Moment music_start_mom () const { return start_mom_; }
  bool ok () const;
  void substitute_context (Context *from, Context *to);
  void descend_to_child (Context *c);
  void descend_to_bottom_context ();
  void descend_to_user_accessible_context ();
  void report_event (Music *m);
  void quit ();

  VO_DECLARE_SCHEME_CALLBACK (constructor, ());

protected:
  Context_handle handle_;
  Music *music_ = nullptr;
  Moment music_length_;
  Moment start_mom_;
};

// Plays music without parts: processed at its start and at its end.
class Simple_music_iterator : public Music_iterator
{
public:
  char const *class_name () const override { return "Simple_music_iterator"; }
  Moment pending_moment () const override { return pending_; }
  void process (Moment m) override;

  VO_DECLARE_SCHEME_CALLBACK (constructor, ());

protected:
  // The leaf's timing rule, at the end of every process.
  void advance (Moment m);

  Moment pending_;
};

// Sends its one event at its start.
class Event_iterator : public Simple_music_iterator
{
public:
  char const *class_name () const override { return "Event_iterator"; }
  void create_contexts () override;
  void process (Moment m) override;

  VO_DECLARE_SCHEME_CALLBACK (constructor, ());
};

// The infinite moment: nothing pending.
inline Moment
infinite_mom ()
{
  return Moment (Rational (1, 0));
}

// Whether the list L, proper or ending in another value, runs into a
// cycle.
bool is_circular_list (SCM l);

// The music of list L, in order: other entries are left out with a
// programming error at WHERE; a circular list gives none, with one.
SCM checked_music_list (Diagnostics const *where, SCM l);

// Calls PROC with ARGS through call_user_procedure while %location holds
// the location LOC.
SCM call_user_procedure_at (Diagnostics const *where, SCM loc, SCM proc,
                            SCM args);

#endif // MUSIC_ITERATOR_HH
