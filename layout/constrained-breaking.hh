#ifndef CONSTRAINED_BREAKING_HH
#define CONSTRAINED_BREAKING_HH

#include "column-x-positions.hh"
#include "interval.hh"
#include "vora-guile.hh"

#include <limits>
#include <cstddef>
#include <vector>

using vsize = std::size_t;

class Grob;
class Output_def;
class Paper_score;
class Prob;

// The vertical outline of a line: where it begins (clefs, key
// signatures) and the rest of it.
struct Line_shape
{
  Interval begin_;
  Interval rest_;

  Line_shape () = default;
  Line_shape (Interval begin, Interval rest) : begin_ (begin), rest_ (rest) {}
  // This outline with OTHER stacked on top, PADDING apart.
  Line_shape piggyback (Line_shape const &other, double padding) const;
};

// What page breaking knows of one line (or of one title block): its
// outline, the distances it wants below it, its break permissions and
// penalties, its footnotes and its horizontal force.
struct Line_details
{
  Grob *last_column_ = nullptr;
  double force_ = std::numeric_limits<double>::infinity ();
  Line_shape shape_;
  std::vector<double> footnote_heights_;
  std::vector<double> in_note_heights_;
  Interval refpoint_extent_ = Interval (0, 0);
  double tallness_ = 0.0;
  double padding_ = 0.0;
  double title_padding_ = 0.0;
  double min_distance_ = 0.0;
  double title_min_distance_ = 0.0;
  double bottom_padding_ = 0.0;
  double space_ = 0.0;
  double title_space_ = 0.0;
  double inverse_hooke_ = 1.0;
  // Permissions are symbols held by the symbol table; no owner needed.
  SCM break_permission_;
  SCM page_permission_;
  SCM turn_permission_;
  double break_penalty_ = 0.0;
  double page_penalty_ = 0.0;
  double turn_penalty_ = 0.0;
  bool title_ = false;
  int compressed_lines_count_ = 1;
  int compressed_nontitle_lines_count_ = 1;
  bool last_markup_line_ = false;
  bool first_markup_line_ = false;
  bool tight_spacing_ = false;

  Line_details ();
  // A title or markup block: the paper system PROB under the paper PAPER.
  Line_details (Prob *prob, Output_def *paper);

  double full_height () const;
  double tallness () const { return tallness_; }
  // The free length of the spring from this line to NEXT.
  double spring_length (Line_details const &next) const;
};

// Finds the breaking of a score into lines with the least demerits, for
// a free or a given number of lines, from each of its start chunks.
class Constrained_breaking
{
public:
  static constexpr vsize no_end = std::numeric_limits<vsize>::max ();

  explicit Constrained_breaking (Paper_score *ps);
  Constrained_breaking (Paper_score *ps, std::vector<vsize> const &start);

  std::vector<Column_x_positions> solve (vsize start, vsize end, vsize n);
  std::vector<Column_x_positions> best_solution (vsize start, vsize end);
  std::vector<Line_details> line_details (vsize start, vsize end, vsize n);
  int min_system_count (vsize start, vsize end);
  int max_system_count (vsize start, vsize end);

private:
  // One state of the programme: the best breaking into some lines
  // ending here; the last line's details are read from the lines.
  struct Node
  {
    vsize prev_ = no_end;
    double demerits_ = std::numeric_limits<double>::infinity ();
    double force_ = std::numeric_limits<double>::infinity ();
  };
  // The nodes of one row from column first_ on; the rest are default.
  struct Row
  {
    vsize first_ = 0;
    std::vector<Node> nodes_;
  };

  Paper_score *pscore_ = nullptr;
  vsize valid_systems_ = 0;
  vsize systems_ = 0;
  bool ragged_right_ = false;
  bool ragged_last_ = false;
  double between_system_min_distance_ = 0.0;
  double between_system_padding_ = 0.0;
  double between_system_space_ = 0.0;
  double before_title_space_ = 0.0;
  double between_scores_system_min_distance_ = 0.0;
  double between_scores_system_padding_ = 0.0;
  double before_title_min_distance_ = 0.0;
  double before_title_padding_ = 0.0;

  // lines_[i][k]: the line from breakpoint i to i + 1 + k, as far as a
  // line from i can fit; every other line reads as impossible.
  std::vector<std::vector<Line_details>> lines_;
  // Per start chunk, row s - 1: the best breakings into s lines.
  std::vector<std::vector<Row>> state_;
  std::vector<vsize> start_;
  std::vector<vsize> starting_breakpoints_;
  std::vector<Grob *> all_;
  std::vector<vsize> breaks_;

  void initialize (Paper_score *ps, std::vector<vsize> const &start);
  void resize (vsize n);
  bool calc_subproblem (vsize start, vsize sys, vsize brk);
  double combine_demerits (double force, double prev_force) const;
  vsize prepare_solution (vsize start, vsize end, vsize n);
  Column_x_positions space_line (vsize i, vsize j);
  void fill_line_details (Line_details *out, vsize i, vsize j);

  Line_details const &line (vsize i, vsize j) const;
  Node const &node (vsize start, vsize sys, vsize col) const;
  Node &node_slot (vsize start, vsize sys, vsize col);
  vsize rows () const;
  // The lines solve takes: each line's two breakpoints, first line
  // first; *FRESH the index of the line made up where no breaking
  // exists (no_end when none).
  std::vector<std::pair<vsize, vsize>> trace (vsize start, vsize end,
                                              vsize n, vsize *fresh);
  std::vector<std::pair<vsize, vsize>>
  absolute (vsize start, std::vector<std::pair<vsize, vsize>> lines) const;
};

#endif // CONSTRAINED_BREAKING_HH
