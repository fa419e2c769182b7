#ifndef OFFSET_HH
#define OFFSET_HH

#include "axis.hh"

#include <string>

// A two-dimensional vector: a point or a displacement.
class Offset
{
public:
  double coords_[2];

  Offset () : coords_ { 0, 0 } {}
  Offset (double x, double y) : coords_ { x, y } {}

  double &operator[] (Axis a) { return coords_[a]; }
  double const &operator[] (Axis a) const { return coords_[a]; }

  Offset &operator+= (Offset const &o)
  {
    coords_[X] += o[X];
    coords_[Y] += o[Y];
    return *this;
  }
  Offset &operator-= (Offset const &o)
  {
    coords_[X] -= o[X];
    coords_[Y] -= o[Y];
    return *this;
  }
  Offset &operator*= (double f)
  {
    coords_[X] *= f;
    coords_[Y] *= f;
    return *this;
  }
  Offset &operator/= (double f)
  {
    coords_[X] /= f;
    coords_[Y] /= f;
    return *this;
  }
  Offset operator- () const { return Offset (-coords_[X], -coords_[Y]); }

  double length () const;
  bool is_sane () const;
  Offset direction () const;
  Offset swapped () const { return Offset (coords_[Y], coords_[X]); }
  double angle_degrees () const;
  std::string to_string () const;
};

inline Offset operator+ (Offset a, Offset const &b) { return a += b; }
inline Offset operator- (Offset a, Offset const &b) { return a -= b; }
inline Offset operator* (Offset a, double f) { return a *= f; }
inline Offset operator* (double f, Offset a) { return a *= f; }
inline Offset operator/ (Offset a, double f) { return a /= f; }
inline bool operator== (Offset const &a, Offset const &b)
{
  return a[X] == b[X] && a[Y] == b[Y];
}

// The product of a.x + i a.y and b.x + i b.y; (0, 0) when b.y is infinite.
Offset complex_multiply (Offset a, Offset b);
// The unit vector at ANGLE degrees, exact on the axes.
Offset offset_directed (double angle);

#endif // OFFSET_HH
