#ifndef BOX_HH
#define BOX_HH

#include "interval.hh"
#include "offset.hh"
#include "smobs.hh"

inline Axis
other_axis (Axis a)
{
  return a == X ? Y : X;
}

// Multiplies both ends of I by F, exchanging them for a negative F; a
// reversed interval (the empty one included) is left alone.
void scale_interval (Interval &i, double f);

// The rectangle a drawing is taken to occupy: an interval per axis.
class Box : public Simple_smob<Box>
{
  Interval interval_a_[2];

public:
  static constexpr char const *type_p_name_ = "vo:box?";

  Box ();
  Box (Interval const &x, Interval const &y);

  Interval &operator[] (Axis a) { return interval_a_[a]; }
  Interval operator[] (Axis a) const { return interval_a_[a]; }

  // Empty means the canonical [+inf, -inf], nothing weaker.
  bool is_empty (Axis a) const;
  bool is_empty () const;
  void set_empty ();

  void translate (Offset o);
  void unite (Box const &b);
  void intersect (Box const &b);
  void scale (double f);
  void add_point (Offset p);
  Offset center () const;
  void widen (double x, double y);
  double area () const;
  void print () const;
};

#endif // BOX_HH
