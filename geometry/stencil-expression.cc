#include "stencil.hh"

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

static SCM
first_number_list (SCM x)
{
  // Depth first, left to right; the rests still to search wait on a
  // stack of their own rather than on the C stack.
  std::vector<SCM> rests;
  SCM cell = x;
  for (;;)
    {
      if (scm_is_pair (cell))
        {
          SCM const elt = scm_car (cell);
          if (scm_is_number (elt))
            return cell;
          cell = scm_cdr (cell);
          if (scm_is_pair (elt))
            {
              rests.push_back (cell);
              cell = elt;
            }
        }
      else if (rests.empty ())
        return SCM_BOOL_F;
      else
        {
          cell = rests.back ();
          rests.pop_back ();
        }
    }
}

SCM
get_number_list (SCM x)
{
  SCM const r = first_number_list (x);
  // The collector does not see the stack of rests: X keeps them alive.
  scm_remember_upto_here_1 (x);
  return r;
}
