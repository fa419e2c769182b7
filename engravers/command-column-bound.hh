#ifndef COMMAND_COLUMN_BOUND_HH
#define COMMAND_COLUMN_BOUND_HH

#include "direction.hh"

class Engraver;
class Spanner;

// Bounds SPANNER on side D by the command column of the current moment.
// Without one the bound stays unset; the first time for an engraver,
// *REPORTED false, that is a programming error.
void bound_at_command_column (Engraver *e, Spanner *spanner, Direction d,
                              bool *reported);

// The same rule for the column in the context property COLUMN
// (currentMusicalColumn or currentCommandColumn); whether the bound is set.
bool bound_at_column (Engraver *e, Spanner *spanner, Direction d,
                      char const *column, bool *reported);

#endif // COMMAND_COLUMN_BOUND_HH
