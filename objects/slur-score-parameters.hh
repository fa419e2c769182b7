#ifndef SLUR_SCORE_PARAMETERS_HH
#define SLUR_SCORE_PARAMETERS_HH

#include <libguile.h>

class Grob;

// The value under KEY in ALIST (first entry) when it is a real number,
// else 0.
double get_detail (SCM alist, SCM key);

// The tuning values of one slur's shape search, from its details.
struct Slur_score_parameters
{
  int region_size = 0;
  double head_encompass_penalty = 0;
  double stem_encompass_penalty = 0;
  double edge_attraction_factor = 0;
  double same_slope_penalty = 0;
  double steeper_slope_factor = 0;
  double non_horizontal_penalty = 0;
  double max_slope = 0;
  double max_slope_factor = 0;
  double extra_object_collision_penalty = 0;
  double accidental_collision = 0;
  double free_slur_distance = 0;
  double free_head_distance = 0;
  double extra_encompass_collision_distance = 0;
  double extra_encompass_free_distance = 0;
  double gap_to_staffline_inside = 0;
  double gap_to_staffline_outside = 0;
  double absolute_closeness_measure = 0;
  double edge_slope_exponent = 0;
  double close_to_edge_length = 0;
  double head_slur_distance_max_ratio = 0;
  double head_slur_distance_factor = 0;
  double encompass_object_range_overshoot = 0;
  double slur_tie_extrema_min_distance = 0;
  double slur_tie_extrema_min_distance_penalty = 0;

  void fill (Grob *slur);
};

// The largest region a search may cover, in staff spaces on each side.
constexpr int slur_max_region_size = 32;

#endif // SLUR_SCORE_PARAMETERS_HH
