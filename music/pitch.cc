/*
 * Pitch arithmetic on octave, step and alteration; the sounding height is worked out from the
 * scale's step heights whenever it is needed. Transposing and taking intervals add or subtract
 * octaves and steps to get the spelling, then let the alteration absorb what is missing from the
 * exact height. Moving steps can push the note name out of the scale's range, so normalize_octave
 * follows.
 */
#include "pitch.hh"

#include "scale.hh"

#include <algorithm>
#include <climits>
#include <cmath>

Rational const NATURAL_ALTERATION (0);
Rational const FLAT_ALTERATION (-1, 2);
Rational const DOUBLE_FLAT_ALTERATION (-1);
Rational const SHARP_ALTERATION (1, 2);

// A pitch keeps the scale that was the default when it was made; setting another default later
// does not reach it.
Pitch::Pitch () : scale_ (default_global_scale) {}

Pitch::Pitch (int octave, int notename, Rational alteration)
  : octave_ (octave), notename_ (notename), alteration_ (alteration),
    scale_ (default_global_scale)
{
  normalize_octave ();
}

std::vector<Rational> const &
Pitch::tones () const
{
  Scale const *s = get_scale ();
  return s ? s->step_tones () : Scale::seven_step_tones ();
}

int
Pitch::steps () const
{
  return notename_ + octave_ * Scale::step_count (tones ());
}

Rational
Pitch::tone_pitch () const
{
  return Scale::tones_at_step (tones (), notename_, octave_) + alteration_;
}

namespace
{
// Halves round upward; an infinite alteration saturates instead of
// overflowing the conversion.
int
rounded (Rational const &x)
{
  double const d = std::floor (double (x + Rational (1, 2)));
  return static_cast<int> (std::clamp (d, double (INT_MIN), double (INT_MAX)));
}
} // namespace

int
Pitch::rounded_semitone_pitch () const
{
  return rounded (Rational (2) * tone_pitch ());
}

int
Pitch::rounded_quartertone_pitch () const
{
  return rounded (Rational (4) * tone_pitch ());
}

// Only the sign of the result has a meaning.
int
Pitch::compare (Pitch const &a, Pitch const &b)
{
  if (a.octave_ != b.octave_)
    return a.octave_ - b.octave_;
  if (a.notename_ != b.notename_)
    return a.notename_ - b.notename_;
  return Rational::compare (a.alteration_, b.alteration_);
}

void
Pitch::transpose (Pitch const &delta)
{
  // The height must be taken before the fields change. E raised by a major third: the target is 2
  // + 2 = 4, two steps up lands on G at 7/2, and the missing 1/2 makes it G sharp.
  Rational const target = tone_pitch () + delta.tone_pitch ();
  octave_ += delta.octave_;
  notename_ += delta.notename_;
  alteration_ += target - tone_pitch ();
  normalize_octave ();
}

Pitch
Pitch::transposed (Pitch const &delta) const
{
  Pitch p (*this);
  p.transpose (delta);
  return p;
}

Pitch
pitch_interval (Pitch const &from, Pitch const &to)
{
  Rational const sound = to.tone_pitch () - from.tone_pitch ();
  Pitch step (to.octave_ - from.octave_, to.notename_ - from.notename_,
              to.alteration_ - from.alteration_);
  // Corrects the plain difference to the true distance: E to G is two steps, 2 tones from middle
  // C, but sounds 3/2, so the alteration becomes -1/2, a minor third.
  return step.transposed (Pitch (0, 0, sound - step.tone_pitch ()));
}

Pitch
Pitch::to_relative_octave (Pitch const &previous) const
{
  Pitch up (previous);
  up.alteration_ = alteration_;
  Pitch down (up);
  up.up_to (notename_);
  down.down_to (notename_);

  // Nearness is counted in steps, without alterations. Octave -1, written without marks, adds
  // nothing: after G in octave 0, an unmarked C is 3 steps up or 4 down, so it lands in octave 1.
  int const h = previous.steps ();
  Pitch result = (up.steps () - h < h - down.steps ()) ? up : down;
  result.octave_ += octave_ + 1;
  result.notename_ = notename_;
  result.alteration_ = alteration_;
  return result;
}

void
Pitch::up_to (int notename)
{
  if (notename_ > notename)
    octave_++;
  notename_ = notename;
}

void
Pitch::down_to (int notename)
{
  if (notename_ < notename)
    octave_--;
  notename_ = notename;
}

void
Pitch::normalize_octave ()
{
  int const n = Scale::step_count (tones ());
  int const m = Scale::normalize_step (tones (), notename_);
  // Subtracting m first makes the division exact for negative steps too: with seven steps, -1
  // gives m = 6 and (-1 - 6) / 7 = -1, where -1 / 7 would truncate to 0.
  octave_ += (notename_ - m) / n;
  notename_ = m;
}

void
Pitch::normalize_alteration ()
{
  // No number of steps makes up an infinity.
  if (alteration_.is_infinity ())
    return;
  // Trades alteration for steps at unchanged height: C raised by 3/2 becomes D raised by 1/2.
  // Going up, the step size is read before the note name moves, going down after it, so both use
  // the gap being crossed.
  while (alteration_ > Rational (1))
    {
      alteration_ -= Scale::step_size (tones (), notename_);
      notename_++;
    }
  while (alteration_ < Rational (-1))
    {
      notename_--;
      alteration_ += Scale::step_size (tones (), notename_);
    }
}

void
Pitch::normalize ()
{
  // The alteration goes first, because its steps may carry the note name out of range.
  normalize_alteration ();
  normalize_octave ();
}

Pitch
Pitch::normalized () const
{
  Pitch p (*this);
  p.normalize ();
  return p;
}

Pitch
Pitch::negated () const
{
  return pitch_interval (*this, Pitch ());
}

std::string
Pitch::to_string () const
{
  static char const *const accname[]
    = { "eses", "eseh", "es", "eh", "", "ih", "is", "isih", "isis" };
  int const n = Scale::step_count (tones ());
  std::string s (1, char ('a' + (notename_ + 2) % n));

  // Quarter tones shifted by 4 to index the table: a sharp, 1/2, gives 6, "is". The range is
  // tested before the cast, so infinities get the question marks too.
  double const quarters = std::nearbyint (4 * double (alteration_)) + 4;
  s += (quarters >= 0 && quarters <= 8) ? accname[int (quarters)] : "??";

  // Octave marks are capped, so an absurd octave cannot make an absurd text.
  long const max_marks = 100;
  // Octave -1 has no mark, octave 0 one quote and octave -2 one comma.
  if (octave_ >= 0)
    s.append (std::min (long (octave_) + 1, max_marks), '\'');
  else
    s.append (std::min (-long (octave_) - 1, max_marks), ',');
  return s;
}
