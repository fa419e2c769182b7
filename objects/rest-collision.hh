#ifndef REST_COLLISION_HH
#define REST_COLLISION_HH

#include "vora-guile-macros.hh"

class Grob;

// The rests of voices that sound together on one staff, moved up or down
// clear of each other and of the other voices' notes.
class Rest_collision
{
public:
  static void add_column (Grob *me, Grob *ncol);
  VO_DECLARE_SCHEME_CALLBACK (force_shift_callback_rest, (SCM rest, SCM offset));
  VO_DECLARE_SCHEME_CALLBACK (calc_positioning_done, (SCM smob));
};

#endif // REST_COLLISION_HH
