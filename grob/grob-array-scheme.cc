/*
 * Lets Scheme code read grob arrays, by copying one to a list or by asking for its length or one
 * element; nothing here changes an array.
 */
#include "grob-array.hh"

#include "grob.hh"

VO_DEFINE (vo_grob_array_2_list, "vo:grob-array->list", 1, 0, 0,
           (SCM grob_arr),
           "Return the elements of @var{grob-arr} as a Scheme list.")
{
  VO_ASSERT_SMOB (Grob_array, grob_arr, 1);
  return grob_array_to_list (unsmob<Grob_array> (grob_arr));
}

VO_DEFINE (vo_grob_array_length, "vo:grob-array-length", 1, 0, 0,
           (SCM grob_arr), "Return the length of @var{grob-arr}.")
{
  VO_ASSERT_SMOB (Grob_array, grob_arr, 1);
  return to_scm (unsmob<Grob_array> (grob_arr)->size ());
}

VO_DEFINE (vo_grob_array_ref, "vo:grob-array-ref", 2, 0, 0,
           (SCM grob_arr, SCM index),
           "Retrieve the @var{index}th element of @var{grob-arr}.")
{
  VO_ASSERT_SMOB (Grob_array, grob_arr, 1);
  VO_ASSERT_TYPE (scm_is_exact_integer, index, 2);
  // A negative index, or one too large for 32 bits, raises an error in this conversion. The test
  // below then limits it to 0 up to size - 1, so an empty array refuses every index.
  uint32_t const i = scm_to_uint32 (index);
  Grob_array *arr = unsmob<Grob_array> (grob_arr);
  if (i >= arr->size ())
    scm_out_of_range ("vo:grob-array-ref", index);
  return arr->grob (i)->self_cell ();
}
