// Counts of property look-ups, kept when profile-property-accesses is on.
#ifndef PROFILE_HH
#define PROFILE_HH

#include "protected-scm.hh"

extern Protected_scm context_property_lookup_table;
extern Protected_scm prob_property_lookup_table;
extern Protected_scm grob_property_lookup_table;

// Counts one access of SYM in TABLE, making the table on first use.
void note_property_access (Protected_scm *table, SCM sym);

#endif
