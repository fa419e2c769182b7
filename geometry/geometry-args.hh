#ifndef GEOMETRY_ARGS_HH
#define GEOMETRY_ARGS_HH

#include <libguile.h>

// The wrong-type error of a primitive that names itself by its native
// name NATIVE, unmangled, with a fixed expected-type text; POS 0 gives
// no position.
[[noreturn]] void vo_wrong_type_arg_own (char const *native, int pos, SCM val,
                                         char const *type);

// In a primitive's body: that error unless OK holds.
#define GEOMETRY_CHECK_OWN(ok, x, pos, type)                                   \
  do                                                                           \
    {                                                                          \
      if (!(ok))                                                               \
        vo_wrong_type_arg_own (__func__, pos, x, type);                        \
    }                                                                          \
  while (0)

#endif // GEOMETRY_ARGS_HH
