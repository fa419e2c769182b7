/*
 * Collects grobs into groups, measures the groups and places their outside-staff members. Extents
 * are united in a frame common to the elements and then moved into the group's own. The outline
 * code sorts elements by outside-staff-priority, merges those without one into the staff's outline
 * and moves the rest clear of it, so outlines must be read before Y extents. Heights needed before
 * line breaking are estimated instead: the relevant grobs, sorted by priority, fill two tables
 * with an entry per gap between break ranks, and a range of columns is answered by uniting
 * entries.
 */
#include "axis-group-interface.hh"

#include "align-interface.hh"
#include "directional-element-interface.hh"
#include "grob-array.hh"
#include "grob-interface.hh"
#include "hara-kiri-group-spanner.hh"
#include "international.hh"
#include "interval-set.hh"
#include "item.hh"
#include "lookup.hh"
#include "paper-column.hh"
#include "paper-score.hh"
#include "pointer-group-interface.hh"
#include "program-option.hh"
#include "skyline-pair.hh"
#include "spanner.hh"
#include "staff-grouper-interface.hh"
#include "stencil.hh"
#include "system.hh"
#include "warn.hh"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace
{
constexpr double infinity = std::numeric_limits<double>::infinity ();

// Just the exact value #t counts; another value, even one that Scheme takes as true, leaves the
// grob an ordinary one.
bool
is_cross_staff (Grob *g)
{
  return scm_is_eq (get_property (g, "cross-staff"), SCM_BOOL_T);
}

// Infinities and NaN are reals too and pass through, so a caller that can't bear them has to check
// for itself.
double
real_or (SCM x, double fallback)
{
  return scm_is_real (x) ? scm_to_double (x) : fallback;
}

bool
is_stem (Grob const *g)
{
  return g->internal_has_interface (vo_symbol2scm ("stem-interface"));
}

// A priority as a number for sorting: no real number (NaN too) sorts
// first.
double
priority_value (Grob *g)
{
  double const p = real_or (get_property (g, "outside-staff-priority"),
                            -infinity);
  // NaN compares false with everything, so as a sort key it would break the strict ordering that
  // std::stable_sort requires.
  return std::isnan (p) ? -infinity : p;
}

// The caller must look at OK: the interval returned for malformed input says nothing by itself
// about the failure.
Interval
scm_to_interval (SCM x, bool *ok)
{
  *ok = scm_is_pair (x) && scm_is_real (scm_car (x))
        && scm_is_real (scm_cdr (x));
  if (!*ok)
    return Interval ();
  return Interval (scm_to_double (scm_car (x)), scm_to_double (scm_cdr (x)));
}

// Null when the grob has no root system or the system no paper score; the callers then work as if
// there were no break ranks.
std::vector<long> const *
break_ranks_of (Grob *me)
{
  System *root = get_root_system (me);
  Paper_score *ps = root ? root->paper_score () : nullptr;
  return ps ? &ps->get_break_ranks () : nullptr;
}
} // namespace

// Reads a column rank from Scheme. A value that is no integer from 0 to PURE_END_OF_SCORE yields
// the fallback, so callers choose what an unusable start or end of a range means.
vsize
pure_rank_arg (SCM x, vsize fallback)
{
  return scm_is_unsigned_integer (x, 0, PURE_END_OF_SCORE)
           ? scm_to_size_t (x)
           : fallback;
}

double
Axis_group_interface::get_default_outside_staff_padding ()
{
  return default_outside_staff_padding_;
}

// Membership.

void
Axis_group_interface::add_element (Grob *me, Grob *e)
{
  SCM axes = get_property (me, "axes");
  // Reported but not fatal: the loop then does nothing, and the element still joins the elements
  // list without getting a parent from here.
  if (!scm_is_pair (axes))
    programming_error ("axes should be nonempty");
  for (SCM s = axes; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM ax = scm_car (s);
      if (!is_scm<Axis> (ax))
        continue;
      Axis a = from_scm<Axis> (ax);
      // A parent set earlier stays, so an element can belong to this group and yet hang from
      // another grob. That is why the measuring code looks for a common reference point instead of
      // taking the group as the parent.
      if (!e->get_parent (a))
        e->set_parent (me, a);
      // Unlike the parent, this link is overwritten each time, so it names the group that added
      // the element last along this axis.
      e->internal_set_object (a == X ? vo_symbol2scm ("axis-group-parent-X")
                                     : vo_symbol2scm ("axis-group-parent-Y"),
                              me->self_cell ());
    }
  Pointer_group_interface::add_grob (me, vo_symbol2scm ("elements"), e);
}

bool
Axis_group_interface::has_axis (Grob *me, Axis a)
{
  SCM axes = get_property (me, "axes");
  // Comparing by identity works here because Guile holds small integers as immediate values.
  return scm_is_pair (axes) && scm_is_true (scm_c_memq (scm_from_int (a), axes));
}

void
Axis_group_interface::get_children (Grob *me, std::vector<Grob *> *found)
{
  // An explicit stack: score code can nest groups deeply or even into
  // themselves; each grob is taken once.
  std::unordered_set<Grob *> seen;
  // ME itself comes first in the result, and FOUND is appended to, not cleared.
  std::vector<Grob *> todo {me};
  while (!todo.empty ())
    {
      Grob *g = todo.back ();
      todo.pop_back ();
      // Marked when taken off the stack, not when pushed, so a grob may wait there twice but is
      // reported once, at the first place the walk reaches it.
      if (!g || !seen.insert (g).second)
        continue;
      found->push_back (g);
      if (!has_interface<Axis_group_interface> (g))
        continue;
      Grob_vector const &elts = extract_grob_array (g, "elements");
      // Pushed from last to first because the stack hands them back in reverse: elements a, b, c
      // are visited as a, b, c, with the children of a before b.
      for (vsize i = elts.size (); i--;)
        todo.push_back (elts[i]);
    }
}

