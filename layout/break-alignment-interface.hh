#ifndef BREAK_ALIGNMENT_INTERFACE_HH
#define BREAK_ALIGNMENT_INTERFACE_HH

#include "grob.hh"

#include <vector>

class Item;

// The break alignment of a column: orders its break-aligned groups and
// places them left to right at their spacing distances.
class Break_alignment_interface
{
public:
  static void add_element (Grob *me, Grob *toadd);
  // The order list of ME's break direction, #f when there is none.
  static SCM break_align_order (Item *me);
  static std::vector<Grob *> ordered_elements (Grob *me);
  VO_DECLARE_SCHEME_CALLBACK (calc_positioning_done, (SCM));
};

// A group of the items of one break-align symbol in a column.
class Break_aligned_interface
{
public:
  static Direction calc_joint_anchor_alignment (Grob *me);
  VO_DECLARE_SCHEME_CALLBACK (calc_average_anchor, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (calc_joint_anchor_alignment, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (calc_extent_aligned_anchor, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (calc_break_visibility, (SCM));
};

// An object placed on one of the break-aligned groups of its column.
class Break_alignable_interface
{
public:
  static Grob *find_parent (Grob *me);
  VO_DECLARE_SCHEME_CALLBACK (find_parent, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (self_align_callback, (SCM));
};

#endif // BREAK_ALIGNMENT_INTERFACE_HH
