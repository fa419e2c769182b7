#ifndef GROB_PROPERTIES_HH
#define GROB_PROPERTIES_HH

#include "smobs.hh"

class Context;
class Diagnostics;

// The property stack of one grob name in one context: the context's own
// settings, newest first, in front of the parent's effective list.
class Grob_properties : public Simple_smob<Grob_properties>
{
public:
  static char const *const type_p_name_;

  explicit Grob_properties (SCM alist, SCM based_on = SCM_EOL)
    : alist_ (alist), based_on_ (based_on), cooked_ (alist), cooked_from_ (alist)
  {
  }

private:
  friend class Grob_property_info;

  SCM alist_;
  SCM based_on_;
  SCM cooked_;
  SCM cooked_from_;
  // Entries of the own part whose key is no symbol (paths and markers).
  int nested_ = 0;
};

// A context's view of the stack of one grob name.
class Grob_property_info
{
public:
  Grob_property_info (Context *c, SCM grob, Grob_properties *props = nullptr)
    : context_ (c), symbol_ (grob), props_ (props)
  {
  }

  bool check ();
  Grob_property_info find ();
  bool create ();
  // A failed type check is located at WHERE when given.
  SCM push (SCM path, SCM value, Diagnostics const *where = nullptr);
  SCM temporary_override (SCM path, SCM value,
                          Diagnostics const *where = nullptr);
  SCM temporary_revert (SCM path);
  void pop (SCM path);
  void matched_pop (SCM cell);
  SCM updated ();

  Context *context () const { return context_; }
  explicit operator bool () const { return props_; }

private:
  bool check_path (SCM path) const;

  Context *context_;
  SCM symbol_;
  Grob_properties *props_;
};

bool typecheck_grob (SCM symbol, SCM value,
                     Diagnostics const *where = nullptr);
// Runs the operations (push, pop, assign, apply, unset) in order; other
// tags are ignored.
void apply_property_operations (Context *c, SCM ops,
                                Diagnostics const *where = nullptr);
void execute_pushpop_property (Context *c, SCM grob, SCM property, SCM value);

#endif // GROB_PROPERTIES_HH
