/*
 * Attaches one end of a spanner to the paper column that a context property names for the current
 * moment. Both functions share the same lookup, the correction for a right end before the start,
 * and the report of a missing column.
 */
#include "command-column-bound.hh"

#include "context.hh"
#include "engraver.hh"
#include "international.hh"
#include "paper-column.hh"
#include "spanner.hh"
#include "warn.hh"

#include <string>

void
bound_at_command_column (Engraver *e, Spanner *spanner, Direction d,
                         bool *reported)
{
  bound_at_column (e, spanner, d, "currentCommandColumn", reported);
}

bool
bound_at_column (Engraver *e, Spanner *spanner, Direction d,
                 char const *column, bool *reported)
{
  if (Grob *col = unsmob<Grob> (
        e->context ()->internal_get_property (scm_from_utf8_symbol (column))))
    {
      // A context that ends in the moment its spanner starts: the command
      // column of that moment comes before the spanner's musical start.
      if (d == RIGHT)
        if (Item *left = spanner->get_bound (LEFT))
          if (Paper_column *start = left->get_column ())
            if (auto *end = dynamic_cast<Paper_column *> (col))
              if (end->get_rank () < start->get_rank ())
                col = start;
      // With a command column of rank 4 and a start in column 5, the right bound becomes column 5.
      spanner->set_bound (d, col);
      return true;
    }
  // The flag belongs to the caller and outlives this call, so later failures with the same flag
  // stay silent.
  if (!*reported)
    {
      *reported = true;
      std::string const kind
        = std::string (column) == "currentMusicalColumn" ? "musical"
                                                         : "command";
      programming_error (_f ("no %s column for the bound of %s",
                             kind.c_str (), spanner->name ().c_str ()));
    }
  return false;
}
