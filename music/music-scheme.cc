/*
 * Tests whether Scheme numbers fit native integers and rationals, converts rationals both ways,
 * and raises Scheme errors for bad arguments. A conversion relies on the matching test having
 * passed first. The error functions build their message arguments as Scheme values and leave
 * through throw_error, which does not return.
 */
#include "music-scheme.hh"

#include "international.hh"

#include <climits>
#include <string>

namespace Music_scm
{
bool
is_int32 (SCM x)
{
  // Only exact integers pass: 2.0 is refused like any other value that is no exact integer.
  return scm_is_signed_integer (x, INT32_MIN, INT32_MAX);
}

bool
is_int64 (SCM x)
{
  return scm_is_signed_integer (x, INT64_MIN, INT64_MAX);
}

// Exact numbers pass when numerator and denominator fit 64 bits; INT64_MIN is left out, so the
// numerator can be negated. Of the inexact ones only the infinities pass: 1/2 is accepted, 0.5 is
// not. The real test comes first because exact? throws on a non-number.
bool
is_rational (SCM x)
{
  if (!scm_is_real (x))
    return false;
  if (scm_is_true (scm_exact_p (x)))
    return scm_is_signed_integer (scm_numerator (x), -INT64_MAX, INT64_MAX)
           && scm_is_signed_integer (scm_denominator (x), 1, INT64_MAX);
  return scm_is_true (scm_inf_p (x));
}

// X must have passed is_rational. An infinity becomes 1/0 or -1/0, since it has no exact numerator
// to read.
Rational
to_rational (SCM x)
{
  if (scm_is_true (scm_inf_p (x)))
    return Rational (scm_is_true (scm_positive_p (x)) ? 1 : -1, 0);
  return Rational (scm_to_int64 (scm_numerator (x)),
                   scm_to_int64 (scm_denominator (x)));
}

SCM
from_rational (Rational const &r)
{
  // With an undefined second argument scm_difference negates, which gives minus infinity.
  if (r.is_infinity ())
    return r.sign () > 0 ? scm_inf () : scm_difference (scm_inf (), SCM_UNDEFINED);
  // Dividing exact integers gives an exact result, so no digits are lost.
  return scm_divide (scm_from_int64 (r.num ()), scm_from_int64 (r.den ()));
}

namespace
{
// Every native string is gone before the throw, which skips destructors.
[[noreturn]] void
throw_error (char const *key, char const *fname, char const *message,
             SCM args, SCM rest, bool mangle = true)
{
  SCM subr = scm_from_utf8_string (fname);
  // With MANGLE false, FNAME is reported just as the caller gave it.
  if (mangle)
    {
      std::string const name = mangle_cxx_identifier (fname);
      subr = scm_from_utf8_stringn (name.data (), name.size ());
    }
  scm_error_scm (scm_from_utf8_symbol (key), subr,
                 scm_from_utf8_string (message), args, rest);
  __builtin_unreachable ();
}

SCM
to_scm (std::string const &s)
{
  return scm_from_utf8_stringn (s.data (), s.size ());
}
} // namespace

void
wrong_type_arg (char const *fname, int pos, SCM value, char const *type,
                bool mangle)
{
  throw_error ("wrong-type-arg", fname,
               "Wrong type argument in position ~A (expecting ~A): ~S",
               scm_list_3 (scm_from_int (pos), scm_from_utf8_string (type), value),
               scm_list_1 (value), mangle);
}

void
wrong_smob_arg (bool (*is_smob) (SCM), SCM value, int pos, char const *fname)
{
  // A smob of the type holding another subclass is the wrong kind.
  SCM const type = is_smob (value)
                     ? to_scm (_ ("Wrong kind of ") + predicate_to_typename (is_smob))
                     : to_scm (predicate_to_typename (is_smob));
  // TYPE was made in a statement of its own, so the temporary strings are already destroyed when
  // this call throws.
  throw_error ("wrong-type-arg", fname,
               "Wrong type argument in position ~A (expecting ~A): ~S",
               scm_list_3 (scm_from_int (pos), type, value), scm_list_1 (value));
}

void
out_of_range_arg (char const *fname, int pos, SCM value)
{
  throw_error ("out-of-range", fname, "Argument ~A out of range: ~S",
               scm_list_2 (scm_from_int (pos), value), scm_list_1 (value));
}

void
misc_error (char const *fname, char const *message, SCM args)
{
  throw_error ("misc-error", fname, message, args, SCM_BOOL_F);
}
} // namespace Music_scm
