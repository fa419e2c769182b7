#ifndef SLUR_SCORING_HH
#define SLUR_SCORING_HH

#include "box.hh"
#include "direction.hh"
#include "drul-array.hh"
#include "interval.hh"
#include "offset.hh"
#include "slur-score-parameters.hh"

#include <libguile.h>

#include <vector>

class Grob;
class Item;
class Slur_configuration;
class Spanner;

// What lies at one end of a slur.
struct Slur_end_info
{
  Box stem_extent;
  Direction stem_dir = CENTER;
  Item *bound = nullptr;
  Grob *note_column = nullptr;
  Grob *slur_head = nullptr;
  Grob *staff = nullptr;
  Grob *stem = nullptr;
  Grob *flag = nullptr;
  Interval slur_head_x_extent;
  double staff_space = 0.0;
};

// Where an encompassed column is judged, and the heights of its stem end
// and head edge on the slur's side.
struct Encompass_info
{
  double x = 0.0;
  double stem_y = 0.0;
  double head_y = 0.0;
};

// An object that the slur avoids or encloses.
struct Extra_collision_info
{
  double index = 0.0;
  Box extents;
  double penalty = 0.0;
  Grob *grob = nullptr;
  SCM avoid_type = SCM_EOL;

  Extra_collision_info () = default;
  Extra_collision_info (Grob *g, double idx, Interval x_extent,
                        Interval y_extent, double p);
};

// The formatting problem of one slur: everything the candidate search and
// the scorers read, relative to the two common reference grobs.
class Slur_score_state
{
public:
  Spanner *slur = nullptr;
  Grob *common[2] = {nullptr, nullptr};
  bool valid = false;
  bool end_beamed = false;
  bool broken = false;
  bool ends_share_beam = false;
  double heads_dy = 0.0;
  std::vector<Grob *> columns;
  std::vector<Encompass_info> encompass_infos;
  std::vector<Extra_collision_info> extra_encompass_infos;
  Direction dir = CENTER;
  Slur_score_parameters parameters;
  Drul_array<Slur_end_info> ends;
  Drul_array<Offset> base_attachments;
  std::vector<Slur_configuration *> configurations;
  double staff_space = 0.0;
  double line_thickness = 0.0;
  double thickness = 0.0;
  // Cards are written only when the winner's is shown.
  bool keeps_cards = false;
  // Read once per slur for every candidate: the slur's eccentricity, and
  // for each end whether its stem points toward the slur and is shown,
  // and whether it is beamed toward the other end.
  double eccentricity = 0.0;
  Drul_array<bool> stem_toward_slur;
  Drul_array<bool> beamed_inward;

  Slur_score_state () = default;
  Slur_score_state (Slur_score_state const &) = delete;
  Slur_score_state &operator= (Slur_score_state const &) = delete;
  ~Slur_score_state ();

  void fill (Grob *slur);
  Direction slur_direction () const;
  Drul_array<Slur_end_info> get_bound_info () const;
  Encompass_info get_encompass_info (Grob *column) const;
  Drul_array<Offset> get_base_attachments () const;
  Drul_array<double> get_y_attachment_range () const;
  Interval breakable_bound_extent (Direction d) const;
  double move_away_from_staffline (double y, Grob *on_staff) const;
  std::vector<Extra_collision_info> get_extra_encompass_infos () const;

  std::vector<Slur_configuration *>
  enumerate_attachments (Drul_array<double> end_ys) const;
  std::vector<Offset> generate_avoid_offsets () const;
  void generate_curves ();
  Slur_configuration *get_best_curve () const;
  Slur_configuration *get_forced_configuration (Interval ys) const;

private:
  void raise_end_ys_past_inside_objects (Drul_array<double> *end_ys) const;
};

bool spanner_less (Spanner *a, Spanner *b);

#endif // SLUR_SCORING_HH
