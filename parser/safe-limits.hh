#ifndef SAFE_LIMITS_HH
#define SAFE_LIMITS_HH

#include <libguile.h>

#include <cstddef>

// Limits of safe-mode evaluation: wall-clock time, and the growth of the
// collector's heap from the start of the outermost safe evaluation (the
// peak, not the total allocated: a loop making garbage runs into the time
// limit).  Primitives whose result size comes from a number argument
// (sizes, exponents, shifts, bignum products) are checked before they
// allocate.
struct Safe_limits
{
  double seconds = 30;
  size_t bytes = size_t (1) << 30;
};

Safe_limits safe_limits ();
// For tests; gives the previous limits.
Safe_limits set_safe_limits (Safe_limits limits);

// Calls THUNK under the limits; an exceeded limit throws limit-exceeded
// with "Time limit exceeded" or "Allocation limit exceeded".
SCM call_with_safe_limits (SCM thunk);

// Gives the allocating primitives of the safe module MODULE their checked
// forms.
void add_checked_primitives (SCM module);

#endif // SAFE_LIMITS_HH
