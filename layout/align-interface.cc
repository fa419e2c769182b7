/*
 * Stacks the elements of a group along one axis by their outlines, each as close to the ones
 * before it as padding and spacing specs allow. One routine computes the translations both for
 * real positions, which align_to_minimum_distances applies, and for estimates over a range of
 * columns. Estimates are cached per range in a property and, for a spanner, in its pure cache,
 * which get_pure_child_y_translation reads first. Elements and translations match by index, so
 * cached lists rely on an unchanged order of elements.
 */
#include "align-interface.hh"

#include "axis-group-interface.hh"
#include "box.hh"
#include "grob-array.hh"
#include "grob-interface.hh"
#include "hara-kiri-group-spanner.hh"
#include "page-layout-problem.hh"
#include "pointer-group-interface.hh"
#include "skyline-pair.hh"
#include "spanner.hh"
#include "system.hh"
#include "warn.hh"

#include <algorithm>
#include <limits>

namespace
{
constexpr double infinity = std::numeric_limits<double>::infinity ();

SCM
list_of (std::vector<double> const &v)
{
  SCM ret = SCM_EOL;
  for (vsize i = v.size (); i--;)
    ret = scm_cons (vo_from_double (v[i]), ret);
  return ret;
}

// The numbers of a cached list; false when it holds anything else.
bool
doubles_of (SCM list, std::vector<double> *out)
{
  // scm_ilength is negative for an improper or circular list, so the loop below is sure to end.
  // When false comes later, out may already hold some of the numbers.
  if (scm_ilength (list) < 0)
    return false;
  for (; scm_is_pair (list); list = scm_cdr (list))
    {
      if (!scm_is_real (scm_car (list)))
        return false;
      out->push_back (scm_to_double (scm_car (list)));
    }
  return true;
}

// The estimated outline of G for the columns START to END: the rest of a
// line to the right of 0, what only a line's beginning holds to the left,
// so that beginnings meet beginnings only.
Skyline_pair
pure_outline (Grob *g, Axis a, vsize start, vsize end)
{
  // Where request_suicide agrees, the outline is empty and the element takes up no room in the
  // stack.
  if (Hara_kiri_group_spanner::request_suicide (g, start, end))
    return Skyline_pair ();
  Axis const other = a == X ? Y : X;
  std::vector<Box> boxes;
  auto add = [&] (Interval const &horizon, Interval const &height) {
    if (height.is_empty ())
      return;
    Box b;
    b[other] = horizon;
    b[a] = height;
    boxes.push_back (b);
  };
  if (has_interface<Axis_group_interface> (g))
    {
      add (Interval (0, infinity),
           Axis_group_interface::rest_of_line_pure_height (g, start, end));
      add (Interval (-infinity, -1),
           Axis_group_interface::begin_of_line_pure_height (g, start));
    }
  else
    add (Interval (0, infinity), g->maybe_pure_extent (g, Y, true, start, end));
  return Skyline_pair (boxes, other);
}
} // namespace

Axis
Align_interface::axis (Grob *me)
{
  // Without a readable first axis the alignment counts as vertical.
  SCM axes = get_property (me, "axes");
  if (scm_is_pair (axes) && is_scm<Axis> (scm_car (axes)))
    return from_scm<Axis> (scm_car (axes));
  return Y;
}

void
Align_interface::add_element (Grob *me, Grob *element)
{
  Axis const a = axis (me);
  element->internal_set_property (axis_offset_symbol (a),
                                  axis_parent_positioning (a));
  Axis_group_interface::add_element (me, element);
}

void
Align_interface::set_ordered (Grob *me)
{
  // Stacking follows the order of the elements, and cached translations are read by index, so the
  // group has to keep that order.
  Pointer_group_interface::set_ordered (me, vo_symbol2scm ("elements"), true);
}

