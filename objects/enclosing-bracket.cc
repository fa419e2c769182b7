/*
 * Puts a bracket on each side of a group of elements, and gives the horizontal extent of the pair
 * separately. width and print place the brackets by the same rule, at the group's edges plus
 * padding, and must stay in step. Both work in the coordinates of a common reference point and
 * convert to the grob's own at the end.
 */
#include "enclosing-bracket.hh"

#include "axis-group-interface.hh"
#include "bracket.hh"
#include "grob-interface.hh"
#include "grob.hh"
#include "pointer-group-interface.hh"
#include "stencil.hh"

#include <vector>

namespace
{
double
padding (Grob *me)
{
  SCM const p = get_property (me, "padding");
  return scm_is_real (p) ? scm_to_double (p) : 0.25;
}

// The elements, or none when the grob has nothing to enclose (then it
// goes).
std::vector<Grob *>
elements (Grob *me)
{
  std::vector<Grob *> elts = extract_grob_array (me, "elements");
  if (elts.empty ())
    me->suicide ();
  return elts;
}
} // namespace

VO_MAKE_SCHEME_CALLBACK (Enclosing_bracket, width, 1);
SCM
Enclosing_bracket::width (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Enclosing_bracket::width");
  std::vector<Grob *> const elts = elements (me);
  if (elts.empty ())
    return SCM_EOL;
  Grob *common = common_refpoint_of_array (elts, me, X);
  Interval const ext
    = Axis_group_interface::relative_group_extent (elts, common, X);
  // Without a horizontal extent there is nothing to measure.
  if (ext.is_empty ())
    return SCM_EOL;
  double const pad = padding (me);
  // Only the X extent of this bracket is read, so a fixed length of 10 will do and the elements'
  // heights are not needed.
  Stencil left
    = Bracket::make_axis_constrained_bracket (me, 10.0, Y, LEFT, Interval ());
  // The copy has to be taken before left is moved.
  Stencil right = left;
  // For elements from 2 to 5 and padding 0.25 the brackets stand at 1.75 and 5.25; if the grob
  // itself is at 1, they end up at 0.75 and 4.25.
  left.translate_axis (ext[LEFT] - pad, X);
  right.translate_axis (ext[RIGHT] + pad, X);
  left.add_stencil (right);
  left.translate_axis (-me->relative_coordinate (common, X), X);
  Interval const x = left.extent (X);
  if (x.is_empty ())
    return SCM_EOL;
  return scm_cons (vo_from_double (x[LEFT]), vo_from_double (x[RIGHT]));
}

VO_MAKE_SCHEME_CALLBACK (Enclosing_bracket, print, 1);
SCM
Enclosing_bracket::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Enclosing_bracket::print");
  std::vector<Grob *> const elts = elements (me);
  if (elts.empty ())
    return SCM_EOL;
  Grob *common = common_refpoint_of_array (elts, me, X);
  Interval ext = Axis_group_interface::relative_group_extent (elts, common, X);
  if (ext.is_empty ())
    {
      me->programming_error ("elements have no X extent.");
      // Unlike width, which returns an empty list here, print carries on and sets the brackets
      // around 0.
      ext = Interval (0, 0);
    }
  Stencil left = Bracket::make_enclosing_bracket (me, me, elts, Y, LEFT);
  Stencil right = Bracket::make_enclosing_bracket (me, me, elts, Y, RIGHT);
  double const pad = padding (me);
  left.translate_axis (ext[LEFT] - pad, X);
  right.translate_axis (ext[RIGHT] + pad, X);
  left.add_stencil (right);
  left.translate_axis (-me->relative_coordinate (common, X), X);
  return left.smobbed_copy ();
}

ADD_INTERFACE (Enclosing_bracket,
               "Brackets alongside bass figures.",
               "bracket-flare dashed-edge edge-height elements padding"
               " shorten-pair thickness ");
