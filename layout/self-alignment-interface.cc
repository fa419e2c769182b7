/*
 * Computes offsets that line up a point of a grob with its own reference point or with a point of
 * its parent. The Scheme callbacks unpack the grob, fix the axis and call aligned_on_self,
 * centered_on_object or aligned_on_parent. The first and last of these read alignment properties
 * and turn them into a coordinate with point_at. A missing alignment or an empty extent
 * contributes 0 to the result instead of raising an error.
 */
#include "self-alignment-interface.hh"

#include "axis-group-interface.hh"
#include "grob-interface.hh"
#include "international.hh"
#include "note-column.hh"
#include "paper-column.hh"
#include "stencil.hh"
#include "warn.hh"

#include <cmath>

namespace
{
// -1 gives the left end, 0 the centre and 1 the right end; values beyond those land outside the
// interval. For [2, 6] and d = 0.5 the result is (0.5 * 2 + 1.5 * 6) / 2 = 5.
double
point_at (Interval const &i, double d)
{
  return ((1 - d) * i[LEFT] + (1 + d) * i[RIGHT]) / 2;
}

// A real alignment value that is not NaN.
bool
alignment_value (SCM x, double *d)
{
  if (!scm_is_real (x))
    return false;
  *d = scm_to_double (x);
  return !std::isnan (*d);
}

// Stays silent for a grob that draws nothing, since an empty extent is expected there.
void
warn_empty_extent (Grob *g)
{
  Stencil const *s = g->get_stencil ();
  if (s && !s->is_empty ())
    g->warning (g->name () + _ (" has empty extent and non-empty stencil."));
}

SCM
self_alignment_symbol (Axis a)
{
  return a == X ? vo_symbol2scm ("self-alignment-X")
                : vo_symbol2scm ("self-alignment-Y");
}

SCM
parent_alignment_symbol (Axis a)
{
  return a == X ? vo_symbol2scm ("parent-alignment-X")
                : vo_symbol2scm ("parent-alignment-Y");
}
} // namespace

// The sign is flipped because the grob moves, not the point: an extent of [0, 4] with alignment 0
// has its point at 2, so the offset is -2.
SCM
Self_alignment_interface::aligned_on_self (Grob *me, Axis a, bool pure,
                                           int start, int end)
{
  double d;
  if (!alignment_value (me->internal_get_property (self_alignment_symbol (a)),
                        &d))
    return vo_from_double (0.0);
  Interval const ext = me->maybe_pure_extent (me, a, pure, start, end);
  if (ext.is_empty ())
    {
      warn_empty_extent (me);
      return vo_from_double (0.0);
    }
  return vo_from_double (-point_at (ext, d));
}

// Returns the middle of the parent in the parent's own coordinates. The extent of the grob being
// placed plays no part, so it is its reference point that lands there.
SCM
Self_alignment_interface::centered_on_object (Grob *him, Axis a)
{
  if (!him)
    return vo_from_double (0.0);
  return vo_from_double (robust_relative_extent (him, him, a).center ());
}

// Adds two independent terms, minus the grob's own point and plus the parent's. With extents [0,
// 4] and [0, 10] and both alignments 0 this gives -2 + 5 = 3, which puts the two centres together.
SCM
Self_alignment_interface::aligned_on_parent (Grob *me, Axis a)
{
  Grob *him = me->get_parent (a);
  Interval him_ext;
  if (!him)
    him_ext = Interval ();
  else if (has_interface<Paper_column> (him))
    him_ext = Paper_column::get_interface_extent (
      him, Grob_interface<Note_column>::interface_symbol_, a);
  else if (scm_is_eq (get_property (me, "X-align-on-main-noteheads"),
                      SCM_BOOL_T)
           && has_interface<Note_column> (him))
    him_ext = Note_column::calc_main_extent (him);
  else
    him_ext = him->extent (him, a);

  SCM self = me->internal_get_property (self_alignment_symbol (a));
  SCM par = me->internal_get_property (parent_alignment_symbol (a));
  // Only the empty list falls back to the self alignment. Any other value that is not a usable
  // number leaves the parent term out.
  if (scm_is_null (par))
    par = self;

  double x = 0.0;
  double d;
  if (alignment_value (self, &d))
    {
      Interval const ext = me->extent (me, a);
      if (ext.is_empty ())
        warn_empty_extent (me);
      else
        x -= point_at (ext, d);
    }
  if (him && alignment_value (par, &d))
    {
      // An empty parent extent drops this term alone; the shift from the grob's own alignment is
      // kept.
      if (him_ext.is_empty ())
        warn_empty_extent (him);
      else
        x += point_at (him_ext, d);
    }
  return vo_from_double (x);
}

