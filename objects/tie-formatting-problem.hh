/*
 * Declares the search that lays out the ties of one chord: setup methods record the surroundings,
 * candidate placements are scored, and variations of a base configuration are compared. Candidates
 * live in a cache owned by the problem object, and variations refer to them by raw pointer, so the
 * object must outlive the variations it hands out. Setup has to precede the search, because the
 * outlines, extents and specifications all start out empty.
 */
#ifndef TIE_FORMATTING_PROBLEM_HH
#define TIE_FORMATTING_PROBLEM_HH

#include "box.hh"
#include "skyline.hh"
#include "tie-configuration.hh"
#include "tie-details.hh"
#include "tie-specification.hh"

#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

class Grob;
class Item;

// One suggested change of a chord configuration: tie index and the
// cached candidate that replaces it.
struct Tie_configuration_variation
{
  // Pairs stay in call order and an index is not checked for duplicates: adding index 0 and then
  // index 1 gives one variation that covers two ties. The pointers are not owned here.
  std::vector<std::pair<std::size_t, Tie_configuration const *>> suggestions_;
  void add_suggestion (std::size_t index, Tie_configuration const *c)
  {
    suggestions_.emplace_back (index, c);
  }
};

// The layout of the ties (or semi-ties) of one chord: set up from the
// grobs, then searched for the placement with the fewest demerits.
class Tie_formatting_problem
{
  using Column_side = std::pair<int, int>;
  using Cache_key = std::tuple<int, int, int, int>;

  // Keys sort by the first int and then by the second, so entries sharing a first value, such as
  // (3, -1) and (3, 1), are neighbours.
  std::map<Column_side, Skyline> chord_outlines_;
  std::map<Column_side, Box> stem_extents_;
  std::map<Column_side, Box> head_extents_;
  std::map<int, Interval_t<int>> head_positions_;
  // Being a set, it holds a repeated position once and iterates in ascending order.
  std::set<int> dot_positions_;
  Interval dot_x_;
  std::vector<Tie_specification> specifications_;
  bool measure_beamed_stems_ = true;
  // The map owns each candidate through its unique_ptr, so a candidate's address stays the same
  // while later insertions grow the map.
  std::map<Cache_key, std::unique_ptr<Tie_configuration>> configuration_cache_;
  // Both reference points are null until assigned, and common_x_refpoint () passes that null on to
  // its caller.
  Grob *x_refpoint_ = nullptr;
  Grob *y_refpoint_ = nullptr;

public:
  Tie_details details_;

  Tie_formatting_problem ();
  ~Tie_formatting_problem ();
  // Copying is ruled out, and no move is generated either, so cached candidates stay with the one
  // object that owns them.
  Tie_formatting_problem (Tie_formatting_problem const &) = delete;
  Tie_formatting_problem &operator= (Tie_formatting_problem const &) = delete;

  void from_ties (std::vector<Grob *> const &ties);
  void from_tie (Grob *tie);
  void from_semi_ties (std::vector<Grob *> const &semi_ties, Direction head_dir);
  void set_chord_outline (std::vector<Item *> const &bounds, Direction side);
  void set_column_chord_outline (std::vector<Item *> const &bounds,
                                 Direction side, int column_rank);
  void set_manual_tie_configuration (SCM list);
  void set_debug_scoring (Ties_configuration const &) const;

  Interval get_attachment (double y, Drul_array<int> column_ranks) const;
  Interval get_head_extent (int column_rank, Direction side, Axis a) const;
  Interval get_stem_extent (int column_rank, Direction side, Axis a) const;
  Interval_t<int> head_positions_slice (int column_rank) const;
  Grob *common_x_refpoint () const { return x_refpoint_; }
  std::vector<Tie_specification> const &specifications () const
  {
    // A reference to the member, not a copy, so it must not be used after the problem is
    // destroyed.
    return specifications_;
  }
  std::set<int> const &dot_positions () const { return dot_positions_; }
  Interval dot_x () const { return dot_x_; }
  Skyline const *chord_outline (int rank, Direction side) const;

  // Candidates and scoring.
  Tie_configuration *generate_configuration (int position, Direction dir,
                                             Drul_array<int> columns,
                                             bool tune_y) const;
  // Not const, unlike generate_configuration (), so it can add to the cache; the result is
  // read-only because several variations may share one candidate.
  Tie_configuration const *get_configuration (int position, Direction dir,
                                              Drul_array<int> columns,
                                              bool tune_y);
  Ties_configuration generate_ties_configuration (Ties_configuration const &);
  // The scoring methods leave the problem itself unchanged and can write only through the
  // configuration pointers they receive.
  void score_configuration (Tie_configuration *) const;
  double score_aptitude (Tie_configuration *, Tie_specification const &,
                         Ties_configuration *, std::size_t index) const;
  void score_ties_aptitude (Ties_configuration *) const;
  void score_ties_configuration (Ties_configuration *) const;
  void score_ties (Ties_configuration *) const;

  // The search.
  Ties_configuration generate_optimal_configuration ();
  // The best configuration given to TIES, in the order of the
  // specifications: their control points and directions, and the
  // debugging annotations.
  void place_ties (std::vector<Grob *> const &ties);
  Ties_configuration generate_base_chord_configuration ();
  void set_ties_config_standard_directions (Ties_configuration *) const;
  std::vector<Tie_configuration_variation>
  generate_single_tie_variations (Ties_configuration const &);
  std::vector<Tie_configuration_variation>
  generate_collision_variations (Ties_configuration const &);
  std::vector<Tie_configuration_variation>
  generate_extremal_tie_variations (Ties_configuration const &);
  // The base is taken as const and the winner returned by value, so the caller's base is still
  // intact for comparison afterwards.
  Ties_configuration
  find_best_variation (Ties_configuration const &base,
                       std::vector<Tie_configuration_variation> const &);
};

#endif // TIE_FORMATTING_PROBLEM_HH
