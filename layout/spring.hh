#ifndef SPRING_HH
#define SPRING_HH

#include "smobs.hh"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// An elastic distance between two neighbours: its length at force 0, the
// shortest length it may take and how much it gives per unit of force.
class Spring : public Simple_smob<Spring>
{
  double distance_ = 1.0;
  double min_distance_ = 1.0;
  double inverse_stretch_strength_ = 1.0;
  double inverse_compress_strength_ = 1.0;
  // The force at which the spring reaches its minimum.
  double blocking_force_ = 0.0;

  // Reports a length asked at an infinite force; the force to use.
  static double cruelty ();
  static void insane_blocking_force ();

public:
  static SCM equal_p (SCM a, SCM b);

  Spring ();
  Spring (double distance, double min_distance);

  double distance () const { return distance_; }
  double min_distance () const { return min_distance_; }
  double inverse_stretch_strength () const { return inverse_stretch_strength_; }
  double inverse_compress_strength () const
  {
    return inverse_compress_strength_;
  }
  double blocking_force () const { return blocking_force_; }

  void set_distance (double d);
  void set_min_distance (double d);
  void ensure_min_distance (double d);
  void set_inverse_stretch_strength (double s);
  void set_inverse_compress_strength (double s);
  // Makes the minimum the length at F: how a rod is folded in.
  void set_blocking_force (double f)
  {
    if (!std::isfinite (f)) [[unlikely]]
      {
        insane_blocking_force ();
        return;
      }
    // Unblocked, so that the new minimum is the plain length at F.
    blocking_force_ = -std::numeric_limits<double>::infinity ();
    min_distance_ = length (f);
    update_blocking_force ();
  }
  void set_default_strength ();
  void set_default_stretch_strength ();
  void set_default_compress_strength ();
  void update_blocking_force ()
  {
    double const s = min_distance_ > distance_ ? inverse_stretch_strength_
                                               : inverse_compress_strength_;
    blocking_force_ = s > 0 ? (min_distance_ - distance_) / s : 0.0;
  }

  // Inline: the spacer calls these for every spring of every range.
  double length (double f) const
  {
    double g = std::max (blocking_force_, f);
    double const s
      = g < 0 ? inverse_compress_strength_ : inverse_stretch_strength_;
    if (std::isinf (g)) [[unlikely]]
      g = cruelty ();
    return std::max (distance_ + g * s, min_distance_);
  }
  Spring &operator*= (double x);
  bool operator> (Spring const &other) const
  {
    return blocking_force_ > other.blocking_force_;
  }
};

// One spring standing for several parallel ones; SPRINGS is not empty.
Spring merge_springs (std::vector<Spring> const &springs);

#endif // SPRING_HH
