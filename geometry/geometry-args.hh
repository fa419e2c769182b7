#ifndef GEOMETRY_ARGS_HH
#define GEOMETRY_ARGS_HH

#include "vora-guile.hh"

// In a primitive's body: unless OK holds, the wrong-type error naming the
// primitive by its native name, unmangled, with a fixed expected-type
// text TYPE; a negative POS gives no position.
#define GEOMETRY_CHECK_OWN(ok, x, pos, type)                                   \
  do                                                                           \
    {                                                                          \
      if (!(ok))                                                               \
        vo_wrong_type_arg (__func__, pos, x, type, false);                     \
    }                                                                          \
  while (0)

#endif // GEOMETRY_ARGS_HH
