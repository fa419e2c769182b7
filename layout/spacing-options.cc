#include "spacing-options.hh"

#include "grob.hh"
#include "moment.hh"

#include <cmath>

Spacing_options::Spacing_options () = default;

static double
real_or (SCM s, double fallback)
{
  return scm_is_real (s) ? scm_to_double (s) : fallback;
}

void
Spacing_options::init_from_grob (Grob *g)
{
  spacing_increment_ = real_or (get_property (g, "spacing-increment"), 1.0);
  packed_spacing_ = scm_is_eq (get_property (g, "packed-spacing"), SCM_BOOL_T);
  uniform_stretching_
    = scm_is_eq (get_property (g, "uniform-stretching"), SCM_BOOL_T);
  strict_note_spacing_
    = scm_is_eq (get_property (g, "strict-note-spacing"), SCM_BOOL_T);
  strict_grace_spacing_
    = scm_is_eq (get_property (g, "strict-grace-spacing"), SCM_BOOL_T);
  shortest_duration_space_
    = real_or (get_property (g, "shortest-duration-space"), 1.0);

  Moment shortest (Rational (1, 8), Rational (1, 16));
  if (Moment const *m = unsmob<Moment> (get_property (g, "common-shortest-duration")))
    shortest = *m;
  common_shortest_
    = shortest.main_part_.sign () ? shortest.main_part_ : shortest.grace_part_;
  // A reference that is not a positive length would divide by zero or
  // turn the scale around: the usual eighth stands in.
  if (common_shortest_.sign () <= 0)
    common_shortest_ = Rational (1, 8);
}

double
Spacing_options::get_duration_space (Rational d) const
{
  Rational q = d;
  q /= common_shortest_;
  double const r = static_cast<double> (q);
  double const space
    = r < 1 ? (r + shortest_duration_space_ - 1) * spacing_increment_
            : (std::log (r) / 0.6931471805599453 + shortest_duration_space_)
                * spacing_increment_;
  // A shortest-duration space below 1, or an increment not above 0, can
  // ask for a negative or endless space, which no spring takes: none.
  return std::isfinite (space) && space > 0 ? space : 0.0;
}
