#ifndef MUSIC_SCHEME_HH
#define MUSIC_SCHEME_HH

#include "rational.hh"
#include "smobs.hh"

// Argument checks and number conversions of the music primitives.  Only
// exact integers in range count as integers: 2.0 is the wrong type.
namespace Music_scm
{
bool is_int32 (SCM x);
bool is_int64 (SCM x);
// An exact rational whose parts fit in 63 bits, or an infinity.
bool is_rational (SCM x);
Rational to_rational (SCM x);
SCM from_rational (Rational const &r);

// The interpreter's wrong-type error for argument POS of the primitive
// whose native function is FNAME, named by its Scheme name unless
// MANGLE is false.
[[noreturn]] void wrong_type_arg (char const *fname, int pos, SCM value,
                                  char const *type, bool mangle = true);
// The same for a smob argument, naming the type of IS_SMOB.
[[noreturn]] void wrong_smob_arg (bool (*is_smob) (SCM), SCM value, int pos,
                                  char const *fname);
// The interpreter's out-of-range error for argument POS.
[[noreturn]] void out_of_range_arg (char const *fname, int pos, SCM value);
// A misc-error of FNAME with MESSAGE, a format template over ARGS.
[[noreturn]] void misc_error (char const *fname, char const *message, SCM args);

// The T held by X, or the wrong-type error for argument POS.
template <class T>
T *
smob_arg (SCM x, int pos, char const *fname)
{
  if (T *t = unsmob<T> (x))
    return t;
  wrong_smob_arg (T::is_smob, x, pos, fname);
}
} // namespace Music_scm

#endif // MUSIC_SCHEME_HH
