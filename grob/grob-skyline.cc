// The skylines of a grob: from its stencil, from its elements' skylines,
// or from its extents alone.

#include "grob.hh"

#include "pointer-group-interface.hh"
#include "skyline-pair.hh"
#include "stencil-integral.hh"
#include "stencil.hh"

#include <climits>
#include <utility>

namespace
{
double
real_or_zero (SCM x)
{
  return scm_is_real (x) ? scm_to_double (x) : 0.0;
}

// A break rank of a pure call: an int as given, FALLBACK for anything
// else.
int
rank_arg (SCM x, int fallback)
{
  return is_scm<int> (x) ? from_scm<int> (x) : fallback;
}

// HORIZON_AXIS is the axis along which the skylines run: X makes the vertical pair, Y the
// horizontal one.
SCM
from_stencil (SCM smob, Axis horizon_axis, char const *fname)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, fname);
  // Either read may run a callback: rotation first.
  SCM const rotation = get_property (me, "rotation");
  SCM const stencil = get_property (me, "stencil");
  Skyline_pair pair = skylines_from_stencil (stencil, rotation, horizon_axis);
  // The padding is the one named after the horizon axis, so vertical skylines, whose horizon is X,
  // read skyline-horizontal-padding. An unset value is no real number and counts as 0.
  SCM const padding
    = horizon_axis == X ? get_property (me, "skyline-horizontal-padding")
                        : get_property (me, "skyline-vertical-padding");
  pair.pad (real_or_zero (padding));
  return std::move (pair).smobbed_copy ();
}

// The unpure call covers every column; a pure one the given range,
// where an end that is no int is 0.
SCM
from_elements (SCM smob, Axis horizon_axis, bool pure, SCM start, SCM end,
               char const *fname)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, fname);
  return Grob::internal_skylines_from_element_stencils (
    me, horizon_axis, pure, pure ? rank_arg (start, 0) : 0,
    pure ? rank_arg (end, 0) : INT_MAX);
}

// The pure vertical estimate spans the whole horizon (line breaking
// settles the width); a cross-staff grob's horizontal skylines span all
// heights (the staves are placed later).
SCM
from_extents (SCM smob, Axis horizon_axis, bool pure, SCM start, SCM end,
              char const *fname)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, fname);
  bool const vertical = horizon_axis == X;
  bool const cross_staff
    = !vertical && scm_is_eq (get_property (me, "cross-staff"), SCM_BOOL_T);
  // The last two flags drop an axis from the measurement: a pure vertical call drops X, and a
  // horizontal call for a cross-staff grob drops Y, whether it is pure or not.
  return Grob::maybe_pure_internal_simple_skylines_from_extents (
    me, horizon_axis, pure, pure ? rank_arg (start, 0) : 0,
    pure ? rank_arg (end, INT_MAX) : 0, pure && vertical, cross_staff);
}
} // namespace

// Works in two passes: first the position of each element is recorded, then the elements' skylines
// are moved by their offsets from ME and merged. The result is in ME's own coordinates. An array
// without elements gives an empty pair.
SCM
Grob::internal_skylines_from_element_stencils (Grob *me, Axis horizon_axis,
                                               bool pure, int start, int end)
{
  // A copy: reading the elements' properties may run callbacks that
  // change the array.
  std::vector<Grob *> const elements = extract_grob_array (me, "elements");
  // ME takes part in the search so that it and the elements are measured from one point on each
  // axis; otherwise the differences taken below would mean nothing.
  Grob *const x_common = common_refpoint_of_array (elements, me, X);
  Grob *const y_common = common_refpoint_of_array (elements, me, Y);
  vsize const s = static_cast<vsize> (start);
  vsize const e = static_cast<vsize> (end);

  std::vector<Offset> positions;
  positions.reserve (elements.size ());
  for (Grob *g : elements)
    {
      // The real X coordinate is read even in a pure call, while Y takes the estimate for the
      // ranks s to e.
      double const x = g->relative_coordinate (x_common, X);
      double const y = g->maybe_pure_coordinate (y_common, Y, pure, s, e);
      positions.push_back (Offset (x, y));
    }
  double const my_x = me->relative_coordinate (x_common, X);
  double const my_y = me->maybe_pure_coordinate (y_common, Y, pure, s, e);
  Offset const mine (my_x, my_y);

  SCM const name = horizon_axis == X ? vo_symbol2scm ("vertical-skylines")
                                     : vo_symbol2scm ("horizontal-skylines");
  Skyline_pair result;
  for (vsize i = 0; i < elements.size (); i++)
    {
      SCM const value
        = elements[i]->internal_get_maybe_pure_property (name, pure, s, e);
      // A value that is no Skyline_pair, such as '(), leaves its element out of the outline
      // without an error.
      Skyline_pair const *pair = unsmob<Skyline_pair> (value);
      if (!pair)
        continue;
      // The pair belongs to the element's property value, so it is copied before shift and raise
      // change it. Working on it directly would move the element's own skylines.
      Skyline_pair copy (*pair);
      // With the element at (12, 4) and ME at (10, 1) the offset is (2, 3). For horizon X the copy
      // is shifted by 2 and raised by 3; for horizon Y it is shifted by 3 and raised by 2.
      Offset const offset = positions[i] - mine;
      copy.shift (offset[horizon_axis]);
      copy.raise (offset[other_axis (horizon_axis)]);
      result.merge (copy);
    }
  return std::move (result).smobbed_copy ();
}

