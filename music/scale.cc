/*
 * Does the arithmetic on step heights, folding a step number into one octave first. The folding
 * divides by the number of tones, so the list must not be empty; is_valid refuses such a list.
 */
#include "scale.hh"

// This plain copy does not keep the scale alive, the holder below does, so both must be set
// together.
SCM default_global_scale = SCM_BOOL_F;
Protected_scm default_global_scale_scm (SCM_BOOL_F);

Scale::Scale (std::vector<Rational> const &tones) : step_tones_ (tones)
{
  smobify_self ();
}

Scale::Scale (Scale const &src) : Smob<Scale> (), step_tones_ (src.step_tones_)
{
  smobify_self ();
}

Scale::~Scale () = default;

int
Scale::normalize_step (std::vector<Rational> const &tones, int step)
{
  int const n = step_count (tones);
  int m = step % n;
  if (m < 0)
    m += n;
  return m;
}

Rational
Scale::tones_at_step (std::vector<Rational> const &tones, int step, int octave)
{
  int const n = step_count (tones);
  int const s = normalize_step (tones, step);
  // STEP - S is a multiple of N, so the division is exact. With seven_step_tones, step -1 in
  // octave 0 has S = 6 and gives 11/2 - 6 = -1/2.
  return tones[s] + Rational (6) * Rational ((step - s) / n + octave);
}

Rational
Scale::step_size (std::vector<Rational> const &tones, int step)
{
  int const s = normalize_step (tones, step);
  if (s == step_count (tones) - 1)
    return Rational (6) - tones[s];
  return tones[s + 1] - tones[s];
}

bool
Scale::is_valid (std::vector<Rational> const &tones)
{
  if (tones.empty () || tones.back () >= Rational (6))
    return false;
  for (size_t i = 1; i < tones.size (); i++)
    if (tones[i] <= tones[i - 1])
      return false;
  // The tones rise and end below 6, so just the first could still be infinite.
  return !tones.front ().is_infinity ();
}

std::vector<Rational> const &
Scale::seven_step_tones ()
{
  static std::vector<Rational> const tones
    = { Rational (0),    Rational (1),    Rational (2),    Rational (5, 2),
        Rational (7, 2), Rational (9, 2), Rational (11, 2) };
  return tones;
}
