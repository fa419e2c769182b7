#ifndef SELF_ALIGNMENT_INTERFACE_HH
#define SELF_ALIGNMENT_INTERFACE_HH

#include "grob.hh"

// Offsets that put a chosen point of a grob on its reference point, or
// on a chosen point of its parent.  An alignment d picks the point
// ((1 - d) L + (1 + d) R) / 2 of [L, R].
class Self_alignment_interface
{
public:
  static SCM aligned_on_self (Grob *me, Axis a, bool pure, int start,
                              int end);
  static SCM centered_on_object (Grob *him, Axis a);
  static SCM aligned_on_parent (Grob *me, Axis a);
  static void set_aligned_on_parent (Grob *me, Axis a);

  VO_DECLARE_SCHEME_CALLBACK (x_aligned_on_self, (SCM element));
  VO_DECLARE_SCHEME_CALLBACK (y_aligned_on_self, (SCM element));
  VO_DECLARE_SCHEME_CALLBACK (pure_y_aligned_on_self,
                              (SCM element, SCM start, SCM end));
  VO_DECLARE_SCHEME_CALLBACK (centered_on_x_parent, (SCM element));
  VO_DECLARE_SCHEME_CALLBACK (centered_on_y_parent, (SCM element));
  VO_DECLARE_SCHEME_CALLBACK (aligned_on_x_parent, (SCM element));
  VO_DECLARE_SCHEME_CALLBACK (aligned_on_y_parent, (SCM element));
};

#endif // SELF_ALIGNMENT_INTERFACE_HH
