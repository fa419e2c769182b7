/*
 * Scheme primitives that pack an unpure and a pure way of computing a property into one container,
 * take it apart again, and evaluate such a property in either context. Both calling primitives
 * accept a container, a bare procedure or a plain value: they unwrap a container first, then
 * return a non-procedure as it stands and apply a procedure. The column range reaches only the
 * pure part of a container; an unpure procedure is called without it.
 */
#include "unpure-pure-container.hh"
#include "vora-guile-macros.hh"

VO_DEFINE (vo_make_unpure_pure_container, "vo:make-unpure-pure-container", 1,
           1, 0, (SCM unpure, SCM pure),
           "Make an unpure-pure container.  @var{unpure} should be an unpure "
           "expression, and @var{pure} should be a pure expression.  If "
           "@var{pure} is omitted, the value of @var{unpure} will be used "
           "twice, except that a callback is given two extra arguments that "
           "are ignored for the sake of pure calculations.")
{
  return Unpure_pure_container::make_smob (unpure, pure);
}

VO_DEFINE (vo_unpure_pure_container_unpure_part,
           "vo:unpure-pure-container-unpure-part", 1, 0, 0, (SCM pc),
           "Return the unpure part of @var{pc}.")
{
  VO_ASSERT_SMOB (Unpure_pure_container, pc, 1);
  return unsmob<Unpure_pure_container> (pc)->unpure_part ();
}

VO_DEFINE (vo_unpure_pure_container_pure_part,
           "vo:unpure-pure-container-pure-part", 1, 0, 0, (SCM pc),
           "Return the pure part of @var{pc}.")
{
  VO_ASSERT_SMOB (Unpure_pure_container, pc, 1);
  return unsmob<Unpure_pure_container> (pc)->pure_part ();
}

VO_DEFINE (vo_pure_call, "vo:pure-call", 4, 0, 1,
           (SCM data, SCM grob, SCM start, SCM end, SCM rest),
           "Convert property @var{data} (unpure-pure container or procedure) "
           "to value in a pure context defined by @var{grob}, @var{start}, "
           "@var{end}, and possibly @var{rest} arguments.")
{
  if (Unpure_pure_container *upc = unsmob<Unpure_pure_container> (data))
    {
      // Testing the field first avoids pure_part (), which would build a new Unpure_pure_call only
      // to drop START and END again. Without a pure part, the code below calls the unpure
      // procedure directly.
      if (upc->has_pure_part ())
        {
          SCM pure = upc->pure_part ();
          if (!scm_is_true (scm_procedure_p (pure)))
            return pure;
          return scm_apply_3 (pure, grob, start, end, rest);
        }
      data = upc->unpure_part ();
    }
  if (!scm_is_true (scm_procedure_p (data)))
    return data;
  // START and END are left out: with a bare procedure f, (vo:pure-call f grob 0 10 x) ends in (f
  // grob x).
  return scm_apply_1 (data, grob, rest);
}

VO_DEFINE (vo_unpure_call, "vo:unpure-call", 2, 0, 1,
           (SCM data, SCM grob, SCM rest),
           "Convert property @var{data} (unpure-pure container or procedure) "
           "to value in an unpure context defined by @var{grob} and possibly "
           "@var{rest} arguments.")
{
  if (Unpure_pure_container *upc = unsmob<Unpure_pure_container> (data))
    data = upc->unpure_part ();
  if (!scm_is_true (scm_procedure_p (data)))
    return data;
  return scm_apply_1 (data, grob, rest);
}
