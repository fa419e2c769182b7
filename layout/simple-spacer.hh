#ifndef SIMPLE_SPACER_HH
#define SIMPLE_SPACER_HH

#include "spring.hh"

#include <vector>

// One line: a chain of springs, object k to object k + 1, with rods
// folded into the springs they span, brought to a length by one force.
class Simple_spacer
{
  std::vector<Spring> springs_;
  double line_len_ = 0.0;
  // Before solving: the largest blocking force seen, never below 0.
  double force_ = 0.0;
  bool ragged_ = true;
  bool fits_ = true;

  // Running sums of the springs' distances and inverse strengths from
  // the first spring, valid up to index sums_valid_, and the least
  // blocking force of each block of springs: they answer whether a long
  // rod can bind without walking its range.
  std::vector<double> sum_distance_ {0.0};
  std::vector<double> sum_stretch_ {0.0};
  std::vector<double> sum_compress_ {0.0};
  std::size_t sums_valid_ = 0;
  std::vector<double> block_min_;
  std::vector<bool> block_dirty_;

  double expand_line ();
  double compress_line ();
  void update_sums (std::size_t upto);
  void springs_changed (int l, int r, bool distances);
  double min_blocking_force (int l, int r);
  bool rod_binds (int l, int r, double dist);

public:
  Simple_spacer ();

  void add_spring (Spring const &spring);
  // Objects L and R (L < R <= number of springs) at least DIST apart.
  void add_rod (int l, int r, double dist);
  void solve (double line_len, bool ragged);

  double force () const { return force_; }
  bool fits () const { return fits_; }
  void set_force (double f) { force_ = f; }
  std::size_t spring_count () const { return springs_.size (); }

  double configuration_length (double f) const;
  std::vector<double> spring_positions () const;
  double force_penalty (bool ragged) const;

  double range_len (int l, int r, double f) const;
  double range_ideal_len (int l, int r) const;
  double range_stiffness (int l, int r, bool stretch) const;
  double heuristic_rod_force (int l, int r, double dist) const;
};

#endif // SIMPLE_SPACER_HH
