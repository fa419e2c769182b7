#ifndef COLUMN_X_POSITIONS_HH
#define COLUMN_X_POSITIONS_HH

#include "interval.hh"
#include "spring.hh"
#include "vora-guile.hh"

#include <cstddef>
#include <vector>

using vsize = std::size_t;

class Grob;
class Paper_column;

// One spaced line: its columns with their x positions and its loose
// columns.
struct Column_x_positions
{
  std::vector<Paper_column *> cols_;
  std::vector<Paper_column *> loose_cols_;
  std::vector<double> config_;
  double force_ = 0.0;
  bool satisfies_constraints_ = true;
};

// Places the loose columns of the line WHICH.
void set_loose_columns (class System *which, Column_x_positions const *posns);

// A rod from one column to the column R of the same list.
struct Rod_description
{
  vsize r_ = 0;
  double dist_ = 0.0;
};

// What one column contributes to a line: its spring to the next column
// (and to the end-of-line piece of the next one) and its rods.
struct Column_description
{
  std::vector<Rod_description> rods_;
  std::vector<Rod_description> end_rods_;
  Spring spring_;
  Spring end_spring_;
  // A symbol or the empty list: held by the symbol table.
  SCM break_permission_ = SCM_EOL;
  Interval keep_inside_line_;
};

// The forces of the lines between breakpoints: for each start, the
// lines up to the first that cannot fit or that runs past a forced
// break; every other line reads as impossible (plus infinity).
class Line_forces
{
public:
  explicit Line_forces (vsize n = 0) : rows_ (n) {}
  vsize size () const { return rows_.size (); }
  double operator() (vsize start, vsize end) const;
  void append (vsize start, double force) { rows_[start].push_back (force); }

private:
  // rows_[b][k]: the line from b to b + 1 + k.
  std::vector<std::vector<double>> rows_;
};

Column_description get_column_description (std::vector<Grob *> const &cols,
                                           vsize i, bool line_starter);
// The line of COLUMNS (unbroken, the ends breakable), spaced to LINE_LEN
// and shifted by INDENT.
Column_x_positions get_line_configuration (std::vector<Grob *> const &columns,
                                           double line_len, double indent,
                                           bool ragged);
// The force penalty of every line between the breakpoints of COLUMNS; the
// lines from the first breakpoint are INDENT shorter.
Line_forces get_line_forces (std::vector<Grob *> const &columns,
                             double line_len, double indent, bool ragged);

#endif // COLUMN_X_POSITIONS_HH
