#ifndef NOTE_COLLISION_HH
#define NOTE_COLLISION_HH

#include "direction.hh"
#include "drul-array.hh"
#include "vora-guile-macros.hh"

#include <vector>

class Grob;

// The chords of voices that sound together on one staff: shifted side by
// side, or merged where they share heads.
class Note_collision_interface
{
public:
  static void add_column (Grob *me, Grob *ncol);
  static Drul_array<std::vector<Grob *>> get_clash_groups (Grob *me);
  static SCM automatic_shift (Grob *me,
                              Drul_array<std::vector<Grob *>> const &groups);
  static SCM forced_shift (Grob *me);
  static std::vector<int> note_head_positions (Grob *me);
  VO_DECLARE_SCHEME_CALLBACK (calc_positioning_done, (SCM smob));
};

// The shift, in head widths, of the up-stem chord against the down-stem
// one; may hide heads and move dots when they merge.
double check_meshing_chords (Grob *me, Grob *up_column, Grob *down_column);

#endif // NOTE_COLLISION_HH
