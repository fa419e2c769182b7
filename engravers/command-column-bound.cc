#include "command-column-bound.hh"

#include "context.hh"
#include "engraver.hh"
#include "international.hh"
#include "spanner.hh"
#include "warn.hh"

void
bound_at_command_column (Engraver *e, Spanner *spanner, Direction d,
                         bool *reported)
{
  if (Grob *col = unsmob<Grob> (get_property (e->context (),
                                              "currentCommandColumn")))
    {
      spanner->set_bound (d, col);
      return;
    }
  if (!*reported)
    {
      *reported = true;
      programming_error (_f ("no command column for the bound of %s",
                             spanner->name ().c_str ()));
    }
}
