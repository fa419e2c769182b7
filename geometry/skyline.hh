#ifndef SKYLINE_HH
#define SKYLINE_HH

#include <libguile.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "box.hh"
#include "drul-array.hh"
#include "interval.hh"
#include "offset.hh"
#include "smobs.hh"
#include "vora-guile-macros.hh"

class Skyline_pair;

// Infinite in the geometry code: beyond the largest finite double.
inline bool
is_geometry_infinite (double x)
{
  return std::fabs (x) > DBL_MAX;
}

// One straight piece of an outline: the line intercept + slope x over
// extent_.  Heights are stored multiplied by the skyline's direction.
struct Building
{
  Interval extent_;
  double intercept_;
  double slope_;

  // The empty building: nothing over the whole horizon.
  Building ();
  Building (double start, double start_height, double end_height, double end);
  Building (Box const &b, Axis horizon_axis, Direction sky);

  static Building gap (double start, double end);

  void precompute (double start_height, double end_height);
  double height (double x) const
  {
    return is_geometry_infinite (x) ? intercept_ : intercept_ + slope_ * x;
  }
  double start () const { return extent_[LEFT]; }
  double end () const { return extent_[RIGHT]; }
  bool above (Building const &other, double x) const;
  // Where the lines of this and OTHER cross; -inf when undefined.
  double intersection_x (Building const &other) const;
  void print () const;
};

// The piecewise-linear outline of one side of a drawing along a horizon
// axis: the top for UP, the bottom for DOWN.
class Skyline : public Simple_smob<Skyline>
{
  std::vector<Building> buildings_;
  Direction sky_;

public:
  static constexpr char const *type_p_name_ = "vo:skyline?";

  Skyline ();
  explicit Skyline (Direction sky);
  Skyline (Box const &b, Axis horizon_axis, Direction sky);
  Skyline (std::vector<Box> const &boxes, Axis horizon_axis, Direction sky);
  Skyline (std::vector<Drul_array<Offset>> const &segments, Axis horizon_axis,
           Direction sky);
  Skyline (std::vector<Skyline_pair> const &pairs, Direction sky);

  std::vector<Building> const &buildings () const { return buildings_; }

  void merge (Skyline const &other);
  void set_minimum_height (double h);
  void raise (double r);
  void shift (double s);
  void clear ();
  // Gives back the spare room that building up left in the buildings.
  void shrink_to_fit () { buildings_.shrink_to_fit (); }
  double distance (Skyline const &other, double horizon_padding = 0) const;
  // The buildings that meet [LO, HI], the horizon beyond them empty.
  Skyline slice (double lo, double hi) const;
  double touching_point (Skyline const &other,
                         double horizon_padding = 0) const;
  double height (double x) const;
  double max_height () const;
  double max_height_position () const;
  double left () const;
  double right () const;
  Direction direction () const { return sky_; }
  bool is_empty () const;
  Skyline padded (double horizon_padding) const;
  std::vector<Offset> to_points (Axis horizon_axis) const;
  void print () const;
  void print_points () const;

  static std::vector<Building>
  internal_build_skyline (std::vector<Building> *buildings);
  static void internal_merge_skyline (std::vector<Building> const *sb,
                                      std::vector<Building> const *sc,
                                      std::vector<Building> *result);
  double internal_distance (Skyline const &other, double horizon_padding,
                            double *touch_point) const;
  double internal_distance (Skyline const &other, double *touch_point) const;

  // The heap copy also tells the collector how much it holds, so that
  // large outlines drive collection.
  SCM smobbed_copy () const;

  VO_DECLARE_SCHEME_CALLBACK (get_height, (SCM sky, SCM x));
  VO_DECLARE_SCHEME_CALLBACK (get_max_height, (SCM sky));
  VO_DECLARE_SCHEME_CALLBACK (get_max_height_position, (SCM sky));
  VO_DECLARE_SCHEME_CALLBACK (get_distance, (SCM sky, SCM other, SCM pad));
  VO_DECLARE_SCHEME_CALLBACK (get_touching_point,
                              (SCM sky, SCM other, SCM pad));
};

#endif // SKYLINE_HH