// Extents.

Interval
Axis_group_interface::relative_maybe_bound_group_extent (
  std::vector<Grob *> const &elts, Grob *common, Axis a, bool bound)
{
  Interval r;
  for (Grob *e : elts)
    {
      // Cross-staff grobs are left out, as their extent depends on the distance between staves,
      // which the group's own size helps to decide.
      if (!e || is_cross_staff (e))
        continue;
      // With BOUND set, a nested group is measured by its own bound elements, so the choice
      // carries on down through the nesting.
      Interval ext = (bound && has_interface<Axis_group_interface> (e))
                       ? generic_bound_extent (e, common, a)
                       : e->extent (common, a);
      if (!ext.is_empty ())
        r.unite (ext);
    }
  return r;
}

Interval
Axis_group_interface::relative_group_extent (std::vector<Grob *> const &elts,
                                             Grob *common, Axis a)
{
  return relative_maybe_bound_group_extent (elts, common, a, false);
}

// The Y case asks the elements for their skylines first, with cross-staff stems excepted, and
// drops the results: what counts is the placement done on the way.
SCM
Axis_group_interface::generic_group_extent (Grob *me, Axis a)
{
  std::vector<Grob *> const elts = extract_grob_array (me, "elements");
  // The outlines place the outside-staff grobs before anything is
  // measured.
  if (a == Y)
    for (Grob *e : elts)
      if (e && !(is_stem (e) && is_cross_staff (e)))
        get_property (e, "vertical-skylines");
  Grob *common = common_refpoint_of_array (elts, me, a);
  Interval r = relative_group_extent (elts, common, a);
  // From the common frame into the group's own: elements spanning 12 to 15 in a group that sits at
  // 10 give 2 to 5.
  r.translate (-me->relative_coordinate (common, a));
  return interval_to_scm (r);
}

// Measures the elements that have one of the interfaces listed in bound-alignment-interfaces. The
// result is in the frame of COMMON, not in that of the group, unlike generic_group_extent.
Interval
Axis_group_interface::generic_bound_extent (Grob *me, Grob *common, Axis a)
{
  if (a == Y)
    get_property (me, "vertical-skylines");
  SCM ifaces = get_property (me, "bound-alignment-interfaces");
  std::vector<Grob *> selected;
  for (Grob *e : extract_grob_array (me, "elements"))
    {
      if (!e)
        continue;
      for (SCM s = ifaces; scm_is_pair (s); s = scm_cdr (s))
        if (scm_is_symbol (scm_car (s))
            && e->internal_has_interface (scm_car (s)))
          {
            selected.push_back (e);
            // One match is enough; going on would select an element with two of the listed
            // interfaces twice.
            break;
          }
    }
  // With no list, or no element that matches it, the whole group's extent stands in.
  if (selected.empty ())
    return robust_relative_extent (me, common, a);
  if (!common)
    common = common_refpoint_of_array (selected, me, a);
  return relative_maybe_bound_group_extent (selected, common, a, true);
}

// Covers the elements that hang from STAFF along PARENT_A: their common reference point with it is
// STAFF itself. The axis of that test and the axis measured, EXT_A, may differ.
Interval
Axis_group_interface::staff_extent (Grob *me, Grob *refp, Axis ext_a,
                                    Grob *staff, Axis parent_a)
{
  std::vector<Grob *> elts;
  for (Grob *e : extract_grob_array (me, "elements"))
    if (e && e->common_refpoint (staff, parent_a) == staff)
      elts.push_back (e);
  return relative_group_extent (elts, refp, ext_a);
}

SCM
Axis_group_interface::calc_common (Grob *me, Axis a)
{
  Grob *common
    = common_refpoint_of_array (extract_grob_array (me, "elements"), me, a);
  if (!common)
    {
      me->programming_error ("No common parent found in calc_common axis.");
      // The empty list holds no grob, so a reader that unwraps this value must be ready for null.
      return SCM_EOL;
    }
  return common->self_cell ();
}

VO_MAKE_SCHEME_CALLBACK (Axis_group_interface, width, 1);
SCM
Axis_group_interface::width (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, __func__);
  return generic_group_extent (me, X);
}

VO_MAKE_SCHEME_CALLBACK (Axis_group_interface, height, 1);
SCM
Axis_group_interface::height (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, __func__);
  return generic_group_extent (me, Y);
}

VO_MAKE_SCHEME_CALLBACK (Axis_group_interface, calc_x_common, 1);
SCM
Axis_group_interface::calc_x_common (SCM smob)
{
  return calc_common (vo_smob_arg<Grob> (smob, 1, __func__), X);
}

VO_MAKE_SCHEME_CALLBACK (Axis_group_interface, calc_y_common, 1);
SCM
Axis_group_interface::calc_y_common (SCM smob)
{
  return calc_common (vo_smob_arg<Grob> (smob, 1, __func__), Y);
}

VO_MAKE_SCHEME_CALLBACK (Axis_group_interface, print, 1);
SCM
Axis_group_interface::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, __func__);
  // Nothing is drawn unless skyline debugging is on. The upper outline comes out magenta, the
  // lower one cyan.
  if (!debug_skylines)
    return SCM_BOOL_F;
  Stencil ret;
  if (Skyline_pair const *s
      = unsmob<Skyline_pair> (get_property (me, "vertical-skylines")))
    {
      ret.add_stencil (
        Lookup::points_to_line_stencil (0.1, (*s)[UP].to_points (X))
          .in_color (1, 0, 1));
      ret.add_stencil (
        Lookup::points_to_line_stencil (0.1, (*s)[DOWN].to_points (X))
          .in_color (0, 1, 1));
    }
  return ret.smobbed_copy ();
}

