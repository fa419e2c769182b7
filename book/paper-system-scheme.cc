/*
 * Lets Scheme recognise a paper system and measure the distance two of them need. A paper system
 * is a Prob told apart only by its type symbol, so both procedures test that symbol; where the
 * predicate answers #f, the measuring one raises a type error. The distance is worked out from
 * properties stored on the two systems.
 */
#include "paper-system.hh"

#include "prob.hh"
#include "skyline-pair.hh"
#include "stencil.hh"
#include "vora-guile-macros.hh"

VO_DEFINE (vo_paper_system_p, "vo:paper-system?", 1, 0, 0, (SCM obj),
           "Is @var{obj} a C++ @code{Prob} object of type"
           " @code{paper-system}?")
{
  Prob const *p = unsmob<Prob> (obj);
  return scm_from_bool (p && scm_is_eq (p->type (),
                                        vo_symbol2scm ("paper-system")));
}

namespace
{
Prob *
paper_system_arg (SCM x, int pos, char const *fname)
{
  Prob *p = unsmob<Prob> (x);
  if (!p || !scm_is_eq (p->type (), vo_symbol2scm ("paper-system")))
    vo_wrong_type_arg (fname, pos, x, "paper system");
  return p;
}

Interval
stencil_height (Prob const *p)
{
  Stencil const *s = unsmob<Stencil> (get_property (p, "stencil"));
  return s ? s->extent (Y) : Interval ();
}
} // namespace

VO_DEFINE (vo_paper_system_minimum_distance,
           "vo:paper-system-minimum-distance", 2, 0, 0, (SCM sys1, SCM sys2),
           "Measure the minimum distance between the paper systems"
           " @var{sys1} (above) and @var{sys2} (below), using their stored"
           " skylines when both have them and their stencil extents"
           " otherwise.")
{
  Prob const *p1 = paper_system_arg (sys1, 1, __func__);
  Prob const *p2 = paper_system_arg (sys2, 2, __func__);
  Skyline_pair const *s1
    = unsmob<Skyline_pair> (get_property (p1, "vertical-skylines"));
  Skyline_pair const *s2
    = unsmob<Skyline_pair> (get_property (p2, "vertical-skylines"));
  // One system's skyline is of no use alone, so a single missing one sends both to the stencil
  // extents.
  if (s1 && s2)
    return vo_from_double ((*s1)[DOWN].distance ((*s2)[UP]));
  // The top of the lower system minus the bottom of the upper one: with extents of -3 to 5 above
  // and -2 to 4 below, the result is 4 - (-3) = 7.
  return vo_from_double (stencil_height (p2)[UP] - stencil_height (p1)[DOWN]);
}
