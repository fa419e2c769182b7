#ifndef BEAM_HH
#define BEAM_HH

#include "direction.hh"
#include "drul-array.hh"
#include "grob-interface.hh"
#include "interval.hh"
#include "vora-guile-macros.hh"

#include <cstddef>
#include <vector>

class Beaming_pattern;
class Grob;
class Spanner;

// One drawn piece of a beam: its level, counted in beam translations
// upwards, and its horizontal extent from the beam's common X reference.
struct Beam_segment
{
  int vertical_count = 0;
  Interval horizontal;
};

bool beam_segment_less (Beam_segment const &a, Beam_segment const &b);

// The beam at one level on one side of one stem, before the pieces of a
// level are joined into segments.
struct Beam_stem_segment
{
  Grob *stem = nullptr;
  double width = 0.0;
  double stem_x = 0.0;
  std::size_t rank = 0;
  std::size_t stem_index = 0;
  bool gapped = false;
  Direction dir = CENTER;
  int max_beam_connect = 1000;

  bool operator< (Beam_stem_segment const &other) const
  {
    return rank < other.rank;
  }
};

// Where a stem meets the beam line, and how much french beaming shortens
// its drawing.
struct Beam_stem_end
{
  double stem_y = 0.0;
  double french_beaming_stem_adjustment = 0.0;
};

// The beam: membership, beaming, direction with automatic knees, segments
// and drawing, the stems' lengths under it and rests moved clear of it.
class Beam
{
public:
  VO_DECLARE_SCHEME_CALLBACK (calc_normal_stems, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_direction, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_beaming, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_beam_segments, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_x_positions, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_stem_shorten, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (quanting, (SCM smob, SCM posns, SCM align));
  VO_DECLARE_SCHEME_CALLBACK (set_stem_lengths, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (rest_collision_callback,
                              (SCM smob, SCM prev_offset));
  VO_DECLARE_SCHEME_CALLBACK (pure_rest_collision_callback,
                              (SCM smob, SCM start, SCM end, SCM prev_offset));
  VO_DECLARE_SCHEME_CALLBACK (calc_cross_staff, (SCM smob));

  static void add_stem (Grob *me, Grob *stem);
  static void set_beaming (Grob *me, Beaming_pattern const *pattern);
  static unsigned forced_stem_count (Grob *me);
  static Direction get_default_dir (Grob *me);
  static void set_stem_directions (Grob *me, Direction d);
  static void consider_auto_knees (Grob *me);
  static std::vector<Beam_segment> get_beam_segments (Grob *me);

  static Beam_stem_end calc_stem_y (Grob *me, Grob *stem, Grob *common[2],
                                    double xl, double xr, Direction feather,
                                    Drul_array<double> pos, int french_count);

  static int get_beam_count (Grob *me);
  static int get_direction_beam_count (Grob *me, Direction d);
  static double get_beam_thickness (Grob *me);
  static double get_beam_translation (Grob *me);
  static unsigned normal_stem_count (Grob *me);
  static Grob *first_normal_stem (Grob *me);
  static Grob *last_normal_stem (Grob *me);
  static bool is_knee (Grob *me);
  static bool is_cross_staff (Grob *me);
};

#endif // BEAM_HH
