/*
 * Declares Scheme callbacks that take one smob and C++ helpers that take the grob or spanner
 * itself; as every method is static and no fields are declared, per-bracket state lives in the
 * grob and not in an instance.
 */
#ifndef TUPLET_BRACKET_HH
#define TUPLET_BRACKET_HH

#include "direction.hh"
#include "vora-guile-macros.hh"

#include <vector>

class Grob;
class Item;
class Spanner;

// The bracket over the notes of a tuplet, with the number in a gap.
class Tuplet_bracket
{
public:
  VO_DECLARE_SCHEME_CALLBACK (calc_connect_to_neighbors, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_x_positions, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_direction, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_positions, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_cross_staff, (SCM smob));

  static void add_column (Grob *bracket, Item *column);
  static void add_script (Grob *bracket, Item *script);
  static void add_tuplet_bracket (Grob *bracket, Grob *inner);
  // Tuplet_number measures horizontal extents from this result, and tests it for null before it
  // looks for a refpoint shared with the number.
  static Grob *get_common_x (Spanner *bracket);
  static Grob *parallel_beam (Grob *bracket,
                              std::vector<Grob *> const &columns,
                              bool *equally_long);
  static void get_bounds (Grob *bracket, Grob **left, Grob **right);
  static Direction get_default_dir (Grob *bracket);
  static void calc_position_and_height (Grob *bracket, double *offset,
                                        double *dy);
};

#endif // TUPLET_BRACKET_HH
