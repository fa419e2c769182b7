#include "beam.hh"

#include "directional-element-interface.hh"
#include "grob-array.hh"
#include "grob.hh"
#include "pointer-group-interface.hh"
#include "staff-symbol-referencer.hh"
#include "stem.hh"

#include <algorithm>

namespace
{
double
number_or (SCM x, double fallback)
{
  return scm_is_real (x) ? scm_to_double (x) : fallback;
}

// The largest count of beam levels over the stems of direction D, or of
// every stem when D is not given.
int
max_beam_count (Grob *me, bool by_direction, Direction d)
{
  int m = 0;
  for (Grob *s : extract_grob_array (me, "stems"))
    {
      if (by_direction && get_grob_direction (s) != d)
        continue;
      Interval_t<int> const b = Stem::beam_multiplicity (s);
      m = std::max (m, (b.is_empty () ? 0 : b.length ()) + 1);
    }
  return m;
}
} // namespace

int
Beam::get_beam_count (Grob *me)
{
  return max_beam_count (me, false, CENTER);
}

int
Beam::get_direction_beam_count (Grob *me, Direction d)
{
  return max_beam_count (me, true, d);
}

double
Beam::get_beam_thickness (Grob *me)
{
  return number_or (get_property (me, "beam-thickness"), 0)
         * Staff_symbol_referencer::staff_space (me);
}

double
Beam::get_beam_translation (Grob *me)
{
  int const n = get_beam_count (me);
  double const ss = Staff_symbol_referencer::staff_space (me);
  double lt = Staff_symbol_referencer::line_thickness (me);
  double const bt = get_beam_thickness (me);
  SCM lf = get_property (me, "length-fraction");
  double f = 1.0;
  if (scm_is_real (lf))
    {
      f = scm_to_double (lf);
      lt *= f;
    }
  return n <= 3 ? (2 * ss * f + lt - bt) / 2 : (3 * ss * f + lt - bt) / 3;
}

unsigned
Beam::normal_stem_count (Grob *me)
{
  return static_cast<unsigned> (extract_grob_array (me, "normal-stems").size ());
}

Grob *
Beam::first_normal_stem (Grob *me)
{
  std::vector<Grob *> const &s = extract_grob_array (me, "normal-stems");
  return s.empty () ? nullptr : s.front ();
}

Grob *
Beam::last_normal_stem (Grob *me)
{
  std::vector<Grob *> const &s = extract_grob_array (me, "normal-stems");
  return s.empty () ? nullptr : s.back ();
}

bool
Beam::is_knee (Grob *me)
{
  SCM k = get_property (me, "knee");
  if (scm_is_bool (k))
    return scm_is_true (k);
  std::vector<Grob *> const &stems = extract_grob_array (me, "stems");
  bool knee = false;
  Direction previous = CENTER;
  for (vsize i = stems.size (); i-- > 0;)
    {
      Direction const d = get_grob_direction (stems[i]);
      if (previous && d != previous)
        {
          knee = true;
          break;
        }
      previous = d;
    }
  set_property (me, "knee", scm_from_bool (knee));
  return knee;
}

bool
Beam::is_cross_staff (Grob *me)
{
  Grob *staff = Staff_symbol_referencer::get_staff_symbol (me);
  for (Grob *s : extract_grob_array (me, "stems"))
    if (Staff_symbol_referencer::get_staff_symbol (s) != staff)
      return true;
  return false;
}

// Published with the beam's other callbacks.
SCM
Beam::calc_normal_stems (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Beam::calc_normal_stems");
  SCM result = Grob_array::make_array ();
  Grob_array *ga = unsmob<Grob_array> (result);
  for (Grob *s : extract_grob_array (me, "stems"))
    if (Stem::is_normal_stem (s))
      ga->add (s);
  return result;
}

SCM
Beam::calc_cross_staff (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Beam::calc_cross_staff");
  return scm_from_bool (is_cross_staff (me));
}
