#include "paper-system.hh"

#include "prob.hh"
#include "vora-guile-macros.hh"

VO_DEFINE (vo_paper_system_p, "vo:paper-system?", 1, 0, 0, (SCM obj),
           "Is @var{obj} a C++ @code{Prob} object of type"
           " @code{paper-system}?")
{
  Prob const *p = unsmob<Prob> (obj);
  return scm_from_bool (p && scm_is_eq (p->type (),
                                        vo_symbol2scm ("paper-system")));
}
