/*
 * Computes where a breathing sign sits on its staff and draws the chant divisions as vertical
 * strokes. The drawing callbacks choose a vertical span in staff positions and hand it to stroke,
 * which scales it to real lengths and applies the thickness; finalis sets two such strokes side by
 * side. offset_callback works apart from them and may store a direction in the grob.
 */
#include "breathing-sign.hh"

#include "directional-element-interface.hh"
#include "grob-interface.hh"
#include "grob.hh"
#include "lookup.hh"
#include "staff-symbol-referencer.hh"
#include "staff-symbol.hh"
#include "stencil.hh"

#include <algorithm>
#include <vector>

namespace
{
// One stroke over Y, in staff positions, from x = 0 to the stroke width.
Stencil
stroke (Grob *me, Interval y)
{
  // The staff line thickness is the unit: a `thickness' of 2 makes the stroke twice as wide as a
  // staff line.
  double t = Staff_symbol_referencer::line_thickness (me);
  SCM const factor = get_property (me, "thickness");
  if (scm_is_real (factor))
    t *= scm_to_double (factor);
  // A staff position is half a staff space, so at staff space 1 the span -3 to 3 becomes -1.5 to
  // 1.5. An empty span is left unscaled.
  double const half = Staff_symbol_referencer::staff_space (me) / 2;
  if (!y.is_empty ())
    y = Interval (y[DOWN] * half, y[UP] * half);
  double const blot
    = grob_layout_dimension (me, vo_symbol2scm ("blot-diameter"), 0.0);
  return Lookup::round_filled_box (Box (Interval (0, t), y), blot, me);
}

SCM
drawn (Stencil const &s)
{
  return s.smobbed_copy ();
}
} // namespace

VO_MAKE_SCHEME_CALLBACK (Breathing_sign, offset_callback, 1);
SCM
Breathing_sign::offset_callback (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Breathing_sign::offset_callback");
  Direction d = get_grob_direction (me);
  // An unset direction becomes UP and is stored, so that later readers agree with the offset
  // returned here.
  if (!d)
    {
      d = UP;
      set_grob_direction (me, d);
    }
  Grob *staff = Staff_symbol_referencer::get_staff_symbol (me);
  if (!staff)
    return vo_from_double (0.0);
  Interval const span = Staff_symbol::line_span (staff);
  double const half = Staff_symbol::staff_space (staff) / 2;
  // The sign goes to the outermost line on its side: with lines from -4 to 4 and staff space 1, UP
  // gives 2.
  return vo_from_double (span.is_empty () ? 0.0 : half * span[d]);
}

VO_MAKE_SCHEME_CALLBACK (Breathing_sign, divisio_minima, 1);
SCM
Breathing_sign::divisio_minima (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Breathing_sign::divisio_minima");
  return drawn (stroke (me, Interval (-1, 1)));
}

VO_MAKE_SCHEME_CALLBACK (Breathing_sign, divisio_maior, 1);
SCM
Breathing_sign::divisio_maior (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Breathing_sign::divisio_maior");
  Interval y (0, 0);
  Grob *staff = Staff_symbol_referencer::get_staff_symbol (me);
  std::vector<double> lines;
  if (staff)
    lines = Staff_symbol::line_positions (staff);
  if (!lines.empty ())
    {
      // The binary searches below need ascending order.
      std::sort (lines.begin (), lines.end ());
      y = Interval (lines.front (), lines.back ());
      double const length = y.length ();
      if (length != 0)
        {
          // Cutting a quarter off each end leaves the middle half. Lines at -4, -2, 0, 2, 4 give
          // -2 to 2, which the steps below widen to -3 to 3.
          y = Interval (y[DOWN] + length / 4, y[UP] - length / 4);
          long const n = static_cast<long> (lines.size ());
          // Each end moves outward to the middle of a staff space.
          long k = std::lower_bound (lines.begin (), lines.end (), y[DOWN])
                   - lines.begin ();
          if (k >= 1)
            {
              double m = (lines[k - 1] + lines[k]) / 2;
              // The nearest midpoint may lie inside the stroke; then the next space outward is
              // taken, if there is one. Six lines from -5 to 5 put the end at -2.5 and the first
              // midpoint at -2, so -4 is used.
              if (m > y[DOWN] && k - 1 > 0)
                m = (lines[k - 2] + lines[k - 1]) / 2;
              // add_point can only widen the span, so a midpoint inside it changes nothing: two
              // lines at -1 and 1 keep -0.5 to 0.5.
              y.add_point (m);
            }
          // upper_bound skips a line exactly at the end of the stroke, so that such an end moves
          // up into the space above that line.
          k = std::upper_bound (lines.begin (), lines.end (), y[UP])
              - lines.begin ();
          if (k >= 1 && k < n)
            {
              double m = (lines[k - 1] + lines[k]) / 2;
              if (m < y[UP] && k + 1 < n)
                m = (lines[k] + lines[k + 1]) / 2;
              y.add_point (m);
            }
        }
    }
  return drawn (stroke (me, y));
}

VO_MAKE_SCHEME_CALLBACK (Breathing_sign, divisio_maxima, 1);
SCM
Breathing_sign::divisio_maxima (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Breathing_sign::divisio_maxima");
  return drawn (stroke (me, Staff_symbol_referencer::staff_span (me)));
}

VO_MAKE_SCHEME_CALLBACK (Breathing_sign, finalis, 1);
SCM
Breathing_sign::finalis (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Breathing_sign::finalis");
  Stencil const line = stroke (me, Staff_symbol_referencer::staff_span (me));
  Stencil both = line;
  Stencil second = line;
  second.translate_axis (Staff_symbol_referencer::staff_space (me) / 2, X);
  both.add_stencil (second);
  return drawn (both);
}

ADD_INTERFACE (Breathing_sign, "A breathing sign.", "direction ");
