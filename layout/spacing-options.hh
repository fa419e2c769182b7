#ifndef SPACING_OPTIONS_HH
#define SPACING_OPTIONS_HH

#include "rational.hh"

class Grob;

// The parameters of the duration-to-space rule, read from a spacing grob.
struct Spacing_options
{
  bool packed_spacing_ = false;
  bool uniform_stretching_ = false;
  bool strict_note_spacing_ = false;
  bool strict_grace_spacing_ = false;
  // A note this long gets shortest_duration_space_ increments.
  Rational common_shortest_ = Rational (1, 8);
  double spacing_increment_ = 1.2;
  double shortest_duration_space_ = 2.0;

  Spacing_options ();
  void init_from_grob (Grob *g);
  double get_duration_space (Rational d) const;
};

#endif // SPACING_OPTIONS_HH
