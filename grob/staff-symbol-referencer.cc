/*
 * Converts between vertical coordinates and staff positions, two of which make one staff space. A
 * query first finds the staff symbol through get_staff_symbol and has its own fallback when there
 * is none. The normal and pure forms of reading and setting a position share one internal routine
 * each, told apart by a flag, and the rounding and comparing methods build on the reading side.
 */
#include "staff-symbol-referencer.hh"

#include "grob-interface.hh"
#include "staff-symbol.hh"
#include "warn.hh"

#include <climits>
#include <cmath>

// A staff symbol counts as its own staff, so the queries also work when handed the staff itself.
// Callers must be ready for a null result.
Grob *
Staff_symbol_referencer::get_staff_symbol (Grob *me)
{
  if (has_interface<Staff_symbol> (me))
    return me;
  return unsmob<Grob> (get_object (me, "staff-symbol"));
}

double
Staff_symbol_referencer::staff_space (Grob *me)
{
  if (Grob *st = get_staff_symbol (me))
    return Staff_symbol::staff_space (st);
  // With a unit space, conversions for a grob without a staff still give finite values instead of
  // failing.
  return 1.0;
}

double
Staff_symbol_referencer::line_thickness (Grob *me)
{
  if (Grob *st = get_staff_symbol (me))
    return Staff_symbol::get_line_thickness (st);
  return grob_layout_dimension (me, vo_symbol2scm ("line-thickness"), 0.0);
}

// Takes the distance from the staff symbol to the grob under a common Y reference point and
// divides it by half a staff space: y = 1.5, sy = 0.5 and space = 1.0 give position 2. Without a
// staff, twice the offset from the Y parent stands in; without a common reference point, the
// staff-position property does.
double
Staff_symbol_referencer::internal_get_position (Grob *me, bool pure)
{
  Grob *st = get_staff_symbol (me);
  if (!st)
    return 2 * me->relative_coordinate (me->get_parent (Y), Y);
  Grob *c = me->common_refpoint (st, Y);
  if (!c)
    {
      SCM p = get_property (me, "staff-position");
      return scm_is_real (p) ? scm_to_double (p) : 0.0;
    }
  double const y = pure ? me->pure_relative_y_coordinate (c, 0, INT_MAX)
                        : me->relative_coordinate (c, Y);
  double const sy = st->relative_coordinate (c, Y);
  double const space = Staff_symbol::staff_space (st);
  // Guards the division below; a staff with no space between its lines puts its grobs at position
  // 0.
  if (space == 0.0)
    return 0.0;
  return 2 * (y - sy) / space;
}

double
Staff_symbol_referencer::get_position (Grob *me)
{
  return internal_get_position (me, false);
}

double
Staff_symbol_referencer::pure_get_position (Grob *me)
{
  return internal_get_position (me, true);
}

int
rounded_staff_position (double p)
{
  double const r = std::nearbyint (p);
  // Written as a negated range test so that NaN, for which both comparisons are false, also takes
  // the error path and does not reach the cast.
  if (!(r >= INT_MIN && r <= INT_MAX))
    {
      programming_error ("staff position out of range: " + std::to_string (p));
      return 0;
    }
  return static_cast<int> (r);
}

int
Staff_symbol_referencer::get_rounded_position (Grob *me)
{
  return rounded_staff_position (get_position (me));
}

int
Staff_symbol_referencer::pure_get_rounded_position (Grob *me)
{
  return rounded_staff_position (pure_get_position (me));
}

void
Staff_symbol_referencer::internal_set_position (Grob *me, double target,
                                                bool pure)
{
  double current = 0.0;
  if (Grob *st = get_staff_symbol (me))
    if (me->common_refpoint (st, Y))
      current = internal_get_position (me, pure);
  // Translation is relative, so the current position is subtracted first: target 4, current 1 and
  // a staff space of 1.0 move the grob up by 1.5. If there is no staff or common reference point,
  // current stays 0 and the whole target is added as a shift.
  me->translate_axis (staff_space (me) * (target - current) * 0.5, Y);
}

void
Staff_symbol_referencer::set_position (Grob *me, double position)
{
  internal_set_position (me, position, false);
}

void
Staff_symbol_referencer::pure_set_position (Grob *me, double position)
{
  internal_set_position (me, position, true);
}

bool
Staff_symbol_referencer::on_line (Grob *me, int position)
{
  Grob *st = get_staff_symbol (me);
  return st && Staff_symbol::on_line (st, position, true);
}

bool
Staff_symbol_referencer::on_staff_line (Grob *me, int position)
{
  Grob *st = get_staff_symbol (me);
  // The false flag leaves out extender lines, which on_line counts.
  return st && Staff_symbol::on_line (st, position, false);
}

Interval
Staff_symbol_referencer::staff_span (Grob *me)
{
  if (me)
    if (Grob *st = get_staff_symbol (me))
      return Staff_symbol::line_span (st);
  return Interval ();
}

double
Staff_symbol_referencer::staff_radius (Grob *me)
{
  // Line spans are in positions, so half the length is halved again to get staff spaces: a span
  // from -4 to 4 gives 8 / 4 = 2.
  return staff_span (me).length () / 4;
}

Interval
Staff_symbol_referencer::extent_in_staff (Grob *me)
{
  Grob *st = get_staff_symbol (me);
  Grob *c = st ? me->common_refpoint (st, Y) : nullptr;
  if (!c)
    return Interval ();
  Interval e = me->extent (c, Y);
  // Shifts the extent so that zero is the staff symbol's reference point. The result stays in
  // coordinate units and is not converted to positions.
  e.translate (-st->relative_coordinate (c, Y));
  return e;
}

int
Staff_symbol_referencer::compare_position (Grob *const &a, Grob *const &b)
{
  double const d = get_position (a) - get_position (b);
  // Yields 1, 0 or -1; a NaN difference fails both tests and compares as equal.
  return (d > 0) - (d < 0);
}

bool
Staff_symbol_referencer::position_less (Grob *const &a, Grob *const &b)
{
  return get_position (a) < get_position (b);
}

bool
Staff_symbol_referencer::pure_position_less (Grob *const &a, Grob *const &b)
{
  return pure_get_position (a) < pure_get_position (b);
}

// Turns the staff-position property into a Y offset, the reverse of reading a position: position 3
// with a staff space of 1.0 gives 1.5. A value that is not a real number gives offset 0.
VO_MAKE_SCHEME_CALLBACK (Staff_symbol_referencer, callback, 1);
SCM
Staff_symbol_referencer::callback (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Staff_symbol_referencer::callback");
  SCM pos = get_property (me, "staff-position");
  double off = 0.0;
  if (scm_is_real (pos))
    off = scm_to_double (pos) * staff_space (me) * 0.5;
  return vo_from_double (off);
}

ADD_INTERFACE (Staff_symbol_referencer,
               "An object whose Y@tie{}position is meant relative to a staff"
               " symbol.  These usually have"
               " @code{Staff_symbol_referencer::callback} in their"
               " @code{Y-offset-callbacks}.",
               "staff-position ");
