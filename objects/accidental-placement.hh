#ifndef ACCIDENTAL_PLACEMENT_HH
#define ACCIDENTAL_PLACEMENT_HH

#include <vector>

class Grob;

// The stacking of the accidentals of one moment beside the chord.
struct Accidental_placement
{
  // The accidentals of the placements ELTS that count next to the
  // column LEFT.
  static std::vector<Grob *>
  get_relevant_accidentals (std::vector<Grob *> const &elts, Grob *left);
};

#endif // ACCIDENTAL_PLACEMENT_HH
