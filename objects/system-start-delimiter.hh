#ifndef SYSTEM_START_DELIMITER_HH
#define SYSTEM_START_DELIMITER_HH

#include "box.hh"
#include "stencil.hh"
#include "vora-guile-macros.hh"

class Font_metric;
class Grob;

// The brace, bracket, bar or square in front of a group of staves.
class System_start_delimiter
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  // Each draws for height H, centred vertically on 0.
  static Stencil staff_bracket (Grob *me, double h);
  static Stencil staff_brace (Grob *me, double h);
  static Stencil simple_bar (Grob *me, double h);
  static Stencil line_bracket (Grob *me, double h);
  // The index of the brace of FM for height H; *LAST is the box that the
  // search examined last.
  static size_t brace_index (Font_metric const *fm, double h, Box *last);
};

#endif // SYSTEM_START_DELIMITER_HH
