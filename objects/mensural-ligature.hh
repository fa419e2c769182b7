#ifndef MENSURAL_LIGATURE_HH
#define MENSURAL_LIGATURE_HH

#include "vora-guile-macros.hh"

class Grob;
class Stencil;

// The heads of a mensural ligature, each drawn by itself: a square, a
// longa or maxima, or one half of an oblique flexa, with a stem at its
// left and a join towards the next head at its right.
class Mensural_ligature
{
public:
  // The bits of a head's primitive.
  enum
  {
    STEM_UP = 1,
    STEM_DOWN = 2,
    BREVIS = 4,
    LONGA = 8,
    MAXIMA = 16,
    FLEXA_BEGIN = 32,
    FLEXA_END = 64,
    STEMS = 3,
    FLEXA = 96,
    SHAPE = 124,
  };
  VO_DECLARE_SCHEME_CALLBACK (brew_ligature_primitive, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  static Stencil internal_brew_primitive (Grob *me);
  static Stencil brew_flexa (Grob *me, bool solid, double width,
                             double thickness, bool begin);
};

// A flexa width that is a positive number, else 2.0.
double flexa_width (Grob *me);

#endif // MENSURAL_LIGATURE_HH
