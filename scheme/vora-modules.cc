/*
 * Ties native handles to Scheme variables in two phases. Static constructors push handles on their
 * module's pending list, newest first; later boot defines them, or import looks them up, and the
 * list is emptied. A handle registered after that stays pending.
 */
#include "vora-modules.hh"

#include "international.hh"
#include "vora-imports.hh"
#include "warn.hh"

#include <string>

void
Scm_module::register_variable (char const *name, Scm_variable *var)
{
  pending_ = new Pending {name, var, pending_};
}

void
Scm_module::boot_init (void *self)
{
  for (Pending *p = static_cast<Scm_module *> (self)->pending_; p; p = p->next)
    p->var->boot (p->name);
}

void
Scm_module::boot (void (*init) ())
{
  module_ = scm_c_define_module (name_, boot_init, this);
  if (init)
    scm_c_call_with_current_module (
      module_, [] (void *f) {
        reinterpret_cast<void (*) ()> (f) ();
        return SCM_UNSPECIFIED;
      },
      reinterpret_cast<void *> (init));

  // boot_init left the list whole, so the bindings can be checked after INIT has run.
  while (Pending *p = pending_)
    {
      if (!p->var->is_bound ())
        error (_f ("Uninitialized variable `%s' in module (%s)", p->name,
                   name_));
      pending_ = p->next;
      delete p;
    }
}

void
Scm_module::import ()
{
  SCM module = scm_c_resolve_module (name_);
  if (Guile_user::module.is_bound ())
    module = Guile_user::module_public_interface (module);
  while (Pending *p = pending_)
    {
      p->var->import (module, p->name);
      pending_ = p->next;
      delete p;
    }
  // Set last: while guile-user itself is imported, the test above must find it unbound, since
  // module_public_interface is still waiting in its list.
  module_ = module;
}

Scm_variable::Scm_variable (Scm_module &module, char const *name, SCM initial)
  : var_ (initial)
{
  module.register_variable (name, this);
}

void
Scm_variable::boot (char const *name)
{
  var_ = scm_c_define (name, var_);
}

void
Scm_variable::import (SCM module, char const *name)
{
  var_ = scm_c_module_lookup (module, name);
}
