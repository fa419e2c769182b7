// Stands in for the spacing-spec helpers until they exist: reads one
// number of a spacing alist.

#include "page-layout-problem.hh"

bool
Page_layout_problem::read_spacing_spec (SCM spec, double *out, SCM key)
{
  for (SCM s = spec; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM const entry = scm_car (s);
      if (scm_is_pair (entry) && scm_is_eq (scm_car (entry), key))
        {
          if (!scm_is_real (scm_cdr (entry)))
            return false;
          *out = scm_to_double (scm_cdr (entry));
          return true;
        }
    }
  return false;
}
