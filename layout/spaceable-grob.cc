/*
 * Keeps a column's spacing facts as Scheme pair lists in object properties of the left-hand grob,
 * and reads them back. Rods go into minimum-distances as (column . distance) pairs, which add_rod
 * merges per column; springs go into ideal-distances the other way round, as (spring . column),
 * and pile up. Partners are matched by the identity of their cells.
 */
#include "spaceable-grob.hh"

#include "grob-interface.hh"
#include "paper-column.hh"

#include <cmath>
#include <string>

void
Spaceable_grob::add_rod (Paper_column *me, Paper_column *p, double d)
{
  if (d < 0)
    return;
  if (std::isinf (d))
    me->programming_error ("infinite rod");
  SCM mins = get_object (me, "minimum-distances");
  SCM dist = vo_from_double (d);
  for (SCM s = mins; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM dist_entry = scm_car (s);
      if (scm_is_pair (dist_entry)
          && scm_is_eq (scm_car (dist_entry), p->self_cell ()))
        {
          // Changes the stored pair in place, so the order of calls does not matter: rods of 3, 5
          // and 4 to the same column leave 5.
          scm_set_cdr_x (dist_entry, scm_max (scm_cdr (dist_entry), dist));
          return;
        }
    }
  if (p->get_rank () < me->get_rank ())
    me->programming_error ("Adding reverse rod");
  set_object (me, "minimum-distances",
              scm_cons (scm_cons (p->self_cell (), dist), mins));
}

void
Spaceable_grob::add_spring (Grob *me, Grob *other, Spring const &sp)
{
  SCM const ideal = get_object (me, "ideal-distances");
  set_object (me, "ideal-distances",
              scm_cons (scm_cons (sp.smobbed_copy (), other->self_cell ()),
                        ideal));
}

Spring
Spaceable_grob::get_spring (Paper_column *me, Grob *next)
{
  // add_spring puts new entries in front, so the first match is the newest; a matching entry that
  // holds no spring is passed over for an older one.
  for (SCM s = get_object (me, "ideal-distances"); scm_is_pair (s);
       s = scm_cdr (s))
    {
      SCM const entry = scm_car (s);
      if (!scm_is_pair (entry) || !scm_is_eq (scm_cdr (entry), next->self_cell ()))
        continue;
      if (Spring const *sp = unsmob<Spring> (scm_car (entry)))
        return *sp;
    }
  me->programming_error ("No spring between column "
                         + std::to_string (me->get_rank ())
                         + " and next one");
  return Spring ();
}

SCM
Spaceable_grob::get_minimum_distances (Grob *me)
{
  return get_object (me, "minimum-distances");
}

ADD_INTERFACE (Spaceable_grob,
               "A layout object that takes part in the spacing problem.",
               "allow-loose-spacing ideal-distances keep-inside-line"
               " left-neighbor measure-length minimum-distances"
               " right-neighbor spacing-wishes ");
