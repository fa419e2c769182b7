#ifndef TIE_HH
#define TIE_HH

#include "direction.hh"

class Grob;

// A curve joining two note heads of one pitch.
class Tie
{
public:
  // The bound of TIE on side D when it is a note head, else null.
  static Grob *head (Grob *tie, Direction d);
};

#endif // TIE_HH
