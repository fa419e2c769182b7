#ifndef BEAM_QUANTING_HH
#define BEAM_QUANTING_HH

#include "beam.hh"
#include "drul-array.hh"
#include "interval.hh"
#include "stem.hh"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Grob;
class Spanner;

// The weights of the quanting scorers, from the beam's details.
struct Beam_quant_parameters
{
  double secondary_beam_demerit = 10.0;
  double stem_length_demerit_factor = 5.0;
  // Whole staff spaces searched on each side of the start, at most 32.
  double region_size = 2.0;
  double beam_eps = 0.001;
  double stem_length_limit_penalty = 5000.0;
  double damping_direction_penalty = 800.0;
  double musical_direction_factor = 400.0;
  double hint_direction_penalty = 20.0;
  double ideal_slope_factor = 10.0;
  double round_to_zero_slope = 0.02;
  double collision_penalty = 500.0;
  double collision_padding = 0.5;
  double horizontal_inter_quant_penalty = 500.0;
  double stem_collision_factor = 0.1;

  void fill (Grob *him);
};

// The value under KEY in ALIST when it is a real number, else DEF.
double get_detail (SCM alist, SCM key, double def);

// Something the beam should keep clear of: at x, the extent y; beam_y is
// the vertical extent of the beams present at x, from the beam line.
struct Beam_collision
{
  double x_ = 0.0;
  Interval y_;
  double base_penalty_ = 1.0;
  Interval beam_y_;
};

// One candidate pair of end positions and the demerits found so far.
struct Beam_configuration
{
  Drul_array<double> y;
  double demerits = 0.0;
  std::string score_card_;
  int next_scorer_todo = 0;
  // Cards are written only for runs that show them.
  bool keeps_card = false;

  void add (double demerit, char const *reason);
  bool done () const { return next_scorer_todo > 7; }
  static Beam_configuration new_config (Drul_array<double> start,
                                        Drul_array<double> offset);
};

// A before B when A has the greater demerits: a heap kept with it has the
// cheapest configuration on top.
struct Beam_configuration_less
{
  bool operator() (Beam_configuration const *a,
                   Beam_configuration const *b) const
  {
    return a->demerits > b->demerits;
  }
};

// The cheapest configuration on top, with fixed tie rules: a push passes
// parents with strictly greater demerits; a pop moves the last entry to
// the root and sinks it, into the right child unless the left one is
// strictly cheaper, while that child is strictly cheaper than it.
class Beam_configuration_heap
{
  std::vector<Beam_configuration *> entries_;

public:
  void reserve (std::size_t n) { entries_.reserve (n); }
  bool empty () const { return entries_.empty (); }
  std::size_t size () const { return entries_.size (); }
  Beam_configuration *top () const { return entries_.front (); }
  void push (Beam_configuration *c);
  Beam_configuration *pop ();
};

// Everything one quanting run knows about its beam.  Positions are in
// staff spaces from the beam's reference point, x in layout units from
// its left end.
class Beam_scoring_problem
{
public:
  // An empty problem for filling by hand: no beam, full quant ranges.
  Beam_scoring_problem ();
  Beam_scoring_problem (Grob *me, Drul_array<double> ys,
                        bool align_broken_intos);

  Drul_array<double> solve ();
  double y_at (double x, Beam_configuration const *c) const;

  void generate_quants (std::vector<Beam_configuration> *scores) const;
  Beam_configuration *force_score (Drul_array<double> target,
                                   std::vector<Beam_configuration> &configs)
    const;
  int one_scorer (Beam_configuration *config) const;

  void score_slope_ideal (Beam_configuration *config) const;
  void score_slope_musical (Beam_configuration *config) const;
  void score_slope_direction (Beam_configuration *config) const;
  void score_horizontal_inter_quants (Beam_configuration *config) const;
  void score_forbidden_quants (Beam_configuration *config) const;
  void score_stem_lengths (Beam_configuration *config) const;
  void score_collisions (Beam_configuration *config) const;

  void add_collision (double x, Interval y, double factor);

  // Scorer steps taken since start-up.
  static std::int64_t score_count ();

  Spanner *beam_ = nullptr;
  Drul_array<double> unquanted_y_;
  bool align_broken_intos_ = false;
  bool do_initial_slope_calculations_ = false;
  double staff_space_ = 1.0;
  double beam_thickness_ = 0.0;
  double line_thickness_ = 0.0;
  double musical_dy_ = 0.0;
  std::size_t normal_stem_count_ = 0;
  double x_span_ = 0.0;
  std::vector<Stem_info> stem_infos_;
  std::vector<double> chord_start_y_;
  std::vector<Interval> head_positions_;
  std::vector<Interval_t<int>> beam_multiplicity_;
  std::vector<bool> is_normal_;
  std::vector<double> stem_ypositions_;
  std::vector<double> stem_xpositions_;
  std::vector<double> y_offsets_;
  bool is_xstaff_ = false;
  bool is_knee_ = false;
  Beam_quant_parameters parameters_;
  double staff_radius_ = 0.0;
  Drul_array<int> edge_beam_counts_;
  Drul_array<Direction> edge_dirs_;
  Drul_array<Interval> quant_range_;
  int max_beam_count_ = 0;
  double length_fraction_ = 1.0;
  double beam_translation_ = 0.0;
  std::vector<Beam_collision> collisions_;
  std::vector<Beam_segment> segments_;

private:
  void init_instance_variables (Grob *me, Drul_array<double> ys,
                                bool align_broken_intos);
  void least_squares_positions ();
  void no_visible_stem_positions ();
  std::size_t first_normal_index () const;
  std::size_t last_normal_index () const;
  void slope_damping ();
  void shift_region_to_valid ();
  double calc_concaveness () const;
};

// The two reals of a pair (left . right), or FALLBACK.
Drul_array<double> real_pair_or (SCM s, Drul_array<double> fallback);

// Raises a non-zero RISE to at least the smallest quantum of BEAM.
void set_minimum_dy (Grob *beam, double *rise);
bool is_concave_single_notes (std::vector<int> const &positions,
                              Direction beam_dir);
double calc_positions_concaveness (std::vector<int> const &positions,
                                   Direction beam_dir);

#endif // BEAM_QUANTING_HH
