/*
 * Pairs a candidate for one tie with a candidate for the whole chord, each carrying its own score.
 * The problem class fills in the public fields and, as a friend, marks both as scored.
 */
#ifndef TIE_CONFIGURATION_HH
#define TIE_CONFIGURATION_HH

#include "bezier.hh"
#include "direction.hh"
#include "drul-array.hh"
#include "interval.hh"

#include <cstddef>
#include <string>
#include <vector>

struct Tie_details;

// One candidate placement of one tie.
class Tie_configuration
{
  std::string score_card_;
  double score_ = 0;
  // Set once the penalties are in; it stops a copy from being charged twice.
  bool scored_ = false;
  friend class Tie_formatting_problem;

public:
  int position_ = 0;
  Direction dir_ = CENTER;
  // Added to the Y of position_, in the unit of Y and not in staff positions.
  double delta_y_ = 0;
  Drul_array<int> column_ranks_ {0, 0};
  // From the left tip to the right tip, in the problem's X frame.
  Interval attachment_x_;

  void add_score (double amount, std::string const &name);
  double score () const { return score_; }
  bool scored () const { return scored_; }
  std::string const &card () const { return score_card_; }
  void center_tie_vertically (Tie_details const &);
  Bezier get_transformed_bezier (Tie_details const &) const;
  Bezier get_untransformed_bezier (Tie_details const &) const;
  double height (Tie_details const &) const;
  // Zero when both ends share a column, as with semi-ties.
  int column_span_length () const
  {
    return column_ranks_[RIGHT] - column_ranks_[LEFT];
  }
};

// A placement of all ties of a chord, bottom to top.
class Ties_configuration : public std::vector<Tie_configuration>
{
  double score_ = 0;
  std::string score_card_;
  bool scored_ = false;
  // Grown to the number of ties at the first penalty that is not 0; until then it may be empty.
  std::vector<std::string> tie_score_cards_;
  friend class Tie_formatting_problem;

public:
  void add_score (double amount, std::string const &name);
  void add_tie_score (double amount, std::size_t index, std::string const &name);
  void reset_score ();
  double score () const { return score_; }
  bool scored () const { return scored_; }
  std::string const &card () const { return score_card_; }
  std::string complete_tie_card (std::size_t index) const;
};

#endif // TIE_CONFIGURATION_HH
