// Stands in for the column engraver until it exists: one command column
// per time step, each ten staff spaces wide and a possible line break,
// held in currentCommandColumn; the system runs from the first to the
// last.

#include "context.hh"
#include "engraver.hh"
#include "paper-column.hh"
#include "spanner.hh"
#include "system.hh"

class Paper_column_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Paper_column_engraver);

public:
  void initialize () override { make_column (); }
  void start_translation_timestep () { make_column (); }

private:
  void make_column ();
};

Paper_column_engraver::Paper_column_engraver (Context *c) : Engraver (c) {}

void
Paper_column_engraver::boot ()
{
}

void
Paper_column_engraver::make_column ()
{
  System *system = unsmob<System> (get_property (context (), "rootSystem"));
  Paper_column *col = internal_make_column (
    vo_symbol2scm ("NonMusicalPaperColumn"), __FILE__, __LINE__, __func__);
  if (!system || !col)
    return;
  set_property (col, "when", now_mom ().smobbed_copy ());
  set_property (col, "line-break-permission", vo_symbol2scm ("allow"));
  set_property (col, "X-extent",
                scm_cons (scm_from_double (0.0), scm_from_double (10.0)));
  system->add_column (col);
  if (!system->get_bound (LEFT))
    system->set_bound (LEFT, col);
  system->set_bound (RIGHT, col);
  set_property (context (), "currentCommandColumn", col->self_cell ());
}

VO_ADD_TRANSLATOR (Paper_column_engraver, "NonMusicalPaperColumn ",
                   "Make a command column per time step.", "",
                   "currentCommandColumn ");
