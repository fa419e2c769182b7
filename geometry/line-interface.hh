#ifndef LINE_INTERFACE_HH
#define LINE_INTERFACE_HH

#include "stencil.hh"

class Line_interface
{
public:
  static Stencil make_line (double thickness, Offset from, Offset to);
};

#endif // LINE_INTERFACE_HH
