#ifndef LEDGER_LINE_SPANNER_HH
#define LEDGER_LINE_SPANNER_HH

#include "vora-guile-macros.hh"

// Draws the ledger lines of a whole staff, so that neighbouring columns'
// lines can be kept apart.
class Ledger_line_spanner
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (set_spacing_rods, (SCM smob));
};

// Objects that may need ledger lines.
class Ledgered_interface
{
};

#endif // LEDGER_LINE_SPANNER_HH
