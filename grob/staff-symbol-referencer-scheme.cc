/*
 * Gives Scheme code read access to the staff queries of Staff_symbol_referencer. A call checks
 * that its first argument is a grob, unwraps it, asks the C++ class and wraps the answer as a
 * Scheme number or boolean. Nothing is stored between calls, so what a grob without a staff yields
 * is decided by the class, except in the line test, which looks up the staff symbol itself.
 */
#include "staff-symbol-referencer.hh"

#include "staff-symbol.hh"

#include <climits>
#include <cmath>

VO_DEFINE (vo_staff_symbol_staff_space, "vo:staff-symbol-staff-space", 1, 0,
           0, (SCM grob),
           "Returns the current staff-space height in the staff associated"
           " with @var{grob}, expressed as a multiple of the default height"
           " of a staff-space in the traditional five-line staff.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  return vo_from_double (Staff_symbol_referencer::staff_space (unsmob<Grob> (grob)));
}

VO_DEFINE (vo_staff_symbol_line_thickness, "vo:staff-symbol-line-thickness",
           1, 0, 0, (SCM grob),
           "Returns the current staff-line thickness in the staff associated"
           " with @var{grob}, expressed as a multiple of the current"
           " staff-space height.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  return vo_from_double (
    Staff_symbol_referencer::line_thickness (unsmob<Grob> (grob)));
}

VO_DEFINE (vo_staff_symbol_staff_radius, "vo:staff-symbol-staff-radius", 1, 0,
           0, (SCM grob),
           "Returns the radius of the staff associated with @var{grob}.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  return vo_from_double (
    Staff_symbol_referencer::staff_radius (unsmob<Grob> (grob)));
}

VO_DEFINE (vo_grob_staff_position, "vo:grob-staff-position", 1, 0, 0,
           (SCM sg),
           "Return the Y-position of @var{sg} relative to the staff.")
{
  VO_ASSERT_SMOB (Grob, sg, 1);
  // For example, 2.9999999 lies within 1e-6 of 3 and becomes the exact integer 3, while 2.5 stays
  // real. The range test must come before the cast, since converting an out-of-range double to int
  // is undefined.
  double const p = Staff_symbol_referencer::get_position (unsmob<Grob> (sg));
  // Near an integer (and in range): that exact integer, else the real.
  if (std::isfinite (p) && std::fabs (std::nearbyint (p) - p) < 1e-6
      && std::fabs (p) < INT_MAX)
    return scm_from_int (static_cast<int> (round_halfway_up (p)));
  return vo_from_double (p);
}

VO_DEFINE (vo_position_on_line_p, "vo:position-on-line?", 2, 0, 0,
           (SCM sg, SCM spos),
           "Return whether @var{spos} is on a line of the staff associated"
           " with the grob @var{sg} (even on an extender line).")
{
  VO_ASSERT_SMOB (Grob, sg, 1);
  VO_ASSERT_TYPE (scm_is_number, spos, 2);
  Grob *st = Staff_symbol_referencer::get_staff_symbol (unsmob<Grob> (sg));
  // Being a number is not enough for from_scm<int>, so this second check on the same argument has
  // to stand before the conversion.
  VO_ASSERT_TYPE (is_scm<int>, spos, 2);
  int const pos = from_scm<int> (spos);
  // Without a staff symbol the answer is #f, not an error.
  return scm_from_bool (st && Staff_symbol::on_line (st, pos, true));
}
