#ifndef ACCIDENTAL_PLACEMENT_HH
#define ACCIDENTAL_PLACEMENT_HH

#include "vora-guile-macros.hh"

#include <libguile.h>

#include <vector>

class Grob;

// The stacking of the accidentals of one moment beside the chord.
class Accidental_placement
{
public:
  VO_DECLARE_SCHEME_CALLBACK (calc_positioning_done, (SCM smob));

  // Files ACCIDENTAL with the placement ME under its step and, when
  // STAGGER, the voice VOICE (a serial number of the voice's engraver).
  static void add_accidental (Grob *me, Grob *accidental, bool stagger,
                              unsigned long voice);
  // The accidentals of the placements ELTS that count next to the
  // column LEFT.
  static std::vector<Grob *>
  get_relevant_accidentals (std::vector<Grob *> const &elts, Grob *left);
  // Appends the accidentals of ME to REMINDERS (those of tied notes, not
  // forced) and OTHERS (the rest).
  static void split_accidentals (Grob *me, std::vector<Grob *> *reminders,
                                 std::vector<Grob *> *others);
};

#endif // ACCIDENTAL_PLACEMENT_HH
