#ifndef BALLOON_HH
#define BALLOON_HH

#include "stencil.hh"
#include "vora-guile-macros.hh"

class Grob;

// A text put at an offset from another object, with an optional frame
// round that object and a line from it to the text.
class Balloon_interface
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (print_spanner, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (pure_height, (SCM smob, SCM start, SCM end));
  // The drawing for an annotated object of BOX (its own coordinates) at
  // OFFSET from it, in the balloon's coordinates.
  static Stencil internal_balloon_print (Grob *me, Box box, Offset offset);
};

#endif // BALLOON_HH
