/*
 * Exposes springs to Scheme: a constructor and two setters for the elastic strengths. Each
 * function checks its argument types first, then leaves the range checks to Spring itself, which
 * reports an insane value and keeps the old one.
 */
#include "spring.hh"

#include "vora-guile-macros.hh"

// Springs are values: two are equal only as the same cell.
SCM
Spring::equal_p (SCM a, SCM b)
{
  return scm_from_bool (scm_is_eq (a, b));
}

// Run during static initialization for the call to is_smob; the value itself is not read.
[[maybe_unused]] static bool const spring_type_queued
  = !Spring::is_smob (SCM_BOOL_F);

VO_DEFINE (vo_make_spring, "vo:make-spring", 2, 0, 0,
           (SCM ideal, SCM min_dist),
           "Make a spring.  @var{ideal} is the ideal distance of the spring, "
           "and @var{min-dist} is the minimum distance.")
{
  VO_ASSERT_TYPE (scm_is_number, ideal, 1);
  VO_ASSERT_TYPE (scm_is_number, min_dist, 2);
  return Spring (scm_to_double (ideal), scm_to_double (min_dist))
    .smobbed_copy ();
}

VO_DEFINE (vo_spring_set_inverse_compress_strength_x,
           "vo:spring-set-inverse-compress-strength!", 2, 0, 0,
           (SCM spring, SCM strength),
           "Set the inverse compress @var{strength} of @var{spring}.")
{
  VO_ASSERT_SMOB (Spring, spring, 1);
  VO_ASSERT_TYPE (scm_is_number, strength, 2);
  // The spring behind the argument is changed in place. The result is a copy taken after the
  // change, so by equal_p it is not the same spring as the argument.
  Spring *s = unsmob<Spring> (spring);
  s->set_inverse_compress_strength (scm_to_double (strength));
  return s->smobbed_copy ();
}

VO_DEFINE (vo_spring_set_inverse_stretch_strength_x,
           "vo:spring-set-inverse-stretch-strength!", 2, 0, 0,
           (SCM spring, SCM strength),
           "Set the inverse stretch @var{strength} of @var{spring}.")
{
  VO_ASSERT_SMOB (Spring, spring, 1);
  VO_ASSERT_TYPE (scm_is_number, strength, 2);
  Spring *s = unsmob<Spring> (spring);
  s->set_inverse_stretch_strength (scm_to_double (strength));
  return s->smobbed_copy ();
}
