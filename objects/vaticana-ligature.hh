#ifndef VATICANA_LIGATURE_HH
#define VATICANA_LIGATURE_HH

#include "vora-guile-macros.hh"

class Grob;
class Stencil;

// The heads of a square-notation neume, each drawn by itself: its glyph
// or the band of a flexa, with a cauda, a stem or a join to the next
// head as the engraver marked them.
class Vaticana_ligature
{
public:
  VO_DECLARE_SCHEME_CALLBACK (brew_ligature_primitive, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
};

Stencil vaticana_brew_primitive (Grob *me);
Stencil vaticana_brew_flexa (Grob *me, double line_thickness);
Stencil vaticana_brew_cauda (Grob *me, int pos, int delta_pitch,
                             double thickness, double blot);
Stencil vaticana_brew_join (Grob *me, int delta_pitch, double thickness,
                            double blot);

#endif // VATICANA_LIGATURE_HH
