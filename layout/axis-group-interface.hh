#ifndef AXIS_GROUP_INTERFACE_HH
#define AXIS_GROUP_INTERFACE_HH

#include "grob.hh"

#include <string>
#include <vector>

class Skyline_pair;

// Groups other grobs: becomes their parent on its axes, and its extent
// is the union of theirs.  A staff's vertical group also owns the
// staff's outline and the estimates of its height before line breaking.
class Axis_group_interface
{
public:
  // Membership.
  static void add_element (Grob *me, Grob *element);
  static bool has_axis (Grob *me, Axis a);
  // ME, then the children of its elements, depth first.
  static void get_children (Grob *me, std::vector<Grob *> *found);

  // Extents.
  static SCM generic_group_extent (Grob *me, Axis a);
  static Interval relative_group_extent (std::vector<Grob *> const &elts,
                                         Grob *common, Axis a);
  static Interval
  relative_maybe_bound_group_extent (std::vector<Grob *> const &elts,
                                     Grob *common, Axis a, bool bound);
  static Interval generic_bound_extent (Grob *me, Grob *common, Axis a);
  static Interval staff_extent (Grob *me, Grob *refp, Axis ext_a,
                                Grob *staff, Axis parent_a);
  static SCM calc_common (Grob *me, Axis a);
  static double get_default_outside_staff_padding ();

  // Outlines and the placement of outside-staff grobs.
  static Skyline_pair skyline_spacing (Grob *me);
  static Grob *outside_staff_ancestor (Grob *me);

  // Pure heights over the columns START to END.
  static SCM internal_calc_pure_relevant_grobs (Grob *me,
                                                std::string const &name);
  static Interval combine_pure_heights (Grob *me, SCM measurements,
                                        vsize start, vsize end);
  static Interval part_of_line_pure_height (Grob *me, bool begin,
                                            vsize start, vsize end);
  static Interval begin_of_line_pure_height (Grob *me, vsize start);
  static Interval rest_of_line_pure_height (Grob *me, vsize start,
                                            vsize end);
  static Interval sum_partial_pure_heights (Grob *me, vsize start,
                                            vsize end);
  static Interval relative_pure_height (Grob *me, vsize start, vsize end);
  static Interval pure_group_height (Grob *me, vsize start, vsize end);

  // The spacing spec from ME to the staff below it.
  static SCM calc_maybe_pure_staff_staff_spacing (Grob *me, bool pure,
                                                  vsize start, vsize end);

  VO_DECLARE_SCHEME_CALLBACK (width, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (height, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (calc_x_common, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (calc_y_common, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (pure_height, (SCM, SCM, SCM));
  VO_DECLARE_SCHEME_CALLBACK (calc_pure_y_common, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (calc_pure_relevant_grobs, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (adjacent_pure_heights, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (calc_skylines, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (combine_skylines, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (calc_staff_staff_spacing, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (calc_pure_staff_staff_spacing, (SCM, SCM, SCM));

private:
  static constexpr double default_outside_staff_padding_ = 0.46;
};

// For tests and benchmarks: outside-staff placement measures each grob
// against every outline placed, walking both outlines whole, not only
// what lies within its reach.
extern bool outside_staff_measure_all;

// A column rank argument of a pure callback: an exact integer from 0 to
// 2147483647, else FALLBACK.
vsize pure_rank_arg (SCM x, vsize fallback);
// The end rank that stands for the whole score.
constexpr vsize PURE_END_OF_SCORE = 2147483647;

#endif // AXIS_GROUP_INTERFACE_HH
