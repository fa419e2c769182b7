/*
 * Links the protection cells into one list and registers only its first cell as permanent; the
 * collector reaches each later cell through the cdr before it.
 */
#include "protected-scm.hh"

SCM Protected_scm::list_ = SCM_EOL;
SCM Protected_scm::last_ = SCM_EOL;

Protected_scm::Protected_scm (Protected_scm const &other)
  : object_ (SCM_UNDEFINED)
{
  *this = other;
}

Protected_scm &
Protected_scm::operator= (SCM x)
{
  if (scm_is_pair (object_))
    SCM_SETCAR (object_, x);
  else if (SCM_IMP (x))
    object_ = x;
  else
    protectify (x);
  return *this;
}

Protected_scm &
Protected_scm::operator= (Protected_scm const &other)
{
  // The cast picks the const conversion, so reading OTHER never gives it a cell.
  return *this = static_cast<SCM const &> (other);
}

Protected_scm::operator SCM & ()
{
  if (!scm_is_pair (object_))
    protectify (object_);
  return *SCM_CARLOC (object_);
}

void
Protected_scm::protectify (SCM x)
{
  SCM cell = scm_list_1 (x);
  if (scm_is_pair (last_))
    SCM_SETCDR (last_, cell);
  else
    list_ = scm_permanent_object (cell);
  last_ = cell;
  object_ = cell;
}
