/*
 * Turns two points and a style into a stencil. The line method reads the style property and hands
 * over to the zigzag, trill, dashed or solid builder, which take their measures from
 * Line_properties. Repeating styles adjust or count their periods against the length of the line,
 * and a limit on that count keeps a tiny period from producing a huge drawing. Arrow heads are
 * built separately, so a caller adds them to the line itself.
 */
#include "line-interface.hh"

#include <algorithm>
#include <cmath>

#include "international.hh"
#include "lookup.hh"
#include "warn.hh"

namespace
{
// More zigzag periods or trill elements than any page holds.
double const max_line_periods = 100000;

// The real value of property SYM, or FALLBACK.
double
real_property (Line_properties const &me, SCM sym, double fallback)
{
  SCM const v = me.get (sym);
  return scm_is_real (v) ? scm_to_double (v) : fallback;
}

double
thickness (Line_properties const &me)
{
  return me.line_thickness ()
         * real_property (me, vo_symbol2scm ("thickness"), 1.0);
}

bool
too_many_periods (Line_properties const &me, double n)
{
  // NaN fails this comparison too and is refused like a count above the limit.
  if (n <= max_line_periods)
    return false;
  located_at (me.where ())
    .warning (_f ("Not drawing a line of more than %d zigzag periods or "
                  "trill elements.",
                  static_cast<int> (max_line_periods)));
  return true;
}
} // namespace

Stencil
Line_interface::make_line (double th, Offset from, Offset to)
{
  SCM const expr = scm_list_n (
    vo_symbol2scm ("draw-line"), vo_from_double (th),
    vo_from_double (from[X]), vo_from_double (from[Y]),
    vo_from_double (to[X]), vo_from_double (to[Y]), SCM_UNDEFINED);
  Box b;
  b.add_point (from);
  b.add_point (to);
  // The points mark the middle of the stroke, so half the thickness is added on each side.
  b.widen (th / 2, th / 2);
  return Stencil (b, expr);
}

Stencil
Line_interface::make_dashed_line (double th, Offset from, Offset to,
                                  double period, double fraction)
{
  // The dash and the gap add up to one period: period 2 with fraction 0.25 gives 0.5 on and 1.5
  // off.
  double const on = std::clamp (fraction, 0.0, 1.0) * period;
  double const off = std::max (period - on, 0.0);
  Offset const d = to - from;
  SCM const expr = scm_list_n (
    vo_symbol2scm ("dashed-line"), vo_from_double (th), vo_from_double (on),
    vo_from_double (off), vo_from_double (d[X]), vo_from_double (d[Y]),
    vo_from_double (0.0), SCM_UNDEFINED);
  Box b;
  b.add_point (Offset (0, 0));
  b.add_point (d);
  b.widen (th / 2, th / 2);
  Stencil s (b, expr);
  // The expression holds only the vector d and starts at the origin, so the box is built there too
  // and both are moved together.
  s.translate (from);
  return s;
}

Stencil
Line_interface::line (Line_properties const &me, Offset from, Offset to)
{
  double const t = thickness (me);
  SCM const style = me.get (vo_symbol2scm ("style"));
  if (scm_is_eq (style, vo_symbol2scm ("zigzag")))
    return make_zigzag_line (me, from, to);
  if (scm_is_eq (style, vo_symbol2scm ("trill")))
    return make_trill_line (me, from, to);
  if (scm_is_eq (style, vo_symbol2scm ("none")))
    return Stencil ();

  bool const dotted = scm_is_eq (style, vo_symbol2scm ("dotted-line"));
  // An unset or unknown style falls through to a solid line.
  if (!dotted && !scm_is_eq (style, vo_symbol2scm ("dashed-line")))
    return make_line (t, from, to);

  double const fraction
    = dotted ? 0.0
             : std::clamp (
                 real_property (me, vo_symbol2scm ("dash-fraction"), 0.4),
                 0.0, 1.0);
  double period = me.staff_space ()
                  * real_property (me, vo_symbol2scm ("dash-period"), 1.0);
  // Written as a negation so that a NaN period is refused as well.
  if (!(period > 0))
    return Stencil ();
  double const len = (to - from).length ();
  // k whole periods and a last dash of the fraction fill the line.
  double const k = std::nearbyint ((len - fraction * period) / period);
  // Length 10, period 3 and fraction 0.4 give k = 3 and a period of 10 / 3.4, about 2.94, so the
  // last dash ends at the end of the line. A line too short for one period keeps the period asked
  // for.
  if (k > 0 && std::isfinite (k))
    period = len / (k + fraction);
  return make_dashed_line (t, from, to, period, fraction);
}