// Returns one translation per grob, null ones included, in the order given. The walk keeps where
// as the position of the latest element and down_skyline as the joint outline of everything so
// far, seen from that position. With pure, outlines are estimated for start to end and the result
// is cached; include_fixed_spacing also measures spaceable elements against each other across the
// loose ones between them.
std::vector<double>
Align_interface::internal_get_minimum_translations (
  Grob *me, std::vector<Grob *> const &all_grobs, Axis a,
  bool include_fixed_spacing, bool pure, vsize start, vsize end)
{
  if (!pure && a == Y && dynamic_cast<Spanner *> (me) && !me->get_system ())
    me->programming_error ("vertical alignment called before line-breaking");

  // Pure results per range: the alist is what readers see, the spanner's
  // pure cache answers in constant time.
  SCM const alist_sym = vo_symbol2scm ("minimum-translations-alist");
  Spanner *sp = dynamic_cast<Spanner *> (me);
  if (pure)
    {
      // Undefined stands for no entry, since an empty list is a valid result: it gives an empty
      // vector without a new computation.
      SCM cached = SCM_UNDEFINED;
      if (sp)
        cached = sp->get_cached_pure_property (alist_sym, start, end);
      else
        {
          SCM key = scm_cons (scm_from_size_t (start), scm_from_size_t (end));
          SCM entry = scm_assoc (key, get_property (me, "minimum-translations-alist"));
          if (scm_is_pair (entry))
            cached = scm_cdr (entry);
        }
      std::vector<double> ret;
      if (!SCM_UNBNDP (cached) && doubles_of (cached, &ret))
        return ret;
    }

  bool const fixed = include_fixed_spacing
                     && dynamic_cast<System *> (me->get_parent (Y));
  SCM const dir = get_property (me, "stacking-dir");
  // A stacking direction of 0 has no side to stack on: down.
  Direction stacking = is_scm<Direction> (dir) ? from_scm<Direction> (dir) : DOWN;
  if (stacking == CENTER)
    stacking = DOWN;
  // sd is 1 or -1. dy below is a distance in the stacking direction, and sd * dy turns it into a
  // change of coordinate.
  double const sd = stacking;
  Axis const other = a == X ? Y : X;
  // Outlines are brought to one reference point on the other axis; otherwise distances would
  // compare places that do not lie opposite each other.
  Grob *other_common = common_refpoint_of_array (all_grobs, me, other);
  SCM const padding_scm = get_property (me, "padding");
  double const default_padding
    = scm_is_real (padding_scm) ? scm_to_double (padding_scm) : 0.0;
  SCM const padding_sym = vo_symbol2scm ("padding");
  SCM const min_sym = vo_symbol2scm ("minimum-distance");
  SCM const basic_sym = vo_symbol2scm ("basic-distance");
  SCM const skylines_sym = a == Y ? vo_symbol2scm ("vertical-skylines")
                                  : vo_symbol2scm ("horizontal-skylines");

  Skyline down_skyline (stacking);
  double where = 0;
  std::vector<double> translates;
  Grob *last_nonempty = nullptr;
  Grob *last_spaceable = nullptr;
  double last_spaceable_pos = 0;
  Skyline last_spaceable_skyline (stacking);
  int spaceable_count = 0;
  for (Grob *g : all_grobs)
    {
      double padding = default_padding;
      Skyline_pair skyline;
      if (!g)
        ;
      else if (pure)
        skyline = pure_outline (g, a, start, end);
      else if (Skyline_pair const *s
               = unsmob<Skyline_pair> (g->internal_get_property (skylines_sym)))
        {
          skyline = *s;
          skyline.shift (g->relative_coordinate (other_common, other));
        }
      // An element without outline is recorded at the current position and otherwise left out: it
      // moves nothing, and the next spec is read between its neighbours.
      if (skyline.is_empty ())
        {
          translates.push_back (where);
          continue;
        }

      double dy = 0;
      if (last_nonempty)
        {
          SCM spec = Page_layout_problem::get_spacing_spec (
            last_nonempty, g, pure, start, end);
          Page_layout_problem::read_spacing_spec (spec, &padding, padding_sym);
          // Outlines touching plus padding is the starting value; the specs below can only
          // increase it.
          dy = down_skyline.distance (skyline[-stacking]) + padding;
          double spec_distance = 0;
          if (Page_layout_problem::read_spacing_spec (spec, &spec_distance,
                                                      min_sym))
            dy = std::max (dy, spec_distance);
          // The estimate for the whole score keeps the usual distances.
          if (start == 0 && end == PURE_END_OF_SCORE
              && Page_layout_problem::read_spacing_spec (spec, &spec_distance,
                                                         basic_sym))
            dy = std::max (dy, spec_distance);
          if (fixed && last_spaceable && Page_layout_problem::is_spaceable (g))
            {
              SCM spec2 = Page_layout_problem::get_spacing_spec (
                last_spaceable, g, pure, start, end);
              double p2 = 0;
              Page_layout_problem::read_spacing_spec (spec2, &p2, padding_sym);
              // last_spaceable_skyline is seen from its own element while dy counts from the
              // latest one, so the way already covered is taken off. Stacking down from 0 with the
              // latest element at -3, back is (0 + 3) * -1 = -3: a needed 10 from the spaceable
              // element leaves 7.
              double const back = (last_spaceable_pos - where) * sd;
              dy = std::max (dy, last_spaceable_skyline.distance (
                                   skyline[-stacking])
                                   + back + p2);
              double m2 = 0;
              if (Page_layout_problem::read_spacing_spec (spec2, &m2, min_sym))
                dy = std::max (dy, back + m2);
              dy = std::max (dy, Page_layout_problem::get_fixed_spacing (
                                   last_spaceable, g, spaceable_count, pure,
                                   start, end));
            }
        }
      else
        {
          // The first outline: its far edge ends up PADDING past 0.
          dy = -sd * skyline[-stacking].max_height () + padding;
          for (double &t : translates)
            t = sd * dy;
        }

      // Outlines that pass each other can give a negative distance, but an element never goes back
      // behind the one before it.
      dy = std::max (0.0, dy);
      // The joint outline is first shifted so that it is seen from the new element's position,
      // then that element's own outline is merged. The other order would shift the new outline as
      // well.
      down_skyline.raise (-sd * dy);
      down_skyline.merge (skyline[stacking]);
      where += sd * dy;
      translates.push_back (where);

      if (Page_layout_problem::is_spaceable (g))
        {
          // Raised only after use, so get_fixed_spacing above receives the number of spaceable
          // elements before g.
          spaceable_count++;
          last_spaceable = g;
          last_spaceable_pos = where;
          // Copied after the merge, so it covers this element and everything stacked before it.
          last_spaceable_skyline = down_skyline;
        }
      last_nonempty = g;
    }

  if (pure)
    {
      SCM const list = list_of (translates);
      SCM const key = scm_cons (scm_from_size_t (start), scm_from_size_t (end));
      // The new entry goes in front, where scm_assoc finds it before an older, unreadable one for
      // the same range.
      me->internal_set_property (
        alist_sym, scm_cons (scm_cons (key, list),
                             get_property (me, "minimum-translations-alist")));
      if (sp)
        sp->cache_pure_property (alist_sym, start, end, list);
    }
  return translates;
}

