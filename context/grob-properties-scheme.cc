/*
 * Lets Scheme wrap a property list as a grob property container with an empty base, refusing
 * arguments that are not lists.
 */
#include "vora-guile-macros.hh"
#include "grob-properties.hh"

VO_DEFINE (vo_make_grob_properties, "vo:make-grob-properties", 1, 0, 0,
           (SCM alist),
           "This packages the given property list @var{alist} in a grob"
           " property container stored in a context property with the name"
           " of a grob.")
{
  VO_ASSERT_TYPE (vo_is_list, alist, 1);
  return Grob_properties (alist).smobbed_copy ();
}
