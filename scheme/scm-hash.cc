#include "scm-hash.hh"

#include "vo-module.hh"

SCM
Scheme_hash_table::make_smob ()
{
  return scm_c_make_hash_table (119);
}

Scheme_hash_table *
Scheme_hash_table::unsmob (SCM s)
{
  return scm_is_true (scm_hash_table_p (s))
           ? reinterpret_cast<Scheme_hash_table *> (SCM2PTR (s))
           : nullptr;
}

SCM
Scheme_hash_table::get (SCM key) const
{
  // An undefined default would read as none given.
  SCM handle = scm_hashq_get_handle (self_scm (), key);
  return scm_is_true (handle) ? scm_cdr (handle) : SCM_UNDEFINED;
}

bool
Scheme_hash_table::try_retrieve (SCM key, SCM *value) const
{
  SCM handle = scm_hashq_get_handle (self_scm (), key);
  if (scm_is_false (handle))
    return false;
  *value = scm_cdr (handle);
  return true;
}

bool
Scheme_hash_table::contains (SCM key) const
{
  return scm_is_true (scm_hashq_get_handle (self_scm (), key));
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
  return scm_acons (key, value, result);
}
} // namespace

SCM
Scheme_hash_table::to_alist () const
{
  return vo_sort_by_name (
    scm_internal_hash_fold (cons_entry, nullptr, SCM_EOL, self_scm ()), true);
}
