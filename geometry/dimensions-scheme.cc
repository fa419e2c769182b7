#include <libguile.h>

#include "vora-guile-macros.hh"

// Lengths in a common unit, converted to millimetres.
#define VO_UNIT(FNAME, PRIMNAME, FACTOR, DOC)                                  \
  VO_DEFINE (FNAME, PRIMNAME, 1, 0, 0, (SCM num), DOC)                         \
  {                                                                            \
    VO_ASSERT_TYPE (scm_is_number, num, 1);                                    \
    return vo_from_double (scm_to_double (num) * (FACTOR));                   \
  }

// 25.4 / 72.27 and 25.4 / 72, rounded to double.
VO_UNIT (vo_pt, "vo:pt", 0.35145980351459805, "@var{num} printer points.")
VO_UNIT (vo_bp, "vo:bp", 0.35277777777777775,
         "@var{num} bigpoints (1/72th inch).")
// The millimetre and centimetre factors are deliberately the doubles just
// below 1 and 10.
VO_UNIT (vo_mm, "vo:mm", 0.9999999999999999, "@var{num} mm.")
VO_UNIT (vo_cm, "vo:cm", 9.999999999999998, "@var{num} cm.")
VO_UNIT (vo_inch, "vo:inch", 25.4, "@var{num} inches.")
