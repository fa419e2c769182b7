#ifndef MUSIC_SCHEME_HH
#define MUSIC_SCHEME_HH

#include "smobs.hh"
#include "vora-guile.hh"

// Former names of the argument checks of vora-guile.hh and smobs.hh, kept
// only for the callers in book/ until they move to those.
namespace Music_scm
{
inline bool
is_int32 (SCM x)
{
  return is_scm<int> (x);
}

[[noreturn]] inline void
wrong_type_arg (char const *fname, int pos, SCM value, char const *type,
                bool mangle = true)
{
  vo_wrong_type_arg (fname, pos, value, type, mangle);
}

[[noreturn]] inline void
wrong_smob_arg (bool (*is_smob) (SCM), SCM value, int pos, char const *fname)
{
  vo_wrong_smob_arg (is_smob, value, pos, fname);
}

[[noreturn]] inline void
misc_error (char const *fname, char const *message, SCM args)
{
  vo_misc_error (fname, message, args);
}

template <class T>
T *
smob_arg (SCM x, int pos, char const *fname)
{
  return vo_smob_arg<T> (x, pos, fname);
}
} // namespace Music_scm

#endif // MUSIC_SCHEME_HH
