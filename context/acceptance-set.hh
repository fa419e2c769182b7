#ifndef ACCEPTANCE_SET_HH
#define ACCEPTANCE_SET_HH

#include <libguile.h>

// The names of the child contexts a context or definition accepts; the
// default child, when there is one, comes first.
class Acceptance_set
{
public:
  Acceptance_set () = default;
  // A fresh copy of LIST, its first name as the default child.
  void assign_copy (SCM list);

  void accept (SCM name);
  void accept_default (SCM name);
  void deny (SCM name);

  SCM accepted () const { return accepted_; }
  SCM default_child () const { return default_child_; }
  // For the owner's mark hook.
  void mark () const { scm_gc_mark (accepted_); }

private:
  SCM accepted_ = SCM_EOL;
  SCM default_child_ = SCM_EOL;
};

#endif // ACCEPTANCE_SET_HH