// Outlines and outside-staff placement.

Grob *
Axis_group_interface::outside_staff_ancestor (Grob *me)
{
  // Starts at the parent, so the grob's own priority plays no part. The nearest ancestor with a
  // numeric priority wins.
  for (Grob *p = me->get_parent (Y); p; p = p->get_parent (Y))
    if (scm_is_number (get_property (p, "outside-staff-priority")))
      return p;
  return nullptr;
}

namespace
{
// Lower priorities go first, since they are placed nearer to the staff; equal ones are ordered by
// their left ends, compared in a common X frame.
bool
staff_priority_less (Grob *a, Grob *b)
{
  double const pa = priority_value (a);
  double const pb = priority_value (b);
  if (pa < pb)
    return true;
  if (pa > pb)
    return false;
  // Here both are the same infinity, as for two elements without a priority. Calling them equal
  // lets the stable sort keep their order and spares measuring their extents.
  if (std::isinf (pa))
    return false;
  Grob *common = a->common_refpoint (b, X);
  return a->extent (common, X)[LEFT] < b->extent (common, X)[LEFT];
}

// A value that isn't one of the four known names gives a warning and the left-to-right polite
// order. The text in the warning is empty when the value is no symbol.
SCM
valid_outside_staff_placement_directive (Grob *me)
{
  SCM directive = get_property (me, "outside-staff-placement-directive");
  for (SCM name : {vo_symbol2scm ("left-to-right-greedy"),
                   vo_symbol2scm ("left-to-right-polite"),
                   vo_symbol2scm ("right-to-left-greedy"),
                   vo_symbol2scm ("right-to-left-polite")})
    if (scm_is_eq (directive, name))
      return directive;
  std::string const text
    = scm_is_symbol (directive) ? vo_symbol2string (directive) : "";
  me->warning (_f ("\"%s\" is not a valid outside-staff-placement-directive",
                   text.c_str ()));
  return vo_symbol2scm ("left-to-right-polite");
}

} // namespace

// When set, outlines are measured against every placed one by the full walk and merged one at a
// time, without the index by left end. When clear, the shorter ways are used.
bool outside_staff_measure_all = false;

namespace
{
// What a side has placed so far: outlines with their paddings.  The
// first (the staff's own outline) is measured always; the others are
// kept ordered by the left end of their horizontal stretch, so that an
// outline is measured only against those that its padded stretch can
// reach (the rest forbid nothing).
struct Placed
{
  // This and the two padding vectors run in parallel: entry j of each belongs to the same outline,
  // and entry 0 is the staff's own.
  std::vector<Skyline_pair> skylines;
  std::vector<double> paddings;
  std::vector<double> horizontal_paddings;
  // From left end to index in the vectors above. Entry 0 and outlines without a stretch are not in
  // it.
  std::multimap<double, vsize> by_left;
  // The widest stretch filed in the index. The search needs it to know how far left an outline may
  // begin and still reach a given point.
  double widest = 0.0;
  double max_padding = 0.0;
  double max_horizontal_padding = 0.0;
  // One infinite or NaN padding would make the reach computed from the maxima useless, so it turns
  // the index off for this side.
  bool all_finite = true;

