#ifndef HARA_KIRI_GROUP_SPANNER_HH
#define HARA_KIRI_GROUP_SPANNER_HH

#include "grob.hh"

// A staff that removes itself, with everything in it, from a line where
// it holds nothing of interest.
class Hara_kiri_group_spanner
{
public:
  static void add_interesting_item (Grob *me, Grob *item);
  // Whether ME alone would go from a line of the columns START to END.
  static bool request_suicide_alone (Grob *me, vsize start, vsize end);
  // The same, with the groups ME lives and dies with.
  static bool request_suicide (Grob *me, vsize start, vsize end);
  // Kills ME and its children when it goes from its own line.
  static void consider_suicide (Grob *me);

  VO_DECLARE_SCHEME_CALLBACK (y_extent, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (calc_skylines, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (pure_height, (SCM, SCM, SCM));
  VO_DECLARE_SCHEME_CALLBACK (force_hara_kiri_callback, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (force_hara_kiri_in_y_parent_callback, (SCM));
};

// Whether elements LO to HI - 1 of the ascending VECTOR of non-negative
// integers hold one from MIN to MAX.
bool find_in_range (SCM vector, vsize lo, vsize hi, vsize min, vsize max);

#endif // HARA_KIRI_GROUP_SPANNER_HH
