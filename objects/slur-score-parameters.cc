/*
 * Reads the numbers that steer a slur's shape search from the `details` list of its grob.
 * Slur_score_state::fill calls this before it enumerates candidates, because region_size and
 * max_slope shape that enumeration.
 */
#include "slur-score-parameters.hh"

#include "grob.hh"
#include "international.hh"

#include <cmath>

double
get_detail (SCM alist, SCM key)
{
  // The pair test comes first, since a lookup without a match has no value part to read.
  SCM entry = robust_assq (key, alist);
  if (scm_is_pair (entry) && scm_is_real (scm_cdr (entry)))
    return scm_to_double (scm_cdr (entry));
  return 0.0;
}

void
Slur_score_parameters::fill (Grob *slur)
{
  SCM details = get_property (slur, "details");
  // A missing or non-numeric entry gives 0, so a forgotten penalty or factor charges nothing
  // instead of raising an error.
  auto d = [details] (char const *key) {
    return get_detail (details, scm_from_utf8_symbol (key));
  };

  // A huge region would ask for more candidates than memory holds.
  double region = d ("region-size");
  // The negated test catches NaN along with sizes beyond the limit. NaN becomes 0 without a
  // warning, while 50 becomes 32 and -50 becomes -32 with one.
  if (!(std::fabs (region) <= slur_max_region_size))
    {
      if (!std::isnan (region))
        slur->warning (_f ("slur region size reduced to %d",
                           slur_max_region_size));
      region = std::isnan (region) ? 0
               : region > 0        ? slur_max_region_size
                                   : -slur_max_region_size;
    }
  // The cast is in range after the clamp above. Fractions are cut toward zero: 4.9 gives 4.
  region_size = static_cast<int> (std::trunc (region));
  head_encompass_penalty = d ("head-encompass-penalty");
  stem_encompass_penalty = d ("stem-encompass-penalty");
  edge_attraction_factor = d ("edge-attraction-factor");
  same_slope_penalty = d ("same-slope-penalty");
  steeper_slope_factor = d ("steeper-slope-factor");
  non_horizontal_penalty = d ("non-horizontal-penalty");
  max_slope = d ("max-slope");
  max_slope_factor = d ("max-slope-factor");
  extra_object_collision_penalty = d ("extra-object-collision-penalty");
  accidental_collision = d ("accidental-collision");
  free_slur_distance = d ("free-slur-distance");
  free_head_distance = d ("free-head-distance");
  extra_encompass_collision_distance = d ("extra-encompass-collision-distance");
  extra_encompass_free_distance = d ("extra-encompass-free-distance");
  gap_to_staffline_inside = d ("gap-to-staffline-inside");
  gap_to_staffline_outside = d ("gap-to-staffline-outside");
  absolute_closeness_measure = d ("absolute-closeness-measure");
  edge_slope_exponent = d ("edge-slope-exponent");
  close_to_edge_length = d ("close-to-edge-length");
  head_slur_distance_max_ratio = d ("head-slur-distance-max-ratio");
  head_slur_distance_factor = d ("head-slur-distance-factor");
  encompass_object_range_overshoot = d ("encompass-object-range-overshoot");
  slur_tie_extrema_min_distance = d ("slur-tie-extrema-min-distance");
  slur_tie_extrema_min_distance_penalty
    = d ("slur-tie-extrema-min-distance-penalty");
}