  void add (Skyline_pair const &s, double padding, double horizontal_padding)
  {
    vsize const j = skylines.size ();
    skylines.push_back (s);
    paddings.push_back (padding);
    horizontal_paddings.push_back (horizontal_padding);
    all_finite = all_finite && std::isfinite (padding)
                 && std::isfinite (horizontal_padding);
    max_padding = std::max (max_padding, padding);
    max_horizontal_padding
      = std::max (max_horizontal_padding, horizontal_padding);
    // The staff's outline is measured in any case, so it is neither filed nor allowed to inflate
    // the widest stretch, which would defeat the search.
    if (j == 0)
      return;
    double const l = s.left ();
    double const r = s.right ();
    if (l <= r)
      {
        by_left.emplace (l, j);
        widest = std::max (widest, r - l);
      }
  }
};

using Riders = std::unordered_map<Grob *, std::vector<Grob *>>;

void
add_forbidden (std::vector<Interval> *forbidden, Skyline_pair const &v,
               Placed const &placed, vsize j, double padding,
               double horizontal_padding)
{
  double const hp
    = std::max (horizontal_padding, placed.horizontal_paddings[j]);
  double const pad = std::max (padding, placed.paddings[j]);
  double up, down;
  if (outside_staff_measure_all)
    {
      // The whole walk of both outlines.
      double touch;
      up = v[DOWN].internal_distance (placed.skylines[j][UP], hp, &touch);
      down = v[UP].internal_distance (placed.skylines[j][DOWN], hp, &touch);
    }
  else
    {
      up = v[DOWN].distance (placed.skylines[j][UP], hp);
      down = v[UP].distance (placed.skylines[j][DOWN], hp);
    }
  forbidden->push_back (Interval (-(down + pad), up + pad));
}

// Moves ELT and its outline along Y by the smallest amount, looking in
// DIR, that clears everything placed on its side.
void
avoid_outside_staff_collisions (Grob *elt, Skyline_pair *v_skyline,
                                double padding, double horizontal_padding,
                                Placed const &placed, Direction dir)
{
  std::vector<Interval> forbidden;
  // Both outlines may be padded sideways, each by at most the largest padding in play, hence twice
  // that maximum: 0.2 here and 0.5 among the placed ones give a reach of 1.
  double const reach
    = 2 * std::max ({horizontal_padding, placed.max_horizontal_padding, 0.0});
  double const l = v_skyline->left ();
  double const r = v_skyline->right ();
  // The index works by comparing and adding ends and paddings, so it is used only when these are
  // finite and the outline has a stretch. Otherwise everything placed is measured.
  bool const indexed = !outside_staff_measure_all && placed.all_finite
                       && std::isfinite (padding)
                       && std::isfinite (horizontal_padding)
                       && std::isfinite (reach) && l <= r;
  if (!indexed)
    for (vsize j = 0; j < placed.skylines.size (); j++)
      add_forbidden (&forbidden, *v_skyline, placed, j, padding,
                     horizontal_padding);
  else
    {
      // The staff's outline, then whatever may reach the stretch, in the
      // order they were placed.
      add_forbidden (&forbidden, *v_skyline, placed, 0, padding,
                     horizontal_padding);
      std::vector<vsize> near;
      // An outline that begins left of this point ends short of the reach, as none is wider than
      // the widest. With l at 20, a reach of 1 and a widest of 6, the search starts at 13: an
      // outline beginning at 12 ends at 18 or before, short of 19.
      for (auto it = placed.by_left.lower_bound (l - reach - placed.widest);
           it != placed.by_left.end () && it->first <= r + reach; ++it)
        if (placed.skylines[it->second].right () >= l - reach)
          near.push_back (it->second);
      std::sort (near.begin (), near.end ());
      for (vsize j : near)
        add_forbidden (&forbidden, *v_skyline, placed, j, padding,
                       horizontal_padding);
    }
  // The gaps between the united forbidden ranges are the free moves. If 0 is free the grob stays
  // where it is; with -2.5 to 3.5 forbidden and DIR up, it moves by 3.5.
  Interval_set const allowed
    = Interval_set::interval_union (forbidden).complement ();
  double move = allowed.nearest_point (0, dir);
  // Nowhere to go: the grob stays.
  if (!std::isfinite (move))
    move = 0;
  // Outline and grob move by the same amount, since the caller files this outline as the place the
  // grob now occupies.
  v_skyline->raise (move);
  elt->translate_axis (move, Y);
}

// An outline of G in the frame of X_COMMON and Y_COMMON, empty for none.
bool
placed_outline (Grob *g, Grob *x_common, Grob *y_common, Skyline_pair *out)
{
  Skyline_pair const *s
    = unsmob<Skyline_pair> (get_property (g, "vertical-skylines"));
  if (!s || s->is_empty ())
    return false;
  *out = *s;
  // The grob keeps its outline in its own frame. The copy is moved to where the grob stands, so
  // outlines of different grobs can be compared, and OUT is left untouched when there is none.
  out->shift (g->relative_coordinate (x_common, X));
  out->raise (g->relative_coordinate (y_common, Y));
  return true;
}

// Places one run of equal priority in one or more passes. ELTS must be ordered from left to right;
// it is taken by value because each pass replaces it with what was skipped.
void
add_grobs_of_one_priority (Grob *me, Drul_array<Placed> *placed,
                           std::vector<Grob *> elts, Grob *x_common,
                           Grob *y_common, Riders const &riders)
{
  SCM const directive = valid_outside_staff_placement_directive (me);
  bool const l2r
    = scm_is_eq (directive, vo_symbol2scm ("left-to-right-greedy"))
      || scm_is_eq (directive, vo_symbol2scm ("left-to-right-polite"));
  // Polite means that a grob overlapping one already taken in this pass waits for the next, so
  // those that fit side by side get the places nearest to the staff. Greedy places each as it
  // comes.
  bool const polite
    = scm_is_eq (directive, vo_symbol2scm ("left-to-right-polite"))
      || scm_is_eq (directive, vo_symbol2scm ("right-to-left-polite"));

  // The loop ends because the first grob of a pass on either side has nothing to yield to and is
  // never skipped, so the list shrinks each time.
  while (!elts.empty ())
    {
      // What this pass has reserved on each side: up to a right end
      // going left to right, from a left end going right to left.
      Drul_array<double> reserved (0, 0);
      Drul_array<bool> any (false, false);
      std::vector<Grob *> skipped;
      for (vsize k = 0; k < elts.size (); k++)
        {
          Grob *elt = elts[l2r ? k : elts.size () - 1 - k];
          double const padding
            = real_or (get_property (elt, "outside-staff-padding"),
                       Axis_group_interface::get_default_outside_staff_padding ());
          double const horizontal_padding = real_or (
            get_property (elt, "outside-staff-horizontal-padding"), 0.0);
          Interval x = elt->extent (x_common, X);
          x.widen (horizontal_padding);
          Direction dir = get_grob_direction (elt);
          if (dir == CENTER)
            {
              warning (_ ("an outside-staff object should have a direction,"
                          " defaulting to up"));
              dir = UP;
            }
          // Going left to right with stretches 0 to 4, 3 to 7 and 6 to 9 on one side, the first
          // reserves up to 4, the second is skipped as 3 is not beyond that, and the third is
          // taken. The second follows in the next pass. Touching counts as overlap.
          if (polite && any[dir]
              && (l2r ? reserved[dir] >= x[LEFT] : reserved[dir] <= x[RIGHT]))
            {
              skipped.push_back (elt);
              continue;
            }
          reserved[dir] = l2r ? x[RIGHT] : x[LEFT];
          any[dir] = true;

          Skyline_pair v_skyline;
          if (!placed_outline (elt, x_common, y_common, &v_skyline))
            continue;
          // Grobs hanging from this one move along with it, so their outlines join its own before
          // the collision test; otherwise they could land on something already placed.
          auto r = riders.find (elt);
          if (r != riders.end ())
            for (Grob *rider : r->second)
              {
                Skyline_pair rs;
                if (placed_outline (rider, x_common, y_common, &rs))
                  v_skyline.merge (rs);
              }
          Placed &side = (*placed)[dir];
          avoid_outside_staff_collisions (elt, &v_skyline, padding,
                                          horizontal_padding, side, dir);
          // Marks the grob as placed: with no numeric priority left, a later run over these
          // elements merges it into the staff's outline where it stands instead of moving it
          // again.
          set_property (elt, "outside-staff-priority", SCM_BOOL_F);
          // Filed after the move, so the grobs that follow keep clear of its final place.
          side.add (v_skyline, padding, horizontal_padding);
        }
      // Going right to left collects the skipped grobs in that order. Turning them round restores
      // the left-to-right order that the next pass expects.
      if (!l2r)
        std::reverse (skipped.begin (), skipped.end ());
      elts.swap (skipped);
    }
}
} // namespace

