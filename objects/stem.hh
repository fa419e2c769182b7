#ifndef STEM_HH
#define STEM_HH

#include "drul-array.hh"
#include "grob-interface.hh"
#include "interval.hh"
#include "vora-guile-macros.hh"

#include <vector>

class Grob;
class Item;
class Spanner;

// What a beamed stem offers its beam: the ideal and the shortest end, as
// Y from the middle line of the staff.
struct Stem_info
{
  Direction stem_direction = CENTER;
  double ideal_end = 0.0;
  double shortest_end = 0.0;
  void scale (double factor)
  {
    ideal_end *= factor;
    shortest_end *= factor;
  }
};

// The stem of a chord: the hub that holds its heads, and the grob that
// beam, flag and tremolo attach to.
class Stem
{
public:
  VO_DECLARE_SCHEME_CALLBACK (calc_direction, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_default_direction, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_cross_staff, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_stem_begin_position, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (pure_calc_stem_begin_position,
                              (SCM smob, SCM start, SCM end));
  VO_DECLARE_SCHEME_CALLBACK (calc_stem_end_position, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (pure_calc_stem_end_position,
                              (SCM smob, SCM start, SCM end));
  VO_DECLARE_SCHEME_CALLBACK (calc_length, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (pure_calc_length, (SCM smob, SCM start, SCM end));
  VO_DECLARE_SCHEME_CALLBACK (calc_stem_info, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (height, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (pure_height, (SCM smob, SCM start, SCM end));
  VO_DECLARE_SCHEME_CALLBACK (width, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (offset_callback, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_positioning_done, (SCM smob));

  static void add_head (Grob *me, Grob *head);
  static int head_count (Grob *me);
  // DOWN the lowest head, UP the highest; null without heads.
  static Drul_array<Grob *> extremal_heads (Grob *me);
  // The head at the root of the stem, and the one at its end.
  static Grob *first_head (Grob *me);
  static Grob *last_head (Grob *me);
  static Grob *support_head (Grob *me);
  static Grob *get_reference_head (Grob *me);
  // The direction, the default one where none is given (a failed
  // callback or a 0), which it keeps from then on.
  static Direction settled_direction (Grob *me);
  // The unrounded positions of the lowest and highest heads.
  static Interval head_positions (Grob *me);
  static std::vector<int> note_head_positions (Grob *me, bool filter = false);
  static bool is_normal_stem (Grob *me);
  static bool is_invisible (Grob *me);
  static bool is_valid_stem (Grob *me);
  static Spanner *get_beam (Grob *me);
  static Grob *flag (Grob *me);
  static int duration_log (Grob *me);
  static Interval_t<int> beam_multiplicity (Grob *me);
  static void set_beaming (Grob *me, int count, Direction d);
  static int get_beaming (Grob *me, Direction d);
  static bool is_cross_staff (Grob *me);

  static double chord_start_y (Grob *me);
  static double thickness (Grob *me);
  static double beam_end_corrective (Grob *me);
  static Stem_info get_stem_info (Grob *me);
  static void set_stem_positions (Grob *me, double se, double french);
  static void cache_pure_height (Grob *me, Interval estimate, Interval own);
  static double internal_calc_stem_begin_position (Grob *me, bool calc_beam);
  static double internal_calc_stem_end_position (Grob *me, bool calc_beam);
  static Interval internal_height (Grob *me, bool calc_beam);
  static Interval internal_pure_height (Grob *me, bool calc_beam);
};

#endif // STEM_HH
