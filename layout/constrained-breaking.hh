#ifndef CONSTRAINED_BREAKING_HH
#define CONSTRAINED_BREAKING_HH

#include "column-x-positions.hh"
#include "interval.hh"
#include "vora-guile.hh"

#include <cstddef>
#include <cstdint>
#include <limits>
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
  // Row s - 1 of a chunk's programme: the best breakings into s lines.
  // Every end breakpoint (counted from the chunk's first) from first_ on
  // for prev_.size () ends has one, and prev_ says where its last line
  // starts; the others have none.  The demerits are kept at the ends that
  // queries end at (the chunk's ENDS_).
  struct Row
  {
    vsize first_ = 0;
    std::vector<std::uint32_t> prev_;
    std::vector<double> end_demerits_;
  };
  struct Table
  {
    std::vector<Row> rows_;
    std::vector<vsize> ends_;
    // The demerits and forces of the newest row, from its first_.
    std::vector<double> demerits_;
    std::vector<double> forces_;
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

  // A priced line: its force, and where its details are once filled.
  struct Priced_line
  {
    double force_;
    vsize details_ = no_end;
  };
  // lines_[i][k]: the line from breakpoint i to i + 1 + k, as far as a
  // line from i can fit; every other line reads as impossible.
  std::vector<std::vector<Priced_line>> lines_;
  // ending_[j][k]: the force of the line from breakpoint j - 1 - k to j,
  // for as long as those lines can fit.
  std::vector<std::vector<double>> ending_;
  // ends_[j]: what every line ending at breakpoint j has (its last
  // column's penalties and permissions, the spacing below it); read when
  // the first such line is priced.
  std::vector<Line_details> ends_;
  std::vector<bool> end_read_;
  // The details of the priced lines filled so far.  The outline and the
  // notes of a line are asked of the system when the line is first
  // wanted; a system with footnotes has its markup read for every line
  // as it is priced.
  std::vector<Line_details> details_;
  // Per start chunk.
  std::vector<Table> state_;
  std::vector<vsize> start_;
  std::vector<vsize> starting_breakpoints_;
  std::vector<Grob *> all_;
  std::vector<vsize> breaks_;

  void initialize (Paper_score *ps, std::vector<vsize> const &start);
  void resize (vsize n);
  void calc_row (vsize start, vsize sys);
  double combine_demerits (double force, double prev_force) const;
  vsize prepare_solution (vsize start, vsize end, vsize n);
  Column_x_positions space_line (vsize i, vsize j);
  void fill_line_details (Line_details *out, vsize i, vsize j);
  void read_end (vsize j);

  // The force of the line from breakpoint I to J; infinite where it
  // cannot fit or was never priced.
  double line_force (vsize i, vsize j) const;
  // The details of that priced line, filled on first asking.
  Line_details const &line (vsize i, vsize j);
  // Whether a breaking of the chunk into SYS + 1 lines ends at COL.
  bool reached (vsize start, vsize sys, vsize col) const;
  // Where the last line of that breaking starts.
  vsize prev (vsize start, vsize sys, vsize col) const;
  // Its demerits, at an end that queries end at; infinite elsewhere.
  double demerits (vsize start, vsize sys, vsize col) const;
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