Skyline_pair
Axis_group_interface::skyline_spacing (Grob *me)
{
  // A list in vertical-skyline-elements takes the place of the group's elements altogether; the
  // two are not combined.
  Grob_array const *ga
    = unsmob<Grob_array> (get_object (me, "vertical-skyline-elements"));
  std::vector<Grob *> elements;
  for (Grob *g : ga ? ga->array () : extract_grob_array (me, "elements"))
    if (g)
      elements.push_back (g);

  // Of two nested grobs with priorities just the outer is placed by its own; the inner one loses
  // its priority here and then rides along. This must come before the sort, which reads the
  // priorities.
  for (Grob *e : elements)
    if (scm_is_number (get_property (e, "outside-staff-priority"))
        && outside_staff_ancestor (e))
      {
        e->warning ("Cannot set outside-staff-priority for element and"
                    " elements' Y parent.");
        set_property (e, "outside-staff-priority", SCM_BOOL_F);
      }
  // The result is dropped. The call makes the extents be worked out before the sort, whose
  // comparisons ask for them.
  for (Grob *e : elements)
    if (scm_is_number (get_property (e, "outside-staff-priority")))
      e->extent (e, X);
  // Brings the elements without a priority to the front, where the loop below gathers the staff's
  // outline, and puts equal priorities next to each other, as the runs further down need.
  std::stable_sort (elements.begin (), elements.end (), staff_priority_less);

  Grob *x_common = common_refpoint_of_array (elements, me, X);
  Grob *y_common = common_refpoint_of_array (elements, me, Y);
  if (y_common != me)
    me->programming_error ("Some of my vertical-skyline-elements are outside"
                           " my VerticalAxisGroup.");
  // From here on Y coordinates are relative to the group itself, whatever the elements have in
  // common, so the finished outline needs no vertical shift.
  y_common = me;
  if (!x_common)
    x_common = me;

  Riders riders;
  std::vector<Skyline_pair> inside;
  vsize i = 0;
  for (; i < elements.size ()
         && !scm_is_number (get_property (elements[i],
                                          "outside-staff-priority"));
       i++)
    {
      Grob *e = elements[i];
      // An element on an outside-staff grob must not count towards the staff's outline, as its
      // place is not settled yet. It is kept with that grob to be merged when the grob is placed.
      if (Grob *ancestor = outside_staff_ancestor (e))
        riders[ancestor].push_back (e);
      else if (!is_cross_staff (e))
        {
          Skyline_pair s;
          if (placed_outline (e, x_common, y_common, &s))
            inside.push_back (s);
        }
    }

  Skyline_pair skylines (inside);
  Drul_array<Placed> placed;
  // Both sides start from the same staff outline with no padding. It has to go in first even when
  // empty, because the collision test reads entry 0 without asking.
  for (Direction d : {DOWN, UP})
    placed[d].add (skylines, 0, 0);

  while (i < elements.size ())
    {
      // Cross-staff grobs are not placed here. Skipping them before a run starts means that a
      // run's first member is never one.
      if (is_cross_staff (elements[i]))
        {
          i++;
          continue;
        }
      SCM const priority = get_property (elements[i], "outside-staff-priority");
      std::vector<Grob *> run {elements[i++]};
      // Extends the run while the priority is equal?, which tells an exact 100 from an inexact
      // 100.0. Cross-staff members are passed over without ending it.
      for (; i < elements.size ()
             && scm_is_true (scm_equal_p (
               get_property (elements[i], "outside-staff-priority"), priority));
           i++)
        if (!is_cross_staff (elements[i]))
          run.push_back (elements[i]);
      add_grobs_of_one_priority (me, &placed, run, x_common, y_common, riders);
    }

  for (Direction d : {DOWN, UP})
    {
      std::vector<Skyline_pair> const &done = placed[d].skylines;
      if (outside_staff_measure_all)
        for (Skyline_pair const &s : done)
          skylines.merge (s);
      else if (done.size () > 1)
        // The first is the staff's own outline.  The small ones merge in
        // balanced rounds before they meet the long one.
        skylines.merge (Skyline_pair (
          std::vector<Skyline_pair> (done.begin () + 1, done.end ())));
    }
  // The outlines were built in the frame of the X reference point; readers expect them in the
  // group's own.
  skylines.shift (-me->relative_coordinate (x_common, X));
  return skylines;
}

VO_MAKE_SCHEME_CALLBACK (Axis_group_interface, calc_skylines, 1);
SCM
Axis_group_interface::calc_skylines (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, __func__);
  return skyline_spacing (me).smobbed_copy ();
}

VO_MAKE_SCHEME_CALLBACK (Axis_group_interface, combine_skylines, 1);
SCM
Axis_group_interface::combine_skylines (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, __func__);
  std::vector<Grob *> const elts = extract_grob_array (me, "elements");
  Grob *y_common = common_refpoint_of_array (elts, me, Y);
  Grob *x_common = common_refpoint_of_array (elts, me, X);
  if (y_common != me)
    me->programming_error ("combining skylines that don't belong to me");
  // In my own frame, as its readers place it: a group whose elements
  // hang from other columns (a spanner's) is not at their common point.
  double const my_x = me->relative_coordinate (x_common, X);
  Skyline_pair ret;
  for (Grob *e : elts)
    if (e)
      if (Skyline_pair const *s
          = unsmob<Skyline_pair> (get_property (e, "vertical-skylines")))
        {
          // A copy is moved, so the outline stored with the element stays in the element's frame.
          Skyline_pair other = *s;
          other.raise (e->relative_coordinate (y_common, Y));
          other.shift (e->relative_coordinate (x_common, X) - my_x);
          ret.merge (other);
        }
  return ret.smobbed_copy ();
}

