/*
 * Holds three start-up queues, one linked through the Scm_init nodes themselves and two kept as
 * vectors of function pointers. Running a queue does not empty it, so a second run would call the
 * same functions again.
 */
#include "scm-init.hh"

#include <cstddef>
#include <vector>

Scm_init const *Scm_init::list_ = nullptr;

Scm_init::Scm_init (void (*fun) ())
  : fun_ (fun), next_ (list_)
{
  // The list stores the node's address, so the node must outlive init ().
  list_ = this;
}

void
Scm_init::init ()
{
  for (Scm_init const *p = list_; p; p = p->next_)
    p->fun_ ();
}

namespace
{
// Made on first use: static initialisers of other files fill them.
std::vector<void (*) ()> *scm_init_funcs_;
std::vector<void (*) ()> *ctor_global_statics_;

void
append (std::vector<void (*) ()> *&registry, void (*fun) ())
{
  if (!registry)
    registry = new std::vector<void (*) ()>;
  registry->push_back (fun);
}
} // namespace

void
add_scm_init_func (void (*fun) ())
{
  append (scm_init_funcs_, fun);
}

void
run_scm_init_funcs ()
{
  if (!scm_init_funcs_)
    return;
  // Functions registered while this runs are not run.
  for (size_t i = scm_init_funcs_->size (); i--;)
    (*scm_init_funcs_)[i] ();
}

void
add_constructor (void (*fun) ())
{
  append (ctor_global_statics_, fun);
}

void
call_constructors ()
{
  if (!ctor_global_statics_)
    return;
  // The size is read afresh each round and elements are fetched by index, since a push_back from a
  // running constructor may move the vector's storage.
  for (size_t i = 0; i < ctor_global_statics_->size (); i++)
    (*ctor_global_statics_)[i] ();
}
