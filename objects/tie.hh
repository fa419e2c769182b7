#ifndef TIE_HH
#define TIE_HH

#include "direction.hh"
#include "vora-guile-macros.hh"

class Grob;
class Spanner;
class Tie_configuration;
struct Tie_details;

// A curve joining two note heads of one pitch.
class Tie
{
public:
  static void set_head (Spanner *tie, Direction d, Grob *head);
  // The bound of TIE on side D when it is a note head, else null.
  static Grob *head (Grob *tie, Direction d);
  static int get_column_rank (Spanner *tie, Direction d);
  static int get_position (Spanner *tie);
  static bool less (Grob *a, Grob *b);
  static Direction get_default_dir (Spanner *tie);
  static SCM get_control_points (Grob *tie, Grob *common,
                                 Tie_configuration const &conf,
                                 Tie_details const &details);
  static SCM get_default_control_points (Spanner *tie);

  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_direction, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_control_points, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (pure_height, (SCM smob, SCM start, SCM end));
};

#endif // TIE_HH