// Staff-to-staff spacing.

SCM
Axis_group_interface::calc_maybe_pure_staff_staff_spacing (Grob *me,
                                                           bool pure,
                                                           vsize start,
                                                           vsize end)
{
  // Without a staff-grouper the group's own default applies. With one, the spacing comes from the
  // grouper: one property for a staff within the group, another for the rest.
  Grob *grouper = unsmob<Grob> (get_object (me, "staff-grouper"));
  if (!grouper)
    return get_maybe_pure_property (me, "default-staff-staff-spacing", pure,
                                    start, end);
  bool const within = Staff_grouper_interface::maybe_pure_within_group (
    grouper, me, pure, start, end);
  return within ? get_maybe_pure_property (grouper, "staff-staff-spacing",
                                           pure, start, end)
                : get_maybe_pure_property (grouper, "staffgroup-staff-spacing",
                                           pure, start, end);
}

VO_MAKE_SCHEME_CALLBACK (Axis_group_interface, calc_staff_staff_spacing, 1);
SCM
Axis_group_interface::calc_staff_staff_spacing (SCM smob)
{
  return calc_maybe_pure_staff_staff_spacing (
    vo_smob_arg<Grob> (smob, 1, __func__), false, 0, PURE_END_OF_SCORE);
}

VO_MAKE_SCHEME_CALLBACK (Axis_group_interface, calc_pure_staff_staff_spacing, 3);
SCM
Axis_group_interface::calc_pure_staff_staff_spacing (SCM smob, SCM start,
                                                     SCM end)
{
  // Unusable ranks widen the range to the whole score, from column 0 to its end.
  return calc_maybe_pure_staff_staff_spacing (
    vo_smob_arg<Grob> (smob, 1, __func__), true, pure_rank_arg (start, 0),
    pure_rank_arg (end, PURE_END_OF_SCORE));
}

// Pure heights.

namespace
{
// G itself, or the piece of it that begins (at START) or ends (at END) a
// line; G when that piece does not exist.
Grob *
pure_subst_prebroken_piece (Grob *g, vsize start, vsize end)
{
  Item *it = to_item (g);
  Paper_column *col = it ? it->get_column () : nullptr;
  // Just items in a column with a rank can be replaced; a spanner comes back as it is.
  if (!col || col->get_rank () < 0)
    return g;
  vsize const rank = vsize (col->get_rank ());
  Item *piece = nullptr;
  // With a line from 10 to 20, an item at rank 10 gives its right piece, the one that opens a
  // line, an item at 20 its left piece, and one at 15 itself.
  if (rank == start)
    piece = it->find_prebroken_piece (RIGHT);
  else if (rank == end)
    piece = it->find_prebroken_piece (LEFT);
  else
    return g;
  return piece ? piece : g;
}

// The grob whose priority counts for G: a dead item's live piece.
Grob *
live_for_priority (Grob *g)
{
  Item *it = to_item (g);
  if (!it || it->is_live ())
    return g;
  for (Direction d : {LEFT, RIGHT})
    if (Item *p = it->find_prebroken_piece (d))
      if (p->is_live ())
        return p;
  return g;
}

// DIMS moved clear of STAFF in DIR by PADDING, united with STAFF.
Interval
clear_of_staff (Interval const &staff, Interval dims, Direction dir,
                double padding)
{
  double const d = dir;
  // How far DIMS must move in DIR. With a staff from -2 to 2, dims 0 to 1 and padding 0.5, going
  // up gives 2.5, so dims become 2.5 to 3.5 and the result is -2 to 3.5. Dims already clear stay
  // put. DIR must be up or down, not CENTER.
  double const dist = d * (staff[dir] + d * padding - dims[-dir]);
  if (dist > 0)
    dims.translate (d * dist);
  Interval ret = staff;
  ret.unite (dims);
  return ret;
}

SCM
interval_vector (std::vector<Interval> const &v)
{
  SCM vec = scm_c_make_vector (v.size (), SCM_EOL);
  for (vsize i = 0; i < v.size (); i++)
    scm_c_vector_set_x (vec, i, interval_to_scm (v[i]));
  return vec;
}
} // namespace

SCM
Axis_group_interface::internal_calc_pure_relevant_grobs (
  Grob *me, std::string const &name)
{
  std::vector<Grob *> relevant;
  for (Grob *g : internal_extract_grob_array (me, scm_from_utf8_symbol (name.c_str ())))
    {
      if (!g)
        continue;
      Item *it = to_item (g);
      // Pieces made for line breaks are left out: the height code fetches the piece that a given
      // line needs from the original.
      if (!it || !it->original ())
        relevant.push_back (g);
    }
  // Each priority read once: a staff has thousands of elements.
  std::vector<std::pair<double, Grob *>> keyed;
  keyed.reserve (relevant.size ());
  for (Grob *g : relevant)
    keyed.emplace_back (priority_value (live_for_priority (g)), g);
  // Grobs without a priority come first, which adjacent_pure_heights relies on to know the staff's
  // height before it meets an outside-staff grob. The stable sort keeps the given order among
  // equals.
  std::stable_sort (keyed.begin (), keyed.end (),
                    [] (auto const &a, auto const &b) {
                      return a.first < b.first;
                    });
  for (vsize i = 0; i < keyed.size (); i++)
    relevant[i] = keyed[i].second;
  SCM ret = Grob_array::make_array ();
  unsmob<Grob_array> (ret)->array_reference () = relevant;
  return ret;
}

