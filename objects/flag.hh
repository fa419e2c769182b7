#ifndef FLAG_HH
#define FLAG_HH

#include "grob-interface.hh"
#include "vora-guile-macros.hh"

class Grob;

// The hook at the free end of an unbeamed stem shorter than a quarter.
class Flag
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (width, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (glyph_name, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_x_offset, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_y_offset, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (pure_calc_y_offset,
                              (SCM smob, SCM start, SCM end));
  static SCM internal_calc_y_offset (SCM smob, bool pure);
};

#endif // FLAG_HH
