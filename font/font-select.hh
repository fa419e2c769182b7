#ifndef FONT_SELECT_HH
#define FONT_SELECT_HH

#include <libguile.h>

class Font_metric;
class Output_def;

// The font that the properties of CHAIN name for PAPER: a magnified music
// font or a text font; null when they name none.
Font_metric *select_encoded_font (Output_def *paper, SCM chain);
Font_metric *select_font (Output_def *paper, SCM chain);
// The text font of CHAIN at the paper's text-font-size.
Font_metric *select_pango_font (Output_def *paper, SCM chain);
// What the data files' lookup-font makes of the tree and the chain.
SCM properties_to_font_size_family (SCM fonts, SCM chain);
Font_metric *get_font_by_mag_step (Output_def *paper, double step,
                                   SCM size_vector, double default_size);
// The font of the design size nearest REQUESTED, at the magnification
// that remains; null for an empty vector or no font.
Font_metric *get_font_by_design_size (Output_def *paper, double requested,
                                      SCM size_vector);

#endif // FONT_SELECT_HH