VO_MAKE_SCHEME_CALLBACK (Axis_group_interface, calc_pure_relevant_grobs, 1);
SCM
Axis_group_interface::calc_pure_relevant_grobs (SCM smob)
{
  return internal_calc_pure_relevant_grobs (
    vo_smob_arg<Grob> (smob, 1, __func__), "elements");
}

VO_MAKE_SCHEME_CALLBACK (Axis_group_interface, calc_pure_y_common, 1);
SCM
Axis_group_interface::calc_pure_y_common (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, __func__);
  Grob *common = common_refpoint_of_array (
    extract_grob_array (me, "pure-relevant-grobs"), me, Y);
  if (!common)
    {
      me->programming_error ("No common parent found in calc_pure_y_common.");
      return SCM_EOL;
    }
  // Heights measured against an alignment would mix in the distances between staves, so the group
  // falls back on itself.
  if (common != me && has_interface<Align_interface> (common))
    {
      me->programming_error ("My pure_y_common is a VerticalAlignment,"
                             " which might contain several staves.");
      common = me;
    }
  return common->self_cell ();
}

// Builds a pair of tables with one entry for each gap between neighbouring break ranks. The first
// holds the heights of what stands at the start of a line beginning there, the second the heights
// of what follows in that gap.
VO_MAKE_SCHEME_CALLBACK (Axis_group_interface, adjacent_pure_heights, 1);
SCM
Axis_group_interface::adjacent_pure_heights (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, __func__);
  Grob *common = unsmob<Grob> (get_object (me, "pure-Y-common"));
  std::vector<Grob *> const elts
    = extract_grob_array (me, "pure-relevant-grobs");
  std::vector<long> const no_ranks;
  std::vector<long> const *found = break_ranks_of (me);
  std::vector<long> const &ranks = found ? *found : no_ranks;
  vsize const n = ranks.size ();
  // Without ranks, n - 1 would wrap round, as vsize is unsigned.
  vsize const gaps = n ? n - 1 : 0;

  std::vector<Interval> begin_heights (gaps), rest_heights (gaps);
  std::vector<Interval> begin_staff, rest_staff;
  for (Grob *g : elts)
    {
      if (!g || is_cross_staff (g))
        continue;
      // A dead item with a column is kept because one of its pieces may still be visible in some
      // line; other dead grobs are dropped.
      if (!g->is_live ())
        {
          Item *it = to_item (g);
          if (!it || !it->get_column ())
            continue;
        }
      bool const outside
        = scm_is_number (get_property (g, "outside-staff-priority"));
      double const padding = real_or (get_property (g, "outside-staff-padding"),
                                      get_default_outside_staff_padding ());
      // At the first outside-staff grob the tables hold just the staff's own heights. This
      // snapshot is what each such grob is cleared against, so they do not stack on one another in
      // the estimate.
      if (outside && begin_staff.empty ())
        {
          begin_staff = begin_heights;
          rest_staff = rest_heights;
        }
      SCM const raw_dir = get_property_data (g, "direction");
      Direction dir = is_scm<Direction> (raw_dir) ? from_scm<Direction> (raw_dir)
                                                  : UP;
      if (dir == CENTER)
        dir = UP;

      Interval_t<int> const span = g->spanned_rank_interval ();
      // Finds the first rank not before the grob's left end, then steps back a gap, since the grob
      // may begin inside the one before. With ranks 0, 10, 20, 30 and a span of 12 to 25, the
      // search stops at 20 and the loop covers the gaps from 10 and from 20.
      vsize first
        = std::lower_bound (ranks.begin (), ranks.end (), long (span[LEFT]))
          - ranks.begin ();
      if (first > 0)
        first--;
      for (vsize j = first; j + 1 < n && ranks[j] <= span[RIGHT]; j++)
        {
          vsize const start = ranks[j];
          vsize const end = ranks[j + 1];
          // Looks one gap further, so that an item at the next break is taken as itself, as in a
          // line that runs on past it. In the last gap there is no further rank, and the item
          // there gives its line-ending piece.
          vsize const visibility_end = j + 2 < n ? ranks[j + 2] : end;
          Grob *p = pure_subst_prebroken_piece (g, start, visibility_end);
          if (!Item::break_visible (p))
            continue;
          Interval const dims = p->maybe_pure_extent (common, Y, true, start,
                                                      end);
          if (dims.is_empty ())
            continue;
          // An item exactly at rank 10 counts in the start table for the gap from 10, but in the
          // rest table for the gap before it, as 10 is not less than its own right end.
          if (long (start) >= span[LEFT])
            begin_heights[j].unite (
              outside ? clear_of_staff (begin_staff[j], dims, dir, padding)
                      : dims);
          if (long (start) < span[RIGHT])
            rest_heights[j].unite (
              outside ? clear_of_staff (rest_staff[j], dims, dir, padding)
                      : dims);
        }
    }
  return scm_cons (interval_vector (begin_heights),
                   interval_vector (rest_heights));
}

Interval
Axis_group_interface::combine_pure_heights (Grob *me, SCM measurements,
                                            vsize start, vsize end)
{
  Interval ret;
  std::vector<long> const *ranks = break_ranks_of (me);
  if (!ranks || !scm_is_vector (measurements))
    return ret;
  vsize const len = scm_c_vector_length (measurements);
  // With ranks 0, 10, 20, 30 and a range of 10 to 30, entries 1 and 2 are united: the gap that
  // begins at END is not included. The test against the table's length guards against one shorter
  // than the ranks.
  vsize k = std::lower_bound (ranks->begin (), ranks->end (), long (start))
            - ranks->begin ();
  for (; k + 1 < ranks->size () && k < len && vsize ((*ranks)[k]) < end; k++)
    {
      bool ok = false;
      Interval const iv
        = scm_to_interval (scm_c_vector_ref (measurements, k), &ok);
      if (ok)
        ret.unite (iv);
    }
  return ret;
}

