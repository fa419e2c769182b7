// Stands in until accidentals exist: no placement has accidentals yet.

#include "accidental-placement.hh"

std::vector<Grob *>
Accidental_placement::get_relevant_accidentals (std::vector<Grob *> const &,
                                                Grob *)
{
  return {};
}
