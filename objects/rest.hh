/*
 * Declares the callbacks of a rest and the static helpers behind them, some of which the rest
 * collision code also uses to measure and move rests.
 */
#ifndef REST_HH
#define REST_HH

#include "axis.hh"
#include "vora-guile-macros.hh"

#include <string>

class Grob;

// A rest: its glyph by duration and style, and its place on the staff.
class Rest
{
public:
  VO_DECLARE_SCHEME_CALLBACK (y_offset_callback, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_cross_staff, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (width, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (height, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (pure_height, (SCM smob, SCM start, SCM end));

  // OFFSET, in half-spaces, is added to the rest's position for the ledger test only.
  static std::string glyph_name (Grob *me, int duration_log,
                                 std::string const &style, bool try_ledgers,
                                 double offset);
  // The result is in half staff spaces; DIR is the side, 0 for neutral.
  static double staff_position_internal (Grob *me, int duration_log, int dir);
  // DY counts half staff spaces.
  static void translate (Grob *me, int dy);
  static SCM brew_internal_stencil (Grob *me, bool ledgered);
  static SCM generic_extent_callback (Grob *me, Axis a);
};

#endif // REST_HH
