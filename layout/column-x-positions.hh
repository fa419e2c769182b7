#ifndef COLUMN_X_POSITIONS_HH
#define COLUMN_X_POSITIONS_HH

#include <vector>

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

#endif // COLUMN_X_POSITIONS_HH
