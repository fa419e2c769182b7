/*
 * Tallies accesses per symbol in a hash table; an unseen symbol starts from 0, so its first access
 * stores 1.
 */
#include "profile.hh"

Protected_scm context_property_lookup_table;
Protected_scm prob_property_lookup_table;
Protected_scm grob_property_lookup_table;

void
note_property_access (Protected_scm *table, SCM sym)
{
  if (!table->is_bound ())
    *table = scm_c_make_hash_table (259);
  SCM count = scm_hashq_ref (*table, sym, SCM_INUM0);
  scm_hashq_set_x (*table, sym, scm_oneplus (count));
}
