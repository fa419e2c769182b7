#ifndef STAFF_SYMBOL_HH
#define STAFF_SYMBOL_HH

#include "interval.hh"
#include "vora-guile-macros.hh"

#include <vector>

class Grob;

// The lines of one staff, and the vertical unit of what stands on it.
// Positions are half staff spaces from the staff's centre, upwards.
class Staff_symbol
{
public:
  static double staff_space (Grob *me);
  static double get_line_thickness (Grob *me);
  static double get_ledger_line_thickness (Grob *me);
  static int internal_line_count (Grob *me);
  static std::vector<double> line_positions (Grob *me);
  static Interval line_span (Grob *me);
  // The ledger lines that a note at POS needs; HEAD, when given, may
  // name them itself.
  static std::vector<double> ledger_positions (Grob *me, int pos,
                                               Grob const *head = nullptr);
  static bool on_line (Grob *me, int pos, bool allow_ledger = true);

  VO_DECLARE_SCHEME_CALLBACK (print, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (height, (SCM));

  // A larger line-count gives no lines.
  static constexpr int max_line_count = 10000;
  // Positions farther than this from every line get no ledger lines.
  static constexpr double max_ledger_distance = 10000.0;
};

#endif // STAFF_SYMBOL_HH
