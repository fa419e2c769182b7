#ifndef SPACEABLE_GROB_HH
#define SPACEABLE_GROB_HH

class Paper_column;

// The spacing facts of a column: its minimum distances to others.
struct Spaceable_grob
{
  // A minimum distance D from ME to P, which lies to the right.
  static void add_rod (Paper_column *me, Paper_column *p, double d);
};

#endif // SPACEABLE_GROB_HH
