/*
 * Keeps the distances, strengths and blocking force of a spring consistent, and merges parallel
 * springs into one. The blocking force is derived from the other four fields, so a change to one
 * of them has to be followed by update_blocking_force.
 */
#include "spring.hh"

#include "warn.hh"

#include <algorithm>
#include <cmath>
#include <limits>

Spring::Spring () = default;

// The distances come first because the default strengths derive from them. Spring (5, 2) gets
// stretch 5, compress 3 and blocking force (2 - 5) / 3 = -1.
Spring::Spring (double distance, double min_distance)
{
  set_distance (distance);
  set_min_distance (min_distance);
  set_default_strength ();
  update_blocking_force ();
}

static bool
sane_length (double d)
{
  // NaN fails here too, through isfinite.
  return std::isfinite (d) && d >= 0;
}

void
Spring::set_distance (double d)
{
  if (!sane_length (d))
    {
      programming_error ("insane spring distance requested, ignoring it");
      return;
    }
  distance_ = d;
  update_blocking_force ();
}

void
Spring::set_min_distance (double d)
{
  if (!sane_length (d))
    {
      programming_error ("insane spring min_distance requested, ignoring it");
      return;
    }
  min_distance_ = d;
  update_blocking_force ();
}

void
Spring::ensure_min_distance (double d)
{
  set_min_distance (std::max (min_distance_, d));
}

void
Spring::set_inverse_stretch_strength (double s)
{
  if (!sane_length (s))
    programming_error ("insane spring constant");
  else
    inverse_stretch_strength_ = s;
  update_blocking_force ();
}

void
Spring::set_inverse_compress_strength (double s)
{
  if (!sane_length (s))
    programming_error ("insane spring constant");
  else
    inverse_compress_strength_ = s;
  update_blocking_force ();
}

void
Spring::insane_blocking_force ()
{
  programming_error ("insane blocking force");
}

void
Spring::set_default_stretch_strength ()
{
  // Does not refresh the blocking force; in set_default_strength the compress step that follows
  // does.
  inverse_stretch_strength_ = distance_;
}

void
Spring::set_default_compress_strength ()
{
  // A minimum above the distance leaves nothing to compress.
  inverse_compress_strength_
    = distance_ >= min_distance_ ? distance_ - min_distance_ : 0.0;
  update_blocking_force ();
}

void
Spring::set_default_strength ()
{
  set_default_stretch_strength ();
  set_default_compress_strength ();
}

double
Spring::cruelty ()
{
  // At force 0, length () falls back to the distance or the minimum, whichever is larger.
  programming_error ("cruelty to springs");
  return 0.0;
}

Spring &
Spring::operator*= (double x)
{
  inverse_stretch_strength_ *= x;
  // The minimum is not scaled. Distance 5 and minimum 2 times 0.2 give distance 2, not 1, and
  // compress strength 0.
  distance_ = std::max (distance_ * x, min_distance_);
  inverse_compress_strength_ = std::max (distance_ - min_distance_, 0.0);
  update_blocking_force ();
  return *this;
}

Spring
merge_springs (std::vector<Spring> const &springs)
{
  double avg_distance = 0.0;
  double min_distance = 0.0;
  double avg_stretch = 0.0;
  double avg_compress = 0.0;
  for (Spring const &s : springs)
    {
      avg_distance += s.distance ();
      avg_stretch += s.inverse_stretch_strength ();
      // A harmonic mean: strengths 1 and 3 give 1.5. A spring with strength 0 adds infinity, so
      // the merged strength becomes 0 as well.
      avg_compress += 1.0 / s.inverse_compress_strength ();
      min_distance = std::max (s.min_distance (), min_distance);
    }
  double const n = static_cast<double> (springs.size ());
  avg_distance /= n;
  avg_stretch /= n;
  avg_compress /= n;

  Spring ret (std::max (avg_distance, 0.3 + min_distance), min_distance);
  ret.set_inverse_stretch_strength (avg_stretch);
  ret.set_inverse_compress_strength (1.0 / avg_compress);
  return ret;
}
