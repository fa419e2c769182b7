#ifndef GENERAL_SCHEME_HH
#define GENERAL_SCHEME_HH

#include <libguile.h>

// Primitives that native code calls too; optional arguments may be
// SCM_UNDEFINED.
SCM vo_assoc_get (SCM key, SCM alist, SCM default_value, SCM strict_checking);
SCM vo_chain_assoc_get (SCM key, SCM achain, SCM default_value,
                        SCM strict_checking);
SCM vo_hash_table_keys (SCM tab);
SCM vo_camel_case_2_lisp_identifier (SCM name_sym);

// Undoes vo:stderr-redirect: the standard error of before the first
// redirect since the last restore comes back.  The entry calls it at the
// end of every request.
void restore_stderr_redirect ();

#endif // GENERAL_SCHEME_HH
