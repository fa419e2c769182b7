// Stands in for loose-column placement until horizontal spacing exists:
// the loose columns join the line, where they stay.

#include "column-x-positions.hh"
#include "paper-column.hh"

void
set_loose_columns (System *which, Column_x_positions const *posns)
{
  for (Paper_column *c : posns->loose_cols_)
    c->set_system (which);
}
