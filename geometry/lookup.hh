#ifndef LOOKUP_HH
#define LOOKUP_HH

#include <vector>

#include "bezier.hh"
#include "diagnostics.hh"
#include "stencil.hh"

// Builders of the primitive shapes that graphical objects draw with.
class Lookup
{
public:
  static Stencil beam (double slope, double width, double thickness,
                       double blot);
  static Stencil horizontal_line (Interval w, double thickness);
  static Stencil blank (Box b);
  static Stencil circle (double radius, double thickness, bool filled);
  // A box of negative size draws nothing, with a warning located at
  // WHERE, else where the code that runs gives its messages.
  static Stencil round_filled_box (Box b, double blot,
                                   Diagnostics const *where = nullptr);
  static Stencil filled_box (Box b, Diagnostics const *where = nullptr);
  static Stencil frame (Box b, double thickness, double blot);
  static Stencil bezier_sandwich (Bezier top, Bezier bottom, double thickness);
  static Stencil slur (Bezier curve, double curve_thickness,
                       double line_thickness, SCM dash_definition);
  static Stencil repeat_slash (double width, double slope, double thickness);
  static Stencil bracket (Axis a, Interval iv, double thickness,
                          double protrude, double blot);
  static Stencil points_to_line_stencil (double thickness,
                                         std::vector<Offset> const &points);
  static Stencil triangle (Interval iv, double thickness, double protrude);
  static Stencil round_filled_polygon (std::vector<Offset> const &points,
                                       double blot, double extroversion);
  static Stencil rotated_box (double slope, double width, double thickness,
                              double blot);
};

#endif // LOOKUP_HH
