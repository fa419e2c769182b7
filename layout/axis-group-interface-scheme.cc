// The Scheme primitives of axis groups.

#include "axis-group-interface.hh"

#include "grob-array.hh"

// Checks Scheme arguments and hands them to Axis_group_interface, unwrapping grobs, grob lists and
// axes on the way in and turning intervals into Scheme values on the way out. Membership and
// measuring are done there, not here. The elements of a group may come as a Grob_array or as a
// plain list, which is checked whole before its members are unwrapped.
VO_DEFINE (vo_axis_group_interface__add_element,
           "vo:axis-group-interface::add-element", 2, 0, 0,
           (SCM grob, SCM grob_element),
           "Set @var{grob} the parent of @var{grob-element} on all axes of"
           " @var{grob}.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  VO_ASSERT_SMOB (Grob, grob_element, 2);
  Axis_group_interface::add_element (unsmob<Grob> (grob),
                                     unsmob<Grob> (grob_element));
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_generic_bound_extent, "vo:generic-bound-extent", 2, 0, 0,
           (SCM grob, SCM common),
           "Determine the extent of @var{grob} relative to @var{common} along"
           " the X axis, finding its extent as a bound when it a has"
           " @code{bound-alignment-interfaces} property list set and"
           " otherwise the full extent.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  VO_ASSERT_SMOB (Grob, common, 2);
  return interval_to_scm (Axis_group_interface::generic_bound_extent (
    unsmob<Grob> (grob), unsmob<Grob> (common), X));
}

namespace
{
// A proper list of grobs.
bool
is_grob_list (SCM x)
{
  // A negative length means an improper or circular list, so the walk below is sure to end. An
  // empty list passes.
  if (scm_ilength (x) < 0)
    return false;
  for (; scm_is_pair (x); x = scm_cdr (x))
    if (!unsmob<Grob> (scm_car (x)))
      return false;
  return true;
}
} // namespace

VO_DEFINE (vo_relative_group_extent, "vo:relative-group-extent", 3, 0, 0,
           (SCM elements, SCM common, SCM axis),
           "Determine the extent of @var{elements} relative to @var{common}"
           " in the @var{axis} direction.")
{
  // Null here means that the argument is not a Grob_array; the plain list form is tried next.
  Grob_array *ga = unsmob<Grob_array> (elements);
  if (!ga && !is_grob_list (elements))
    vo_wrong_type_arg (__func__, 1, elements, "list or Grob_array");
  VO_ASSERT_SMOB (Grob, common, 2);
  VO_ASSERT_TYPE (is_scm<Axis>, axis, 3);
  std::vector<Grob *> elts;
  if (ga)
    elts = ga->array ();
  else
    for (SCM s = elements; scm_is_pair (s); s = scm_cdr (s))
      elts.push_back (unsmob<Grob> (scm_car (s)));
  Interval const ext = Axis_group_interface::relative_group_extent (
    elts, unsmob<Grob> (common), from_scm<Axis> (axis));
  return interval_to_scm (ext);
}