Interval
Axis_group_interface::part_of_line_pure_height (Grob *me, bool begin,
                                                vsize start, vsize end)
{
  Spanner *sp = dynamic_cast<Spanner *> (me);
  if (!sp)
    return Interval (0, 0);
  SCM const key = begin ? vo_symbol2scm ("begin-of-line-pure-height")
                        : vo_symbol2scm ("rest-of-line-pure-height");
  // Kept per range and separately for the two parts, so asking again for the same line does not
  // walk the table again.
  SCM const cached = sp->get_cached_pure_property (key, start, end);
  if (!SCM_UNBNDP (cached))
    {
      bool ok = false;
      Interval const iv = scm_to_interval (cached, &ok);
      return ok ? iv : Interval (0, 0);
    }
  // Stays at zero height when the tables are missing or malformed, and that answer is cached as
  // well.
  Interval ret (0, 0);
  SCM const adjacent = get_property (me, "adjacent-pure-heights");
  if (scm_is_pair (adjacent))
    {
      SCM const v = begin ? scm_car (adjacent) : scm_cdr (adjacent);
      if (scm_is_vector (v))
        ret = combine_pure_heights (me, v, start, end);
    }
  sp->cache_pure_property (key, start, end, interval_to_scm (ret));
  return ret;
}

Interval
Axis_group_interface::begin_of_line_pure_height (Grob *me, vsize start)
{
  // A range one column wide picks the single gap that begins at START, since break ranks are whole
  // numbers. START should be a break rank; otherwise no entry matches.
  return part_of_line_pure_height (me, true, start, start + 1);
}

Interval
Axis_group_interface::rest_of_line_pure_height (Grob *me, vsize start,
                                                vsize end)
{
  return part_of_line_pure_height (me, false, start, end);
}

Interval
Axis_group_interface::sum_partial_pure_heights (Grob *me, vsize start,
                                                vsize end)
{
  Interval ret = begin_of_line_pure_height (me, start);
  // The parts are united, not added: -2 to 3 and -4 to 1 give -4 to 3.
  ret.unite (rest_of_line_pure_height (me, start, end));
  return ret;
}

Interval
Axis_group_interface::relative_pure_height (Grob *me, vsize start, vsize end)
{
  // Inside an alignment the tables hold everything: heights add up.
  if (has_interface<Align_interface> (me->get_parent (Y)))
    return sum_partial_pure_heights (me, start, end);

  Grob *common = unsmob<Grob> (get_object (me, "pure-Y-common"));
  std::vector<Grob *> const elts
    = extract_grob_array (me, "pure-relevant-grobs");
  Interval r;
  for (Grob *e : elts)
    {
      if (!e)
        continue;
      // Here the real end of the line is known, so items at both ends are replaced by the pieces
      // such a line would show.
      Grob *g = pure_subst_prebroken_piece (e, start, end);
      Interval_t<int> const span = g->spanned_rank_interval ();
      // Keeps grobs whose columns touch the range, both ends included.
      if (!(long (span[LEFT]) <= long (end) && long (span[RIGHT]) >= long (start)))
        continue;
      // Of the cross-staff grobs just stems are left out here, whereas the tables leave out all of
      // them.
      if (!Item::break_visible (g) || (is_stem (g) && is_cross_staff (g)))
        continue;
      Interval const dims = g->maybe_pure_extent (common, Y, true, start, end);
      if (!dims.is_empty ())
        r.unite (dims);
    }
  return r;
}

Interval
Axis_group_interface::pure_group_height (Grob *me, vsize start, vsize end)
{
  Grob *common = unsmob<Grob> (get_object (me, "pure-Y-common"));
  if (!common)
    {
      programming_error ("no pure Y common refpoint");
      return Interval ();
    }
  // The heights are relative to the common reference point. Taking off the group's own estimated
  // position brings them into its frame: 5 to 9 for a group at 6 gives -1 to 3.
  double const my_coord = me->pure_relative_y_coordinate (common, start, end);
  Interval r = relative_pure_height (me, start, end);
  r.translate (-my_coord);
  return r;
}

VO_MAKE_SCHEME_CALLBACK (Axis_group_interface, pure_height, 3);
SCM
Axis_group_interface::pure_height (SCM smob, SCM start_scm, SCM end_scm)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, __func__);
  vsize const start = pure_rank_arg (start_scm, 0);
  vsize const end = pure_rank_arg (end_scm, PURE_END_OF_SCORE);
  // For a system, an extent given by hand in the details of the line's first column overrides the
  // estimate and is handed back as it was written.
  if (System *system = dynamic_cast<System *> (me))
    if (Paper_column *col = system->column (start))
      {
        SCM details = get_property (col, "line-break-system-details");
        SCM entry = robust_assq (vo_symbol2scm ("system-Y-extent"), details);
        if (scm_is_pair (entry))
          return scm_cdr (entry);
      }
  return interval_to_scm (pure_group_height (me, start, end));
}

ADD_INTERFACE (Axis_group_interface,
               "An object that groups other layout objects.",
               "adjacent-pure-heights axes bound-alignment-interfaces "
               "default-staff-staff-spacing elements no-alignment "
               "nonstaff-nonstaff-spacing nonstaff-relatedstaff-spacing "
               "nonstaff-unrelatedstaff-spacing pure-relevant-grobs "
               "pure-relevant-items pure-relevant-spanners pure-Y-common "
               "staff-affinity staff-grouper staff-staff-spacing "
               "system-Y-offset X-common Y-common ");
