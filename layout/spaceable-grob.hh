#ifndef SPACEABLE_GROB_HH
#define SPACEABLE_GROB_HH

#include "spring.hh"

#include "vora-guile.hh"

class Grob;
class Paper_column;

// The spacing facts of a column: its minimum distances to others.
struct Spaceable_grob
{
  // A minimum distance D from ME to P, which lies to the right.
  static void add_rod (Paper_column *me, Paper_column *p, double d);
  // An ideal spring from ME to OTHER; the newest one for a column counts.
  static void add_spring (Grob *me, Grob *other, Spring const &sp);
  // The spring from ME to NEXT, or Spring () with a programming error.
  static Spring get_spring (Paper_column *me, Grob *next);
  static SCM get_minimum_distances (Grob *me);
};

#endif // SPACEABLE_GROB_HH
