/*
 * Two running ranges of pitches, widened point by point: one judges a new pitch by sounding
 * height, the other by octave, then note name, then alteration.
 */
#include "pitch-interval.hh"

// The bounds start crossed, the lower far above the upper, so the range is empty and the first
// point in between replaces both.
Pitch_interval::Pitch_interval ()
  : Drul_array<Pitch> (Pitch (100, 0, 0), Pitch (-100, 0, 0))
{
}

Pitch_interval::Pitch_interval (Pitch lower, Pitch upper)
  : Drul_array<Pitch> (lower, upper)
{
}

bool
Pitch_interval::is_empty () const
{
  return Pitch::compare (at (DOWN), at (UP)) > 0;
}

Drul_array<bool>
Pitch_interval::add_point (Pitch const &p)
{
  Drul_array<bool> expanded (false, false);
  if (at (DOWN).tone_pitch () > p.tone_pitch ())
    {
      at (DOWN) = p;
      expanded[DOWN] = true;
    }
  // Not an else: the first point has to set both bounds. A pitch that only equals a bound in
  // height leaves it as it was.
  if (at (UP).tone_pitch () < p.tone_pitch ())
    {
      at (UP) = p;
      expanded[UP] = true;
    }
  return expanded;
}

Pitch_lexicographic_interval::Pitch_lexicographic_interval ()
  : Drul_array<Pitch> (Pitch (100, 0, 0), Pitch (-100, 0, 0))
{
}

Pitch_lexicographic_interval::Pitch_lexicographic_interval (Pitch lower,
                                                            Pitch upper)
  : Drul_array<Pitch> (lower, upper)
{
}

bool
Pitch_lexicographic_interval::is_empty () const
{
  return Pitch::compare (at (DOWN), at (UP)) > 0;
}

Drul_array<bool>
Pitch_lexicographic_interval::add_point (Pitch const &p)
{
  Drul_array<bool> expanded (false, false);
  if (Pitch::compare (at (DOWN), p) > 0)
    {
      at (DOWN) = p;
      expanded[DOWN] = true;
    }
  if (Pitch::compare (at (UP), p) < 0)
    {
      at (UP) = p;
      expanded[UP] = true;
    }
  return expanded;
}
