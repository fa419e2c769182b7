#ifndef SPACING_SPANNER_HH
#define SPACING_SPANNER_HH

#include "drul-array.hh"
#include "spring.hh"
#include "vora-guile-macros.hh"

#include <vector>

class Grob;
class Item;
class Moment;
class Paper_column;
class Spanner;
struct Spacing_options;

// The springs between the columns a spacing spanner covers, from the
// durations between them and the wishes of the voices and staves.
struct Spacing_spanner
{
  static std::vector<Paper_column *> get_columns (Spanner *me);
  static void generate_springs (Grob *me,
                                std::vector<Paper_column *> const &cols,
                                Spacing_options const *options);
  static void generate_pair_spacing (Grob *me, Paper_column *left,
                                     Paper_column *right,
                                     Paper_column *after_right,
                                     Spacing_options const *options);
  static void musical_column_spacing (Grob *me, Item *left, Item *right,
                                      Spacing_options const *options);
  static void breakable_column_spacing (Grob *me, Item *l, Item *r,
                                        Spacing_options const *options);
  static bool fills_measure (Grob *me, Item *left, Item *col);

  // The springs the durations alone ask for.
  static Spring note_spacing (Grob *me, Item *lc, Item *rc,
                              Spacing_options const *options);
  static Spring standard_breakable_column_spacing (
    Grob *me, Item *l, Item *r, Spacing_options const *options);
  // The measure length in force at COL: the last one set at or before
  // its rank; false without one.
  static bool measure_length_at (Item *col, Moment *len);

  // Loose columns.
  static void set_explicit_neighbor_columns (
    std::vector<Paper_column *> const &cols);
  static void set_implicit_neighbor_columns (
    std::vector<Paper_column *> const &cols);
  static void prune_loose_columns (Grob *me, std::vector<Paper_column *> *cols,
                                   Spacing_options *options);
  static void set_distances_for_loose_col (Grob *me, Grob *c,
                                           Drul_array<Item *> next_door,
                                           Spacing_options const *options);

  VO_DECLARE_SCHEME_CALLBACK (set_springs, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (calc_common_shortest_duration, (SCM));
};

#endif // SPACING_SPANNER_HH
