#ifndef TIE_DETAILS_HH
#define TIE_DETAILS_HH

#include "direction.hh"

class Grob;

// The tuning values of tie layout, read from a tie's details.
struct Tie_details
{
  double height_limit_ = 1.0;
  double ratio_ = 0.333;
  double staff_space_ = 1.0;
  double note_head_gap_ = 0.2;
  double stem_gap_ = 0.3;
  double between_length_limit_ = 1.0;
  double wrong_direction_offset_penalty_ = 10;
  double same_dir_as_stem_penalty_ = 20;
  double min_length_penalty_factor_ = 1.0;
  double min_length_ = 1.0;
  double skyline_padding_ = 0.05;
  double tip_staff_line_clearance_ = 0.4;
  double center_staff_line_clearance_ = 0.4;
  double staff_line_collision_penalty_ = 5;
  double dot_collision_clearance_ = 0.25;
  double dot_collision_penalty_ = 0.25;
  double tie_column_monotonicity_penalty_ = 100;
  double tie_tie_collision_penalty_ = 30;
  double tie_tie_collision_distance_ = 0.25;
  double horizontal_distance_penalty_factor_ = 5;
  double vertical_distance_penalty_factor_ = 5;
  double intra_space_threshold_ = 1.0;
  double outer_tie_length_symmetry_penalty_factor_ = 3;
  double outer_tie_vertical_distance_symmetry_penalty_factor_ = 3;
  double outer_tie_vertical_gap_ = 0.15;
  Grob *reference_grob_ = nullptr;
  int single_tie_region_size_ = 3;
  int multi_tie_region_size_ = 1;
  Direction neutral_direction_ = DOWN;

  // REPORT: warn of a region size beyond the cap.
  void from_grob (Grob *tie, bool report = true);
};

// Region sizes beyond this count as it: each step is a candidate.
constexpr int max_tie_region_size = 32;

#endif // TIE_DETAILS_HH
