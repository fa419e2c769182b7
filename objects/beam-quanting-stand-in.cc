// Stands in until beam quanting exists: a finite proposal is taken as it
// is; otherwise a flat beam that gives every normal stem at least its
// ideal length.

#include "beam.hh"

#include "directional-element-interface.hh"
#include "grob.hh"
#include "pointer-group-interface.hh"
#include "staff-symbol-referencer.hh"
#include "stem.hh"

#include <cmath>

VO_MAKE_SCHEME_CALLBACK (Beam, quanting, 3);
SCM
Beam::quanting (SCM smob, SCM posns, SCM)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Beam::quanting");
  if (scm_is_pair (posns) && scm_is_real (scm_car (posns))
      && scm_is_real (scm_cdr (posns)))
    {
      double const l = scm_to_double (scm_car (posns));
      double const r = scm_to_double (scm_cdr (posns));
      if (std::isfinite (l) && std::isfinite (r))
        return scm_cons (scm_from_double (l), scm_from_double (r));
    }
  Direction const dir = get_grob_direction (me);
  double y = 0.0;
  bool first = true;
  for (Grob *s : extract_grob_array (me, "normal-stems"))
    {
      double const e = Stem::get_stem_info (s).ideal_end;
      if (first || double (dir) * e > double (dir) * y)
        y = e;
      first = false;
    }
  double const ss = Staff_symbol_referencer::staff_space (me);
  y = ss > 0 ? y / ss : 0.0;
  return scm_cons (scm_from_double (y), scm_from_double (y));
}
