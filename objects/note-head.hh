#ifndef NOTE_HEAD_HH
#define NOTE_HEAD_HH

#include "axis.hh"
#include "offset.hh"
#include "stencil.hh"
#include "vora-guile-macros.hh"

#include <string>

class Font_metric;
class Grob;

// A rhythmic head drawn as a glyph chosen by style and duration.
class Note_head
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (include_ledger_line_height, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (stem_x_shift, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (calc_stem_attachment, (SCM smob));

  static double stem_attachment_coordinate (Grob *me, Axis a);
  static Offset get_stem_attachment (Font_metric *fm, std::string const &key);
  // The head's glyph; *GLYPH_NAME becomes the name used when one is found.
  static Stencil get_stencil (Grob *me, std::string *glyph_name);
};

#endif // NOTE_HEAD_HH
