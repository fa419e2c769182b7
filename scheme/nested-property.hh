#ifndef NESTED_PROPERTY_HH
#define NESTED_PROPERTY_HH

#include <libguile.h>

// Alists and nested properties (values that are alists themselves,
// addressed by a path of keys).  Nothing is changed unless the name ends
// in _x; changes copy only the pairs in front of them.  Every walk stops
// at a non-pair tail and at a cycle.

// LIST, a proper list, reversed in place onto TAIL.
SCM fast_reverse_x (SCM list, SCM tail);
// New pairs for the elements of LIST up to the pair STOP, then TAIL.
SCM partial_list_copy (SCM list, SCM stop, SCM tail);

// The first pair of the segment [ALIST, END) whose entry has KEY, or #f.
SCM assq_tail (SCM key, SCM alist, SCM end);
SCM assv_tail (SCM key, SCM alist, SCM end);
// Symbols and immediates by eq?, other numbers by eqv?, the rest by equal?.
SCM assoc_tail (SCM key, SCM alist, SCM end);
// Unlinks the first entry with KEY from the alist held at PLACE; returns
// the entry or #f.
SCM assq_pop_x (SCM key, SCM *place);
// ALIST without the entry of KEY in [ALIST, END), or ALIST itself.
SCM evict_from_alist (SCM key, SCM alist, SCM end);

// Whether X is a proper list of at least one symbol: a property path.
bool is_symbol_path (SCM x);

// ((k1 . ((k2 . ... VALUE)))) for PATH (k1 k2 ...); VALUE for '().
SCM nested_create_alist (SCM path, SCM value);
// ALIST with the value at the non-empty PATH set to VALUE.
SCM nested_property_alist (SCM alist, SCM path, SCM value);
// The value at PATH, or FALLBACK.
SCM nested_property (SCM alist, SCM path, SCM fallback);
// The plain alist that a property stack with COUNT nested entries and
// markers stands for.
SCM nalist_to_alist (SCM stack, int count);

// Sets the value at PATH, (symbol . subpath) with a non-empty subpath,
// inside the alist held by the property symbol of G.  Defined with the
// grobs (grob/), above this layer.
class Grob;
void set_nested_property (Grob *g, SCM path, SCM value);

#endif // NESTED_PROPERTY_HH
