#ifndef SCRIPT_COLUMN_HH
#define SCRIPT_COLUMN_HH

#include "vora-guile-macros.hh"

#include <libguile.h>

#include <vector>

class Grob;

// Stacks the side-positioned objects of one note (a column) or one
// moment (a row) in the order of their `script-priority`.
class Script_column
{
public:
  VO_DECLARE_SCHEME_CALLBACK (before_line_breaking, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (row_before_line_breaking, (SCM smob));

  // Files GROB with ME when it has a numeric `script-priority`.
  static void add_side_positioned (Grob *me, Grob *grob);
  // Each side's grobs by priority: within the staff each outside all of
  // lower priority, outside it by raised outside-staff priorities.
  static void order_grobs (std::vector<Grob *> grobs);
};

#endif // SCRIPT_COLUMN_HH
