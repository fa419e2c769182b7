/*
 * Computes lengths, directions and angles of plane vectors, with angles in degrees. The two
 * conversions, angle_degrees from a vector and offset_directed to one, fold their input into a
 * small range before calling the trigonometric functions, so that the axes come out exact.
 */
#include "offset.hh"

#include "std-string.hh"

#include <cmath>

namespace
{
constexpr double rad_to_deg = 57.29577951308232;
constexpr double pi = 3.141592653589793;
} // namespace

double
Offset::length () const
{
  return std::hypot (coords_[X], coords_[Y]);
}

bool
Offset::is_sane () const
{
  return std::isfinite (coords_[X]) && std::isfinite (coords_[Y]);
}

Offset
Offset::direction () const
{
  double x = coords_[X], y = coords_[Y];
  bool inf_x = std::isinf (x), inf_y = std::isinf (y);
  // Scaling by 1 / length () would turn an infinite component into NaN, so only the signs count
  // here.
  if (inf_x || inf_y)
    {
      double cx = inf_x ? std::copysign (1.0, x) : 0.0;
      double cy = inf_y ? std::copysign (1.0, y) : 0.0;
      // Both infinite: the diagonal of their signs.
      if (inf_x && inf_y)
        return Offset (cx * M_SQRT1_2, cy * M_SQRT1_2);
      return Offset (cx, cy);
    }
  // The zero vector has no direction and comes back unchanged.
  if (x == 0 && y == 0)
    return *this;
  return *this * (1 / length ());
}

// The arc tangent is always taken within 45 degrees of zero, so that the
// axes and the diagonals come out exact.
double
Offset::angle_degrees () const
{
  double x = coords_[X], y = coords_[Y];
  // This also catches y = -0.0, so the negative x axis gives 180 and not -180.
  if (y == 0)
    return x < 0 ? 180 : 0;
  if (y > 0)
    {
      // Near the diagonal the angle is measured from 45 degrees: (1,1) gives 45 - atan2 (0, 2),
      // which is 45.
      if (y <= 2 * x)
        return 2 * y < x ? rad_to_deg * std::atan2 (y, x)
                         : 45 - rad_to_deg * std::atan2 (x - y, x + y);
      if (-x > 2 * y)
        return 180 - rad_to_deg * std::atan2 (y, -x);
      if (-2 * x < y)
        return 90 - rad_to_deg * std::atan2 (x, y);
      return 135 - rad_to_deg * std::atan2 (x + y, y - x);
    }
  if (-y <= 2 * x)
    return -2 * y < x ? rad_to_deg * std::atan2 (y, x)
                      : rad_to_deg * std::atan2 (x + y, x - y) - 45;
  if (-x > -2 * y)
    return rad_to_deg * std::atan2 (-y, -x) - 180;
  if (-2 * x < -y)
    return rad_to_deg * std::atan2 (x, -y) - 90;
  return rad_to_deg * std::atan2 (x - y, -y - x) - 135;
}

std::string
Offset::to_string () const
{
  return ::to_string (" (%f, %f)", coords_[X], coords_[Y]);
}

Offset
complex_multiply (Offset a, Offset b)
{
  if (std::isinf (b[Y]))
    return Offset (0, 0);
  return Offset (a[X] * b[X] - a[Y] * b[Y], a[Y] * b[X] + a[X] * b[Y]);
}

static double
sin_degrees (double a)
{
  return std::sin (a * pi / 180);
}

Offset
offset_directed (double angle)
{
  if (angle <= -360 || angle >= 360)
    angle = std::fmod (angle, 360);
  // This leaves the angle above -180 and at most 180: 270 becomes -90.
  if (angle <= -180)
    angle += 360;
  else if (angle > 180)
    angle -= 360;

  // The cosine is taken as the sine of the complement, so 90 degrees gives x = sin (0) = 0.
  if (angle > 0)
    return Offset (sin_degrees (90 - angle),
                   sin_degrees (angle > 90 ? 180 - angle : angle));
  return Offset (sin_degrees (angle + 90),
                 sin_degrees (angle < -90 ? -180 - angle : angle));
}
