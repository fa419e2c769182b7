#ifndef PROB_HH
#define PROB_HH

#include "smobs.hh"

#include <string>

class Pitch;

// A typed object carrying its content in two alists: an immutable one
// given at construction, often shared between objects of one kind, and a
// mutable one that collects every later setting and shadows it.
class Prob : public Smob<Prob>
{
public:
  static char const *const type_p_name_;
  static SCM equal_p (SCM a, SCM b);
  SCM mark_smob () const;
  int print_smob (SCM port, scm_print_state *) const;

  Prob (SCM type, SCM immutable_init);
  Prob (Prob const &src);
  virtual ~Prob () = default;

  virtual char const *class_name () const { return "Prob"; }
  virtual void derived_mark () const {}
  virtual SCM copy_mutable_properties () const;
  virtual void type_check_assignment (SCM sym, SCM value) const;
  virtual std::string name () const;

  SCM internal_get_property (SCM sym) const;
  void internal_set_property (SCM sym, SCM value);
  void instrumented_set_property (SCM sym, SCM value, char const *file,
                                  int line, char const *function)
  {
    (void) file, (void) line, (void) function;
    internal_set_property (sym, value);
  }
  SCM get_property_alist (bool mutable_list) const
  {
    return mutable_list ? mutable_property_alist_ : immutable_property_alist_;
  }
  SCM type () const { return type_; }

  void transpose (Pitch delta);

protected:
  SCM mutable_property_alist_ = SCM_EOL;
  SCM immutable_property_alist_ = SCM_EOL;
  SCM type_ = SCM_EOL;
};

// The property primitives, which the music and event ones share.
SCM vo_prob_property (SCM prob, SCM sym, SCM val);
SCM vo_prob_set_property_x (SCM obj, SCM sym, SCM value);

#ifndef get_property
// A property under a symbol interned once per use site.
#define get_property(p, name) ((p)->internal_get_property (vo_symbol2scm (name)))
#define set_property(p, name, value)                                           \
  ((p)->internal_set_property (vo_symbol2scm (name), (value)))
#endif

// Walks the list L up to its first non-pair tail, calling F with each
// element; a circular list stops at its first repetition.  Returns false
// for a circular list.
template <class F>
bool
walk_list (SCM l, F &&f)
{
  SCM slow = l;
  for (bool step = false; scm_is_pair (l); l = SCM_CDR (l), step = !step)
    {
      f (SCM_CAR (l));
      if (step)
        slow = SCM_CDR (slow);
      if (scm_is_eq (SCM_CDR (l), slow))
        return false;
    }
  return true;
}

// Guards the native recursion through nested music: deeper than the
// limit, `ok' is false and the first such guard of a walk reports once.
class Depth_guard
{
public:
  explicit Depth_guard (class Diagnostics const *where);
  // Reported once a request: every later walk of the same music would
  // report it again.
  ~Depth_guard () { depth_--; }
  Depth_guard (Depth_guard const &) = delete;
  Depth_guard &operator= (Depth_guard const &) = delete;
  bool ok () const { return ok_; }
  // At the end of a request, and for a throw that leaves every walk (the
  // guards it skips never end).
  static void abandon_all () { depth_ = 0, reported_ = false; }
  // How many guards have refused so far; a walk that saw this grow met
  // music too deep for it.
  static unsigned long refusals () { return refusals_; }

  static constexpr int limit_ = 400;

private:
  bool ok_;
  static int depth_;
  static bool reported_;
  static unsigned long refusals_;
};

#endif // PROB_HH