SCM
Grob::maybe_pure_internal_simple_skylines_from_extents (
  Grob *me, Axis horizon_axis, bool pure, int start, int end, bool ignore_x,
  bool ignore_y)
{
  Interval everywhere;
  everywhere.set_full ();
  // Extents are taken relative to ME, so the box lies in the grob's own coordinates. An ignored
  // axis is not measured at all: it gets the full interval.
  Interval const x = ignore_x ? everywhere : me->extent (me, X);
  if (!ignore_x && ignore_y && x.is_empty ())
    return Skyline_pair ().smobbed_copy ();
  Interval const y
    = ignore_y ? everywhere
               : me->maybe_pure_extent (me, Y, pure, static_cast<vsize> (start),
                                        static_cast<vsize> (end));
  // One empty axis is enough for an empty pair, since there is then no box to outline. An ignored
  // axis holds the full interval and does not count as empty.
  if (x.is_empty () || y.is_empty ())
    return Skyline_pair ().smobbed_copy ();
  // The whole grob becomes a single box. With x from 0 to 2 and y from -1 to 3, horizon X gives
  // flat outlines at -1 and at 3 over the range 0 to 2.
  std::vector<Box> const boxes (1, Box (x, y));
  return Skyline_pair (boxes, horizon_axis).smobbed_copy ();
}

VO_MAKE_SCHEME_CALLBACK (Grob, vertical_skylines_from_stencil, 1);
SCM
Grob::vertical_skylines_from_stencil (SCM smob)
{
  return from_stencil (smob, X, "Grob::vertical_skylines_from_stencil");
}

VO_MAKE_SCHEME_CALLBACK (Grob, horizontal_skylines_from_stencil, 1);
SCM
Grob::horizontal_skylines_from_stencil (SCM smob)
{
  return from_stencil (smob, Y, "Grob::horizontal_skylines_from_stencil");
}

VO_MAKE_SCHEME_CALLBACK (Grob, vertical_skylines_from_element_stencils, 1);
SCM
Grob::vertical_skylines_from_element_stencils (SCM smob)
{
  return from_elements (smob, X, false, SCM_UNDEFINED, SCM_UNDEFINED,
                        "Grob::vertical_skylines_from_element_stencils");
}

VO_MAKE_SCHEME_CALLBACK (Grob, horizontal_skylines_from_element_stencils, 1);
SCM
Grob::horizontal_skylines_from_element_stencils (SCM smob)
{
  return from_elements (smob, Y, false, SCM_UNDEFINED, SCM_UNDEFINED,
                        "Grob::horizontal_skylines_from_element_stencils");
}

VO_MAKE_SCHEME_CALLBACK (Grob, pure_vertical_skylines_from_element_stencils,
                         3);
// A pure callback receives the two break ranks after the grob, which is why it is registered with
// 3 arguments where its unpure partner has 1.
SCM
Grob::pure_vertical_skylines_from_element_stencils (SCM smob, SCM start,
                                                    SCM end)
{
  return from_elements (smob, X, true, start, end,
                        "Grob::pure_vertical_skylines_from_element_stencils");
}

VO_MAKE_SCHEME_CALLBACK (Grob, pure_horizontal_skylines_from_element_stencils,
                         3);
SCM
Grob::pure_horizontal_skylines_from_element_stencils (SCM smob, SCM start,
                                                      SCM end)
{
  return from_elements (
    smob, Y, true, start, end,
    "Grob::pure_horizontal_skylines_from_element_stencils");
}

VO_MAKE_SCHEME_CALLBACK (Grob, simple_vertical_skylines_from_extents, 1);
SCM
Grob::simple_vertical_skylines_from_extents (SCM smob)
{
  return from_extents (smob, X, false, SCM_UNDEFINED, SCM_UNDEFINED,
                       "Grob::simple_vertical_skylines_from_extents");
}

VO_MAKE_SCHEME_CALLBACK (Grob, pure_simple_vertical_skylines_from_extents, 3);
SCM
Grob::pure_simple_vertical_skylines_from_extents (SCM smob, SCM start,
                                                  SCM end)
{
  return from_extents (smob, X, true, start, end,
                       "Grob::pure_simple_vertical_skylines_from_extents");
}

VO_MAKE_SCHEME_CALLBACK (Grob, simple_horizontal_skylines_from_extents, 1);
SCM
Grob::simple_horizontal_skylines_from_extents (SCM smob)
{
  return from_extents (smob, Y, false, SCM_UNDEFINED, SCM_UNDEFINED,
                       "Grob::simple_horizontal_skylines_from_extents");
}

VO_MAKE_SCHEME_CALLBACK (Grob, pure_simple_horizontal_skylines_from_extents,
                         3);
SCM
Grob::pure_simple_horizontal_skylines_from_extents (SCM smob, SCM start,
                                                    SCM end)
{
  // START and END matter for the Y extent alone, as X is measured without them. For a cross-staff
  // grob they have no effect, because Y is then the full interval.
  return from_extents (smob, Y, true, start, end,
                       "Grob::pure_simple_horizontal_skylines_from_extents");
}