void
Self_alignment_interface::set_aligned_on_parent (Grob *me, Axis a)
{
  add_offset_callback (me,
                       a == X ? aligned_on_x_parent_proc
                              : aligned_on_y_parent_proc,
                       a);
}

VO_MAKE_SCHEME_CALLBACK (Self_alignment_interface, x_aligned_on_self, 1);
SCM
Self_alignment_interface::x_aligned_on_self (SCM element)
{
  Grob *me = vo_smob_arg<Grob> (
    element, 1, "Self_alignment_interface::x_aligned_on_self");
  return aligned_on_self (me, X, false, 0, 0);
}

VO_MAKE_SCHEME_CALLBACK (Self_alignment_interface, y_aligned_on_self, 1);
SCM
Self_alignment_interface::y_aligned_on_self (SCM element)
{
  Grob *me = vo_smob_arg<Grob> (
    element, 1, "Self_alignment_interface::y_aligned_on_self");
  return aligned_on_self (me, Y, false, 0, 0);
}

VO_MAKE_SCHEME_CALLBACK (Self_alignment_interface, pure_y_aligned_on_self, 3);
SCM
Self_alignment_interface::pure_y_aligned_on_self (SCM element, SCM start,
                                                  SCM end)
{
  Grob *me = vo_smob_arg<Grob> (
    element, 1, "Self_alignment_interface::pure_y_aligned_on_self");
  // The pure variant passes on the range of column ranks, with 0 and PURE_END_OF_SCORE as the
  // fallbacks for its ends.
  return aligned_on_self (me, Y, true, int (pure_rank_arg (start, 0)),
                          int (pure_rank_arg (end, PURE_END_OF_SCORE)));
}

VO_MAKE_SCHEME_CALLBACK (Self_alignment_interface, centered_on_x_parent, 1);
SCM
Self_alignment_interface::centered_on_x_parent (SCM element)
{
  Grob *me = vo_smob_arg<Grob> (
    element, 1, "Self_alignment_interface::centered_on_x_parent");
  return centered_on_object (me->get_parent (X), X);
}

VO_MAKE_SCHEME_CALLBACK (Self_alignment_interface, centered_on_y_parent, 1);
SCM
Self_alignment_interface::centered_on_y_parent (SCM element)
{
  Grob *me = vo_smob_arg<Grob> (
    element, 1, "Self_alignment_interface::centered_on_y_parent");
  return centered_on_object (me->get_parent (Y), Y);
}

VO_MAKE_SCHEME_CALLBACK (Self_alignment_interface, aligned_on_x_parent, 1);
SCM
Self_alignment_interface::aligned_on_x_parent (SCM element)
{
  Grob *me = vo_smob_arg<Grob> (
    element, 1, "Self_alignment_interface::aligned_on_x_parent");
  return aligned_on_parent (me, X);
}

VO_MAKE_SCHEME_CALLBACK (Self_alignment_interface, aligned_on_y_parent, 1);
SCM
Self_alignment_interface::aligned_on_y_parent (SCM element)
{
  Grob *me = vo_smob_arg<Grob> (
    element, 1, "Self_alignment_interface::aligned_on_y_parent");
  return aligned_on_parent (me, Y);
}

ADD_INTERFACE (Self_alignment_interface,
               "Position this object on itself and/or on its parent.  To this"
               " end, the following functions are provided:\n"
               "\n"
               "@table @code\n"
               "@item Self_alignment_interface::[xy]_aligned_on_self\n"
               "Align self on reference point, using @code{self-alignment-X}"
               " and @code{self-alignment-Y}.@item"
               " Self_alignment_interface::aligned_on_[xy]_parent\n"
               "@item Self_alignment_interface::centered_on_[xy]_parent\n"
               "Shift the object so its own reference point is centered on"
               " the extent of the parent\n"
               "@end table\n",
               "parent-alignment-X parent-alignment-Y self-alignment-X"
               " self-alignment-Y X-align-on-main-noteheads");
