#include "stencil.hh"

#include <unordered_set>
#include <vector>

#include "protected-scm.hh"

// Newest first, never deduplicated.
static Protected_scm heads (SCM_EOL);

void
register_stencil_head (SCM symbol)
{
  scm_set_object_property_x (symbol, vo_symbol2scm ("stencil-head?"),
                             SCM_BOOL_T);
  heads = scm_cons (symbol, heads);
}

bool
is_stencil_head (SCM x)
{
  return scm_is_eq (scm_object_property (x, vo_symbol2scm ("stencil-head?")),
                    SCM_BOOL_T);
}

SCM
all_stencil_heads ()
{
  return heads;
}

SCM
find_first_list (SCM x, bool (*pred) (SCM))
{
  // The rests still to search wait on a stack of their own rather than
  // on the C stack.
  std::vector<SCM> rests;
  std::unordered_set<scm_t_bits> seen;
  SCM cell = x;
  SCM found = SCM_BOOL_F;
  for (;;)
    {
      if (scm_is_pair (cell) && seen.insert (SCM_UNPACK (cell)).second)
        {
          SCM const elt = scm_car (cell);
          if (pred (elt))
            {
              found = cell;
              break;
            }
          cell = scm_cdr (cell);
          if (scm_is_pair (elt))
            {
              rests.push_back (cell);
              cell = elt;
            }
        }
      else if (rests.empty ())
        break;
      else
        {
          cell = rests.back ();
          rests.pop_back ();
        }
    }
  // The collector does not see the stack of rests: X keeps them alive.
  scm_remember_upto_here_1 (x);
  return found;
}

static bool
is_number (SCM x)
{
  return scm_is_number (x);
}

SCM
get_number_list (SCM x)
{
  return find_first_list (x, is_number);
}
