#ifndef CONSTRAINED_BREAKING_HH
#define CONSTRAINED_BREAKING_HH

#include "column-x-positions.hh"
#include "interval.hh"
#include "grob.hh"

#include <vector>

class Grob;
class Output_def;
class Paper_score;
class Prob;

// The vertical outline of a line: at its start and over the rest.
struct Line_shape
{
  Interval begin_;
  Interval rest_;

  Line_shape () = default;
  Line_shape (Interval begin, Interval rest);
  // This outline with OTHER stacked on top of it, PADDING apart.
  Line_shape piggyback (Line_shape mount, double padding) const;
};

// One line, music or title, as page breaking sees it.
struct Line_details
{
  Grob *last_column_ = nullptr;
  double force_;
  Line_shape shape_;
  std::vector<double> footnote_heights_;
  std::vector<double> in_note_heights_;
  Interval refpoint_extent_ = Interval (0, 0);
  double tallness_ = 0;
  double padding_ = 0;
  double title_padding_ = 0;
  double min_distance_ = 0;
  double title_min_distance_ = 0;
  double bottom_padding_ = 0;
  double space_ = 0;
  double title_space_ = 0;
  double inverse_hooke_ = 1;
  SCM break_permission_;
  SCM page_permission_;
  SCM turn_permission_;
  double break_penalty_ = 0;
  double page_penalty_ = 0;
  double turn_penalty_ = 0;
  bool title_ = false;
  int compressed_lines_count_ = 1;
  int compressed_nontitle_lines_count_ = 1;
  bool last_markup_line_ = false;
  bool first_markup_line_ = false;
  bool tight_spacing_ = false;

  Line_details ();
  Line_details (Prob *pb, Output_def *paper);
  double full_height () const;
  double tallness () const { return tallness_; }
  double spring_length (Line_details const &next) const;
};

// Breaks the columns of one score into lines, for the best or for a
// given number of lines, between start chunks.
class Constrained_breaking
{
public:
  explicit Constrained_breaking (Paper_score *ps);
  Constrained_breaking (Paper_score *ps, std::vector<vsize> const &start);

  std::vector<Column_x_positions> solve (vsize start, vsize end,
                                         vsize sys_count);
  std::vector<Column_x_positions> best_solution (vsize start, vsize end);
  std::vector<Line_details> line_details (vsize start, vsize end,
                                          vsize sys_count);
  int min_system_count (vsize start, vsize end);
  int max_system_count (vsize start, vsize end);

private:
  void initialize (Paper_score *ps, std::vector<vsize> const &start);
  vsize start_breakpoint (vsize start) const;
  vsize end_breakpoint (vsize end) const;
  std::vector<vsize> line_ends (vsize start, vsize end, vsize sys_count) const;
  Column_x_positions space_line (vsize i, vsize j) const;
  void fill_line_details (Line_details *out, vsize i, vsize j) const;

  Paper_score *pscore_ = nullptr;
  std::vector<Grob *> all_;
  std::vector<vsize> breaks_;
  std::vector<vsize> starting_breakpoints_;
  double between_system_space_ = 0;
  double between_system_padding_ = 0;
  double between_system_min_distance_ = 0;
  double between_scores_system_padding_ = 0;
  double between_scores_system_min_distance_ = 0;
  double before_title_space_ = 0;
  double before_title_padding_ = 0;
  double before_title_min_distance_ = 0;
};

#endif // CONSTRAINED_BREAKING_HH
