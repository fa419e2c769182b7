/*
 * Shapes a symmetric slur curve from its width, with a height that starts at slope r_0 and levels
 * off towards h_inf.
 */
#include <cmath>

#include "bezier.hh"

double
slur_height (double width, double h_inf, double r_0)
{
  return h_inf * 0.6366197723675814
         * std::atan (width * r_0 / h_inf * 3.141592653589793 * 0.5);
}

void
get_slur_indent_height (double *indent, double *height, double width,
                        double h_inf, double r_0)
{
  double const max_fraction = 0.3225806451612903;
  *height = slur_height (width, h_inf, r_0);
  // With h_inf 1, q is 6.2: a width of 6.2 gives an indent of 1, and very wide slurs approach 2.
  double const q = 2 * h_inf / max_fraction;
  *indent = 2 * h_inf - q * q * max_fraction / (width + q);
}

Bezier
slur_shape (double width, double h_inf, double r_0)
{
  double indent;
  double height;
  get_slur_indent_height (&indent, &height, width, h_inf, r_0);
  Bezier curve;
  curve.control_[0] = Offset (0, 0);
  curve.control_[1] = Offset (indent, height);
  curve.control_[2] = Offset (width - indent, height);
  curve.control_[3] = Offset (width, 0);
  return curve;
}
