/*
 * Changes the table through Guile's hashq procedures but looks keys up with handle (), which
 * returns the entry pair itself, so a stored #f stays distinct from a missing key.
 */
#include "scm-hash.hh"

#include "vo-module.hh"

SCM
Scheme_hash_table::make_smob ()
{
  return scm_c_make_hash_table (119);
}

SCM
Scheme_hash_table::get (SCM key) const
{
  // An undefined default would read as none given.
  SCM const h = handle (key);
  return scm_is_true (h) ? SCM_CDR (h) : SCM_UNDEFINED;
}

bool
Scheme_hash_table::contains (SCM key) const
{
  return scm_is_true (handle (key));
}

void
Scheme_hash_table::set (SCM key, SCM value)
{
  scm_hashq_set_x (self_scm (), key, value);
}

void
Scheme_hash_table::remove (SCM key)
{
  scm_hashq_remove_x (self_scm (), key);
}

namespace
{
SCM
cons_entry (void *, SCM key, SCM value, SCM result)
{
  // Puts each entry in front, so the order is arbitrary until to_alist () sorts.
  return scm_acons (key, value, result);
}
} // namespace

SCM
Scheme_hash_table::to_alist () const
{
  return vo_sort_by_name (
    scm_internal_hash_fold (cons_entry, nullptr, SCM_EOL, self_scm ()), true);
}
