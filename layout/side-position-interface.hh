#ifndef SIDE_POSITION_INTERFACE_HH
#define SIDE_POSITION_INTERFACE_HH

#include "grob.hh"

#include <vector>

// Places a grob (the victim) beside its supports along one axis, by
// their outlines.
class Side_position_interface
{
public:
  // Adds SUPPORT to the unordered `side-support-elements` of ME.
  static void add_support (Grob *me, Grob *support);
  // Sets `side-axis` and chains the placement callback of A onto the
  // offset, unless an axis is set already.
  static void set_axis (Grob *me, Axis a);
  // `side-axis`; 2 (no axis) when unset.
  static int get_axis (Grob *me);
  // The supports, accidental placements replaced by their accidentals,
  // each once, in the order they were made (a null entry first).
  static std::vector<Grob *> get_support_set (Grob *me);
  // The offset of ME from its parent on A that puts it beside its
  // supports.  IMPROBABLE, when given, is set when the offset was
  // improbable under strict infinity checking: the caller raises.
  static SCM aligned_side (Grob *me, Axis a, bool pure, int start, int end,
                           double *current_off, bool *improbable = nullptr);

  VO_DECLARE_SCHEME_CALLBACK (x_aligned_side, (SCM element, SCM current));
  VO_DECLARE_SCHEME_CALLBACK (y_aligned_side, (SCM element, SCM current));
  VO_DECLARE_SCHEME_CALLBACK (pure_y_aligned_side,
                              (SCM element, SCM start, SCM end, SCM current));
  VO_DECLARE_SCHEME_CALLBACK (calc_cross_staff, (SCM element));
  VO_DECLARE_SCHEME_CALLBACK (move_to_extremal_staff, (SCM element));
};

#endif // SIDE_POSITION_INTERFACE_HH
