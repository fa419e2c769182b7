/*
 * Reads the tuning values of tie layout from the properties of one grob into a plain struct, so
 * that the scoring code need not look them up again. Each value has a fallback, used when the
 * details lack it or hold something of the wrong type.
 */
#include "tie-details.hh"

#include "general-scheme.hh"
#include "grob.hh"
#include "international.hh"
#include "staff-symbol-referencer.hh"
#include "vora-guile.hh"

#include <climits>

namespace
{
double
detail_double (SCM details, char const *key, double fallback)
{
  SCM const v = vo_assoc_get (scm_from_utf8_symbol (key), details, SCM_EOL, SCM_BOOL_F);
  return scm_is_real (v) ? scm_to_double (v) : fallback;
}

// An exact integer in the 32-bit range, else FALLBACK; sizes beyond the
// cap count as the cap, with one warning at TIE.
int
detail_region (Grob *tie, bool report, SCM details, char const *key,
               int fallback)
{
  // Only exact integers pass: 3.0 gives the fallback, as does a number outside 32 bits. Zero and
  // negative sizes go through as they are, and the loops that count up to them then make no
  // candidates.
  SCM const v = vo_assoc_get (scm_from_utf8_symbol (key), details, SCM_EOL, SCM_BOOL_F);
  if (!scm_is_exact_integer (v) || !scm_is_signed_integer (v, INT32_MIN, INT32_MAX))
    return fallback;
  int const n = scm_to_int32 (v);
  // 32 itself passes in silence; 40 becomes 32. The cap matters because the searches build and
  // score candidates for each step.
  if (n > max_tie_region_size)
    {
      if (report)
        tie->warning (_f ("tie region size reduced to %d", max_tie_region_size));
      return max_tie_region_size;
    }
  return n;
}
} // namespace

// Replaces the defaults of the struct, some of which differ from the fallbacks here: height_limit_
// starts as 1.0, but a grob without that detail gets 0.75. It may be run again on the same grob;
// passing false for report then keeps a size beyond the cap from being warned of twice.
void
Tie_details::from_grob (Grob *me, bool report)
{
  reference_grob_ = me;
  staff_space_ = Staff_symbol_referencer::staff_space (me);

  SCM const nd = get_property (me, "neutral-direction");
  // A lone tie on the middle line needs a real direction, so 0, like a value out of range, leaves
  // DOWN in place.
  neutral_direction_ = DOWN;
  if (scm_is_exact_integer (nd) && scm_is_signed_integer (nd, -1, 1))
    {
      int const d = scm_to_int (nd);
      if (d)
        neutral_direction_ = Direction (d);
    }

  SCM details = get_property (me, "details");
  // Anything but a pair is treated as an empty list, so that the lookups below find nothing and
  // fall back.
  if (!scm_is_pair (details))
    details = SCM_EOL;

  height_limit_ = detail_double (details, "height-limit", 0.75);
  ratio_ = detail_double (details, "ratio", .333);
  note_head_gap_ = detail_double (details, "note-head-gap", 0.2);
  stem_gap_ = detail_double (details, "stem-gap", 0.3);
  between_length_limit_ = detail_double (details, "between-length-limit", 1.0);
  wrong_direction_offset_penalty_
    = detail_double (details, "wrong-direction-offset-penalty", 10);
  same_dir_as_stem_penalty_ = detail_double (details, "same-dir-as-stem-penalty", 20);
  min_length_penalty_factor_ = detail_double (details, "min-length-penalty-factor", 1.0);
  min_length_ = detail_double (details, "min-length", 1.0);
  skyline_padding_ = detail_double (details, "skyline-padding", 0.05);
  tip_staff_line_clearance_ = detail_double (details, "tip-staff-line-clearance", 0.4);
  center_staff_line_clearance_
    = detail_double (details, "center-staff-line-clearance", 0.4);
  staff_line_collision_penalty_
    = detail_double (details, "staff-line-collision-penalty", 5);
  dot_collision_clearance_ = detail_double (details, "dot-collision-clearance", 0.25);
  dot_collision_penalty_ = detail_double (details, "dot-collision-penalty", 0.25);
  tie_column_monotonicity_penalty_
    = detail_double (details, "tie-column-monotonicity-penalty", 100);
  tie_tie_collision_penalty_ = detail_double (details, "tie-tie-collision-penalty", 30);
  tie_tie_collision_distance_
    = detail_double (details, "tie-tie-collision-distance", .25);
  horizontal_distance_penalty_factor_
    = detail_double (details, "horizontal-distance-penalty-factor", 5);
  vertical_distance_penalty_factor_
    = detail_double (details, "vertical-distance-penalty-factor", 5);
  intra_space_threshold_ = detail_double (details, "intra-space-threshold", 1.0);
  outer_tie_length_symmetry_penalty_factor_
    = detail_double (details, "outer-tie-length-symmetry-penalty-factor", 3);
  outer_tie_vertical_distance_symmetry_penalty_factor_ = detail_double (
    details, "outer-tie-vertical-distance-symmetry-penalty-factor", 3);
  outer_tie_vertical_gap_ = detail_double (details, "outer-tie-vertical-gap", 0.15);
  // Counts the steps tried for a lone tie, starting with the unshifted position; the multi-tie
  // size below starts at a shift of 1.
  single_tie_region_size_
    = detail_region (me, report, details, "single-tie-region-size", 3);
  multi_tie_region_size_ = detail_region (me, report, details, "multi-tie-region-size", 1);
}
