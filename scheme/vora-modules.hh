#ifndef VORA_MODULES_HH
#define VORA_MODULES_HH

#include <libguile.h>

class Scm_variable;

// A Scheme module that native code uses: booted (the system's own) or
// imported, once, at start-up.  Constant-initialised, so variables of any
// source file can register with it from their static initialisers.
class Scm_module
{
public:
  // NAME as the interpreter's native interface takes it ("srfi srfi-1").
  constexpr explicit Scm_module (char const *name) : name_ (name) {}
  Scm_module (Scm_module const &) = delete;
  Scm_module &operator= (Scm_module const &) = delete;

  void register_variable (char const *name, Scm_variable *var);
  // Creates the module with every pending variable defined but unbound,
  // runs INIT in it, then requires every such variable to be bound (a
  // fatal error otherwise).
  void boot (void (*init) ());
  // Resolves the module (its public interface, except for the first
  // import, guile-user) and binds the pending variables.
  void import ();

  char const *name () const { return name_; }
  bool is_bound () const { return module_ != SCM (); }
  operator SCM () const { return module_; }

private:
  struct Pending
  {
    char const *name;
    Scm_variable *var;
    Pending *next;
  };

  static void boot_init (void *self);

  char const *name_;
  SCM module_ {};
  Pending *pending_ = nullptr;
};

// A variable of a Scheme module that native code reads or calls.  Reading
// it gives the variable's current value, so later Scheme redefinitions
// show.
class Scm_variable
{
public:
  Scm_variable (Scm_module &module, char const *name,
                SCM initial = SCM_UNDEFINED);
  Scm_variable (Scm_variable const &) = delete;
  Scm_variable &operator= (Scm_variable const &) = delete;

  void boot (char const *name);
  void import (SCM module, char const *name);

  operator SCM () const { return SCM_VARIABLE_REF (var_); }
  // Whether the handle is set up and its variable has a value.
  bool is_bound () const
  {
    return SCM_VARIABLEP (var_) && !SCM_UNBNDP (SCM_VARIABLE_REF (var_));
  }
  template <class... A>
  SCM operator() (A... args) const
  {
    return scm_call (*this, args..., SCM_UNDEFINED);
  }

private:
  // The initial value until booted or imported, then the variable object.
  SCM var_;
};

#endif // VORA_MODULES_HH
