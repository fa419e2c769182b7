#include "stack-room.hh"

#include "vora-guile.hh"

#include <pthread.h>
#include <vector>

namespace
{
// The lowest address of this thread's stack.  Asked once per thread: for
// the main thread the C library reads the whole of /proc/self/maps, and
// every embedded Scheme form asks.  A thread's stack does not move.
char const *
stack_low ()
{
  thread_local char const *low = nullptr;
  thread_local bool known = false;
  if (!known)
    {
      pthread_attr_t attr;
      if (pthread_getattr_np (pthread_self (), &attr) != 0)
        return nullptr;
      void *addr = nullptr;
      size_t size = 0;
      pthread_attr_getstack (&attr, &addr, &size);
      pthread_attr_destroy (&attr);
      low = static_cast<char const *> (addr);
      known = true;
    }
  return low;
}
} // namespace

size_t
vo_stack_room ()
{
  char const *const bottom = stack_low ();
  if (!bottom)
    return 0;
  char here;
  return &here > bottom ? size_t (&here - bottom) : 0;
}

namespace
{
// Measured: about 150 bytes a level; the rest is margin, and what the
// evaluation itself needs beyond the memoizer is kept in reserve.
size_t const bytes_per_level = 256;
size_t const reserve = 256 * 1024;
} // namespace

Form_check
vo_check_form (SCM form)
{
  size_t const room = vo_stack_room ();
  if (room <= reserve)
    return Form_check::too_deep_for_stack;
  size_t const limit = (room - reserve) / bytes_per_level;
  SCM const quote = vo_symbol2scm ("quote");
  // Nothing here allocates, so the forms on this native stack need no
  // protection; a cyclic form deepens at every step and ends at LIMIT.
  struct Todo
  {
    SCM form;
    size_t depth;
    // Combinations in operator position around it.
    size_t operators;
  };
  std::vector<Todo> todo {{form, 0, 0}};
  while (!todo.empty ())
    {
      auto [x, depth, operators] = todo.back ();
      todo.pop_back ();
      if (operators > vo_max_operator_nesting)
        return Form_check::operators_too_deep;
      for (bool first = true; scm_is_pair (x); x = SCM_CDR (x), depth++)
        {
          if (depth > limit)
            return Form_check::too_deep_for_stack;
          SCM const head = SCM_CAR (x);
          if (scm_is_eq (head, quote))
            break;
          if (scm_is_pair (head))
            todo.push_back ({head, depth + 1, first ? operators + 1 : 0});
          first = false;
        }
    }
  return Form_check::fits;
}