Stencil
Line_interface::make_zigzag_line (Line_properties const &me, Offset from,
                                  Offset to)
{
  double const t = thickness (me);
  double const ss = me.staff_space ();
  double w = ss * real_property (me, vo_symbol2scm ("zigzag-width"), 1.0);
  double const len = (to - from).length ();
  double const n = std::ceil (len / w);
  // A line of length zero gives n = 0 or NaN and draws nothing; a zero width on a real line gives
  // infinity and is stopped by the period limit.
  if (!(n > 0) || too_many_periods (me, n))
    return Stencil ();
  // Rounding n up means the width can only shrink: length 10 with width 3 becomes 4 periods of
  // 2.5.
  w = len / n;
  double const l = w * real_property (me, vo_symbol2scm ("zigzag-length"), 1.0);
  // l is the length of one arm, which spans w / 2 along the line, so h follows from Pythagoras. An
  // arm no longer than that leaves no height and the zigzag turns flat.
  double const h = l > w / 2 ? std::sqrt (l * l - w * w / 4) : 0.0;

  Offset const d = (to - from).direction ();
  // d is a unit vector used as a complex number, so multiplying by it turns a point from the X
  // axis to the line's direction.
  Offset const a = complex_multiply (Offset (0, -h / 2), d);
  Offset const b = complex_multiply (Offset (w / 2, h / 2), d);
  Offset const c = complex_multiply (Offset (w, -h / 2), d);
  Stencil period = make_line (t, a, b);
  period.add_stencil (make_line (t, b, c));

  Stencil total;
  // Each period ends where the next begins. Its place is computed from the start rather than from
  // the previous copy, so rounding does not add up.
  for (long i = 0; i < static_cast<long> (n); i++)
    total.add_stencil (
      period.translated (from + complex_multiply (Offset (i * w, 0), d)));
  return total;
}

Stencil
Line_interface::make_trill_line (Line_properties const &me, Offset from,
                                 Offset to)
{
  Offset dz = to - from;
  zero_improbable_offset (&dz, "make_trill_line");

  Stencil elt = me.trill_element ();
  elt.align_to (Y, 0);
  double const elt_len = elt.extent (X).length ();
  // An element without width would never lengthen the row, and the loop below could not end.
  if (elt_len <= 0)
    {
      programming_error ("can't find scripts.trill_element");
      return Stencil ();
    }
  double const len = dz.length ();
  if (too_many_periods (me, len / elt_len))
    return Stencil ();

  Stencil line;
  // At least one element is drawn, even on a shorter line. More follow while they fit: length 10
  // with elements of 3 gives three, so the row is 9 long.
  do
    line.add_at_edge (X, RIGHT, elt, 0);
  while (len > line.extent (X).length () + elt_len);

  // The row is turned only once complete, because add_at_edge stacks along an axis and not along a
  // slanted line.
  line.rotate (dz.angle_degrees (), Offset (-1, 0));
  line.translate (from);
  return line;
}

Stencil
Line_interface::make_arrow (Offset begin, Offset end, double th,
                            double length, double width)
{
  Offset const d = (end - begin).direction ();
  // The tip is the origin and the head points along positive X. The base reaches width to either
  // side, so it is twice that across.
  std::vector<Offset> points = {
    Offset (0, 0),
    Offset (-length, width),
    Offset (-length, -width),
  };
  for (Offset &p : points)
    p = complex_multiply (p, d) + end;
  return Lookup::round_filled_polygon (points, th, -1);
}

Stencil
Line_interface::arrows (Line_properties const &me, Offset from, Offset to,
                        bool from_arrow, bool to_arrow)
{
  Stencil a;
  if (!from_arrow && !to_arrow)
    return a;
  double const t = thickness (me);
  double const ss = me.staff_space ();
  // A length or width set by property is taken as it stands; only the defaults scale with the
  // staff space, unlike zigzag-width.
  double const length
    = real_property (me, vo_symbol2scm ("arrow-length"), 1.3 * ss);
  double const width
    = real_property (me, vo_symbol2scm ("arrow-width"), 0.5 * ss);
  if (to_arrow)
    a.add_stencil (make_arrow (from, to, t, length, width));
  // The exchanged arguments put the tip at from, pointing away from the line.
  if (from_arrow)
    a.add_stencil (make_arrow (to, from, t, length, width));
  return a;
}
