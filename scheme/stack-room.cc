#include "stack-room.hh"

#include "vora-guile.hh"

#include <pthread.h>
#include <utility>
#include <vector>

size_t
vo_stack_room ()
{
  pthread_attr_t attr;
  if (pthread_getattr_np (pthread_self (), &attr) != 0)
    return 0;
  void *low = nullptr;
  size_t size = 0;
  pthread_attr_getstack (&attr, &low, &size);
  pthread_attr_destroy (&attr);
  char here;
  char const *const bottom = static_cast<char const *> (low);
  return &here > bottom ? size_t (&here - bottom) : 0;
}

namespace
{
// Measured: about 150 bytes a level; the rest is margin, and what the
// evaluation itself needs beyond the memoizer is kept in reserve.
size_t const bytes_per_level = 256;
size_t const reserve = 256 * 1024;
} // namespace

bool
vo_form_fits_stack (SCM form)
{
  size_t const room = vo_stack_room ();
  if (room <= reserve)
    return false;
  size_t const limit = (room - reserve) / bytes_per_level;
  SCM const quote = vo_symbol2scm ("quote");
  // Nothing here allocates, so the forms on this native stack need no
  // protection; a cyclic form deepens at every step and ends at LIMIT.
  std::vector<std::pair<SCM, size_t>> todo {{form, 0}};
  while (!todo.empty ())
    {
      auto [x, depth] = todo.back ();
      todo.pop_back ();
      for (; scm_is_pair (x); x = SCM_CDR (x), depth++)
        {
          if (depth > limit)
            return false;
          SCM const head = SCM_CAR (x);
          if (scm_is_eq (head, quote))
            break;
          if (scm_is_pair (head))
            todo.emplace_back (head, depth + 1);
        }
    }
  return true;
}
