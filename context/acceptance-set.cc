/*
 * Keeps a list of accepted names whose head is the default, if there is one. Every change has to
 * preserve that order.
 */
#include "acceptance-set.hh"

void
Acceptance_set::assign_copy (SCM list)
{
  // The copy matters because the other methods alter the list in place, which would otherwise
  // change the caller's.
  accepted_ = scm_list_copy (list);
  default_child_ = scm_is_pair (accepted_) ? SCM_CAR (accepted_) : SCM_EOL;
}

void
Acceptance_set::accept (SCM name)
{
  if (scm_is_eq (name, default_child_))
    return;
  // New names go behind the default: (A B) with default A becomes (A C B) on accepting C. Without
  // a default they go in front.
  if (scm_is_pair (accepted_) && !scm_is_null (default_child_))
    scm_set_cdr_x (accepted_, scm_cons (name, SCM_CDR (accepted_)));
  else
    accepted_ = scm_cons (name, accepted_);
}

void
Acceptance_set::accept_default (SCM name)
{
  // Removing the name first avoids a second entry when an accepted name is promoted.
  accepted_ = scm_cons (name, scm_delq_x (name, accepted_));
  default_child_ = name;
}

void
Acceptance_set::deny (SCM name)
{
  accepted_ = scm_delq_x (name, accepted_);
  if (scm_is_eq (name, default_child_))
    default_child_ = SCM_EOL;
}
