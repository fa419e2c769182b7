#ifndef LINE_INTERFACE_HH
#define LINE_INTERFACE_HH

#include "diagnostics.hh"
#include "stencil.hh"

// What drawing a line reads of the graphical object that asks for it.
class Line_properties
{
public:
  // The object's property SYM.
  virtual SCM get (SCM sym) const = 0;
  virtual double staff_space () const = 0;
  virtual double line_thickness () const = 0;
  // The glyph "scripts.trill_element" of the object's default font; an
  // empty stencil when the font has none.
  virtual Stencil trill_element () const = 0;
  // Where the messages of drawing the line are located, or null.
  virtual Diagnostics const *where () const { return nullptr; }

protected:
  ~Line_properties () = default;
};

class Grob;

// Lines between two points in the styles graphical objects ask for.
// The Grob forms read the grob's own properties (grob/).
class Line_interface
{
public:
  static Stencil line (Grob *me, Offset from, Offset to);
  static Stencil make_zigzag_line (Grob *me, Offset from, Offset to);
  static Stencil make_trill_line (Grob *me, Offset from, Offset to);
  static Stencil arrows (Grob *me, Offset from, Offset to, bool from_arrow,
                         bool to_arrow);

  static Stencil line (Line_properties const &me, Offset from, Offset to);
  static Stencil make_line (double thickness, Offset from, Offset to);
  static Stencil make_dashed_line (double thickness, Offset from, Offset to,
                                   double dash_period, double dash_fraction);
  static Stencil make_zigzag_line (Line_properties const &me, Offset from,
                                   Offset to);
  static Stencil make_trill_line (Line_properties const &me, Offset from,
                                  Offset to);
  static Stencil make_arrow (Offset begin, Offset end, double thickness,
                             double length, double width);
  static Stencil arrows (Line_properties const &me, Offset from, Offset to,
                         bool from_arrow, bool to_arrow);
};

#endif // LINE_INTERFACE_HH
