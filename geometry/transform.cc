/*
 * Does the matrix arithmetic through Pango, which changes a matrix in place; only the call
 * operators leave this transform as it is.
 */
#include "transform.hh"

#include "std-string.hh"

Transform const Transform::identity;

Transform::Transform (double angle, Offset centre) : Transform ()
{
  Offset const r = offset_directed (angle);
  xx = r[X];
  xy = -r[Y];
  yx = r[Y];
  yy = r[X];
  x0 = centre[X];
  y0 = centre[Y];
  // Solves for the translation that keeps the centre fixed, so x0 and y0 must already hold the
  // centre. For 90 degrees about (1, 0) it is (1, -1).
  Offset const fixed = (*this) (-centre);
  x0 = fixed[X];
  y0 = fixed[Y];
}

Transform &
Transform::concat (Transform const &t)
{
  pango_matrix_concat (this, &t);
  return *this;
}

Transform &
Transform::translate (Offset o)
{
  pango_matrix_translate (this, o[X], o[Y]);
  return *this;
}

Transform &
Transform::scale (double sx, double sy)
{
  pango_matrix_scale (this, sx, sy);
  return *this;
}

Transform &
Transform::rotate (double angle, Offset centre)
{
  return concat (Transform (angle, centre));
}

Offset
Transform::operator() (Offset p) const
{
  double x = p[X];
  double y = p[Y];
  pango_matrix_transform_point (this, &x, &y);
  return Offset (x, y);
}

Transform
Transform::operator() (Transform const &t) const
{
  // The copy also lets T be this very transform.
  Transform r (*this);
  return r.concat (t);
}

std::string
Transform::to_string () const
{
  return ::to_string ("[[%f %f %f] [%f %f %f]]", xx, xy, x0, yx, yy, y0);
}
