// Helpers of the bar, clef and time-signature tests.
#ifndef BARS_TEST_HH
#define BARS_TEST_HH

#include "font-tests.hh"

// Starts the library and defines, once, the Scheme helpers of the grob
// tables: the paper `tp', (grob NAME PROPS...), (in-three G PROP),
// (leaves STENCIL).
void define_bars_helpers ();

#endif
