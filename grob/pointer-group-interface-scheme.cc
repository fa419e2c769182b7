/*
 * Gives Scheme a way to put a grob into a named group; the arguments are checked in order before
 * add_grob may create the array and append to it.
 */
#include "pointer-group-interface.hh"

#include "grob.hh"

VO_DEFINE (vo_pointer_group_interface__add_grob,
           "vo:pointer-group-interface::add-grob", 3, 0, 0,
           (SCM grob, SCM sym, SCM grob_element),
           "Add @var{grob-element} to @var{grob}'s @var{sym} grob array.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  VO_ASSERT_TYPE (vo_is_symbol, sym, 2);
  VO_ASSERT_SMOB (Grob, grob_element, 3);
  Pointer_group_interface::add_grob (unsmob<Grob> (grob), sym,
                                     unsmob<Grob> (grob_element));
  return SCM_UNSPECIFIED;
}