std::vector<double>
Align_interface::get_minimum_translations (Grob *me,
                                           std::vector<Grob *> const &elements,
                                           Axis a)
{
  return internal_get_minimum_translations (me, elements, a, true, false, 0, 0);
}

// Drops only the checks against the last spaceable element; the minimum distance between
// neighbours still counts.
std::vector<double>
Align_interface::get_minimum_translations_without_min_dist (
  Grob *me, std::vector<Grob *> const &elements, Axis a)
{
  return internal_get_minimum_translations (me, elements, a, false, false, 0,
                                            0);
}

std::vector<double>
Align_interface::get_pure_minimum_translations (
  Grob *me, std::vector<Grob *> const &elements, Axis a, vsize start,
  vsize end)
{
  return internal_get_minimum_translations (me, elements, a, true, true, start,
                                            end);
}

namespace
{
// The translation of CHILD from the translations cached for a spanner ME:
// the reading below gives the same, without copying the elements and the
// list.  False when the cached value is no proper list of numbers.
bool
cached_child_translation (Grob *me, Grob *child, SCM cached, double *out)
{
  if (scm_ilength (cached) < 0)
    return false;
  // The whole list is checked before any of it is used, so a bad entry after the child's also
  // leads to a new computation, as it does with doubles_of.
  for (SCM s = cached; scm_is_pair (s); s = SCM_CDR (s))
    if (!scm_is_real (SCM_CAR (s)))
      return false;
  *out = 0;
  if (scm_is_null (cached))
    return true;
  Grob_vector const &elts = extract_grob_array (me, "elements");
  SCM s = cached;
  for (vsize i = 0; i < elts.size () && scm_is_pair (s); i++, s = SCM_CDR (s))
    if (elts[i] == child)
      {
        *out = scm_to_double (SCM_CAR (s));
        return true;
      }
  programming_error ("tried to get a translation for something that is no"
                     " child of mine");
  // True even after the error: the caller then returns 0 at once, while false would make it go the
  // longer way and report the same error again.
  return true;
}
} // namespace

double
Align_interface::get_pure_child_y_translation (Grob *me, Grob *child,
                                               vsize start, vsize end)
{
  if (Spanner *sp = dynamic_cast<Spanner *> (me))
    {
      SCM const cached = sp->get_cached_pure_property (
        vo_symbol2scm ("minimum-translations-alist"), start, end);
      double t = 0;
      if (!SCM_UNBNDP (cached)
          && cached_child_translation (me, child, cached, &t))
        return t;
    }
  // This way fills the cache, so a spanner's next question about the same range is answered above.
  std::vector<Grob *> const elts = extract_grob_array (me, "elements");
  std::vector<double> const translates
    = get_pure_minimum_translations (me, elts, Y, start, end);
  if (translates.empty ())
    return 0;
  for (vsize i = 0; i < elts.size () && i < translates.size (); i++)
    if (elts[i] == child)
      return translates[i];
  programming_error ("tried to get a translation for something that is no"
                     " child of mine");
  return 0;
}

void
Align_interface::align_elements_to_minimum_distances (Grob *me, Axis a)
{
  std::vector<Grob *> const elts = extract_grob_array (me, "elements");
  std::vector<double> const translates = get_minimum_translations (me, elts, a);
  for (vsize j = 0; j < elts.size () && j < translates.size (); j++)
    if (elts[j])
      elts[j]->translate_axis (translates[j], a);
}

VO_MAKE_SCHEME_CALLBACK (Align_interface, align_to_minimum_distances, 1);
SCM
Align_interface::align_to_minimum_distances (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, __func__);
  // Set before aligning, so that a reading of the property during the alignment finds it done and
  // does not come back here.
  set_property (me, "positioning-done", SCM_BOOL_T);
  align_elements_to_minimum_distances (me, axis (me));
  return SCM_BOOL_T;
}

ADD_INTERFACE (Align_interface,
               "Order grobs from top to bottom, left to right, right to left"
               " or bottom to top.  For vertical alignments of staves, the"
               " @code{line-break-system-details} of the left"
               " @ref{NonMusicalPaperColumn} may be set to tune vertical"
               " spacing.",
               "align-dir axes elements minimum-translations-alist padding "
               "positioning-done stacking-dir ");
