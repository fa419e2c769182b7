/*
 * Fits a line through points from four running sums in closed form, with a flat line as the
 * fallback.
 */
#include "least-squares.hh"

#include "international.hh"
#include "warn.hh"

void
minimise_least_squares (double *coef, double *offset,
                        std::vector<Offset> const &points)
{
  double sx = 0, sy = 0, sqx = 0, sxy = 0;
  for (Offset const &p : points)
    {
      sx += p[X];
      sy += p[Y];
      sqx += p[X] * p[X];
      sxy += p[X] * p[Y];
    }
  double n = static_cast<double> (points.size ());
  // Points that share one x define no slope, and den is then 0. The points (0,1) and (2,5) give
  // den = 4, coef = 2 and offset = 1.
  double den = n * sqx - sx * sx;
  if (points.empty () || den == 0)
    {
      programming_error (_ ("minimise_least_squares ():  Nothing to minimise\n"
                            "This means that vertical spacing is triggered\n"
                            "before line breaking\n"),
                         "");
      *coef = 0.0;
      *offset = points.empty () ? 0.0 : sy / n;
      return;
    }
  *coef = (n * sxy - sy * sx) / den;
  *offset = (sy - *coef * sx) / n;
}
