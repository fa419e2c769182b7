#include "spaceable-grob.hh"

#include "paper-column.hh"

#include <cmath>

void
Spaceable_grob::add_rod (Paper_column *me, Paper_column *p, double d)
{
  if (d < 0)
    return;
  if (std::isinf (d))
    me->programming_error ("infinite rod");
  SCM mins = get_object (me, "minimum-distances");
  SCM dist = scm_from_double (d);
  for (SCM s = mins; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM dist_entry = scm_car (s);
      if (scm_is_pair (dist_entry)
          && scm_is_eq (scm_car (dist_entry), p->self_cell ()))
        {
          scm_set_cdr_x (dist_entry, scm_max (scm_cdr (dist_entry), dist));
          return;
        }
    }
  if (p->get_rank () < me->get_rank ())
    me->programming_error ("Adding reverse rod");
  set_object (me, "minimum-distances",
              scm_cons (scm_cons (p->self_cell (), dist), mins));
}
