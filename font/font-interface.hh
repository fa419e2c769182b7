#ifndef FONT_INTERFACE_HH
#define FONT_INTERFACE_HH

#include <libguile.h>

class Font_metric;
class Grob;

// The fonts and property chains of grobs.
class Font_interface
{
public:
  static SCM music_font_alist_chain (Grob *g);
  static SCM text_font_alist_chain (Grob *g);
  // The grob's font, chosen once and kept in its font property.
  static Font_metric *get_default_font (Grob *g);
};

#endif // FONT_INTERFACE_HH
