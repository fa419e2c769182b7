// The spacing specs between the lines of a system.

#include "page-layout-problem.hh"

#include "entry-internal.hh"
#include "international.hh"
#include "spanner.hh"
#include "spring.hh"
#include "system.hh"
#include "warn.hh"

#include <cfloat>
#include <limits>

namespace
{
// Chooses the spec that governs two neighbouring lines, loads specs into springs and looks up
// distances fixed at a line break. In get_spacing_spec two staves use the upper one's property,
// while a loose line next to a staff supplies its own, related or unrelated by its affinity. The
// flag affinities_warned is shared by all calls and holds the affinity warning to one per request.
// Pure calls hand start and end on to the lookups, and get_fixed_spacing also caches their result
// on a spanner below.
SCM
add_stretchability (SCM spec, double stretch)
{
  SCM const sym = vo_symbol2scm ("stretchability");
  if (scm_is_pair (robust_assq (sym, spec)))
    return spec;
  return scm_cons (scm_cons (sym, vo_from_double (stretch)), spec);
}

// A loose line's side: -1, 0 or 1; anything else counts as 0.
Direction
affinity (Grob *g)
{
  SCM a = get_property (g, "staff-affinity");
  return is_scm<Direction> (a) ? from_scm<Direction> (a) : CENTER;
}

// Rising affinities are said once a request.
bool affinities_warned = false;
// The flag outlives a request, so without this hook a warning in one request would silence those
// that follow.
Request_reset_adder const reset_adder ([] { affinities_warned = false; });
} // namespace

bool
Page_layout_problem::read_spacing_spec (SCM spec, double *dest, SCM sym)
{
  SCM entry = robust_assq (sym, spec);
  // A missing entry and one that is not a real number end alike: dest keeps its old content, which
  // may be uninitialized in the caller.
  if (!scm_is_pair (entry) || !scm_is_real (scm_cdr (entry)))
    return false;
  *dest = scm_to_double (scm_cdr (entry));
  return true;
}

void
Page_layout_problem::alter_spring_from_spacing_spec (SCM spec, Spring *spring)
{
  double space;
  if (read_spacing_spec (spec, &space, vo_symbol2scm ("basic-distance")))
    spring->set_distance (space);
  if (read_spacing_spec (spec, &space, vo_symbol2scm ("minimum-distance")))
    spring->set_min_distance (space);
  // This must precede the stretchability step, or the default could replace the value the spec
  // asks for.
  spring->set_default_strength ();
  if (read_spacing_spec (spec, &space, vo_symbol2scm ("stretchability")))
    spring->set_inverse_stretch_strength (space);
}

SCM
Page_layout_problem::get_spacing_spec (Grob *before, Grob *after, bool pure,
                                       vsize start, vsize end)
{
  if (!before || !after)
    return add_stretchability (SCM_EOL, 1e8);
  if (is_spaceable (before))
    {
      if (is_spaceable (after))
        return get_maybe_pure_property (before, "staff-staff-spacing", pure,
                                        start, end);
      // A loose line with DOWN affinity belongs to what comes below, so the staff above is
      // unrelated to it and the gap may stretch widely. UP and CENTER take the related spec.
      if (affinity (after) == DOWN)
        return add_stretchability (
          get_maybe_pure_property (after, "nonstaff-unrelatedstaff-spacing",
                                   pure, start, end),
          1e6);
      return get_maybe_pure_property (after, "nonstaff-relatedstaff-spacing",
                                      pure, start, end);
    }
  if (is_spaceable (after))
    {
      // The mirror case: an UP line already belongs to something above, so the staff below it is
      // the unrelated one.
      if (affinity (before) == UP)
        return add_stretchability (
          get_maybe_pure_property (before, "nonstaff-unrelatedstaff-spacing",
                                   pure, start, end),
          1e6);
      return get_maybe_pure_property (before, "nonstaff-relatedstaff-spacing",
                                      pure, start, end);
    }
  Direction const before_affinity = affinity (before);
  Direction const after_affinity = affinity (after);
  // CENTER above UP is 0 < 1 and warns; UP above CENTER does not. Pure calls neither warn nor use
  // up the one warning, and the spec is still chosen below.
  if (before_affinity < after_affinity && !pure && !affinities_warned)
    {
      before->warning (_ ("staff-affinities should only decrease"));
      affinities_warned = true;
    }
  // These two lines lean away from each other, so the wide gap falls between them.
  if (before_affinity == UP && after_affinity == DOWN)
    return add_stretchability (
      get_maybe_pure_property (before, "nonstaff-unrelatedstaff-spacing", pure,
                               start, end),
      1e6);
  return get_maybe_pure_property (before, "nonstaff-nonstaff-spacing", pure,
                                  start, end);
}

double
Page_layout_problem::get_fixed_spacing (Grob *before, Grob *after,
                                        int spaceable_index, bool pure,
                                        vsize start, vsize end)
{
  // Both kinds of pair can be cached on the same grob, so each has its own symbol; otherwise a
  // loose pair's -infinity could answer for two staves.
  SCM const cache_symbol = is_spaceable (before) && is_spaceable (after)
                             ? vo_symbol2scm ("spaceable-fixed-spacing")
                             : vo_symbol2scm ("loose-fixed-spacing");
  Spanner *after_sp = dynamic_cast<Spanner *> (after);
  if (pure && after_sp)
    {
      SCM cached = after_sp->get_cached_pure_property (cache_symbol, start, 0);
      if (scm_is_number (cached))
        return scm_is_real (cached) ? scm_to_double (cached) : 0.0;
    }
  System *system = pure ? Grob::get_system (before) : before->get_system ();
  Grob *left_bound
    = system ? system->get_maybe_pure_bound (LEFT, pure, start, end) : nullptr;
  // Stands for no fixed distance. It is cached like any other result, and since it counts as a
  // number, later pure calls return it without a new search.
  double ret = -std::numeric_limits<double>::infinity ();
  if (is_spaceable (before) && left_bound && is_spaceable (after))
    {
      SCM details = get_property (left_bound, "line-break-system-details");
      SCM distances = robust_assq_ref (vo_symbol2scm ("alignment-distances"),
                                       details, SCM_EOL);
      if (scm_is_pair (distances))
        {
          // The index is 1-based, so index 1 reads the first distance. Testing against -DBL_MAX
          // leaves ret alone for -infinity and NaN.
          SCM s = robust_list_ref (spaceable_index - 1, distances);
          if (scm_is_real (s) && scm_to_double (s) >= -DBL_MAX)
            ret = scm_to_double (s);
        }
    }
  if (pure && after_sp)
    after_sp->cache_pure_property (cache_symbol, start, 0,
                                   vo_from_double (ret));
  return ret;
}

void
Page_layout_problem::mark_as_spaceable (Grob *g)
{
  set_property (g, "staff-affinity", SCM_BOOL_F);
}
