#ifndef BEZIER_HH
#define BEZIER_HH

#include <libguile.h>

#include <vector>

#include "interval.hh"
#include "offset.hh"
#include "polynomial.hh"

// A cubic Bezier curve; control_[0] is its start, control_[3] its end.
class Bezier
{
public:
  Offset control_[4];

  Bezier () = default;
  // Up to four pairs (x . y) of a Scheme list; the first element that is
  // not a pair of reals ends the reading, and missing points stay (0, 0).
  explicit Bezier (SCM points);

  double curve_coordinate (double t, Axis a) const;
  Offset curve_point (double t) const;
  Offset dir_at_point (double t) const;
  Polynomial polynomial (Axis a) const;
  std::vector<double> solve_point (Axis a, double v) const;
  std::vector<double> solve_derivative (Offset d) const;
  double get_other_coordinate (Axis a, double v) const;
  std::vector<double> get_other_coordinates (Axis a, double v) const;
  Interval control_point_extent (Axis a) const;
  Interval extent (Axis a) const;
  double minmax (Axis a, double l, double r, Direction d) const;
  void subdivide (double t, Bezier *left, Bezier *right) const;
  Bezier extract (double t_min, double t_max) const;

  void reverse ();
  void scale (double x, double y);
  void rotate (double degrees);
  void translate (Offset o);
};

extern double const binomial_coefficient_3[4];

double slur_height (double width, double height_limit, double ratio);
void get_slur_indent_height (double *indent, double *height, double width,
                             double height_limit, double ratio);
Bezier slur_shape (double width, double height_limit, double ratio);

void scale (std::vector<Offset> *points, double x, double y);
void rotate (std::vector<Offset> *points, double degrees);
void translate (std::vector<Offset> *points, Offset o);

#endif // BEZIER_HH
