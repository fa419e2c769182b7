#ifndef VOLTA_BRACKET_HH
#define VOLTA_BRACKET_HH

#include "vora-guile-macros.hh"

class Grob;
class Spanner;

// The bracket over an alternative ending, with its number.
class Volta_bracket_interface
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  // BAR joins `bars' and bounds ME: on the left first, then on the right.
  static void add_bar (Spanner *me, Grob *bar);
  // Drops the hooks a piece must not draw; kills a piece left with none.
  static void modify_edge_height (Spanner *me);
};

#endif // VOLTA_BRACKET_HH
