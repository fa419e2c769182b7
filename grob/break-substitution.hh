#ifndef BREAK_SUBSTITUTION_HH
#define BREAK_SUBSTITUTION_HH

#include "grob.hh"

class Item;
class Spanner;

// The version of G for CRITERION (a direction, a line system or anything
// else for no line); null when it has none.
Grob *substitute_grob (SCM criterion, Grob *g);
// VALUE with every grob replaced; undefined for a single dropped grob.
SCM do_break_substitution (SCM criterion, SCM value);
void substitute_object_alist (SCM criterion, SCM alist, SCM *dest);
Interval_t<int> item_system_range (Item *it);
Interval_t<int> spanner_system_range (Spanner *sp);
Interval_t<int> grob_system_range (Grob *g);
// Gives back the scratch memory of a substitution pass (its size follows
// the largest grob array substituted, the root system's elements).
void release_substitution_buffers ();

#endif // BREAK_SUBSTITUTION_HH
