#ifndef PITCH_INTERVAL_HH
#define PITCH_INTERVAL_HH

#include "drul-array.hh"
#include "pitch.hh"

// The lowest and highest pitch met so far, by sounding height.
class Pitch_interval : public Drul_array<Pitch>
{
public:
  Pitch_interval ();
  Pitch_interval (Pitch lower, Pitch upper);
  bool is_empty () const;
  // Widens the range to P; the flags tell which bounds changed.
  Drul_array<bool> add_point (Pitch const &p);
};

// The same range ordered by octave, note name and alteration.
class Pitch_lexicographic_interval : public Drul_array<Pitch>
{
public:
  Pitch_lexicographic_interval ();
  Pitch_lexicographic_interval (Pitch lower, Pitch upper);
  bool is_empty () const;
  Drul_array<bool> add_point (Pitch const &p);
};

#endif // PITCH_INTERVAL_HH
