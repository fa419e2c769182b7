#ifndef MULTI_MEASURE_REST_HH
#define MULTI_MEASURE_REST_HH

#include "interval.hh"
#include "stencil.hh"
#include "vora-guile-macros.hh"

class Font_metric;
class Grob;
class Item;
class Spanner;

// A rest filling whole measures, drawn between the bar lines that bound
// it: church rests up to `expand-limit' measures, else one H-bar.
class Multi_measure_rest
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (percent, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (height, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (set_spacing_rods, (SCM smob));
  VO_DECLARE_SCHEME_CALLBACK (set_text_rods, (SCM smob));

  // The free space between the items that end the two bounding measures.
  static Interval bar_width (Spanner *me);
  static Stencil symbol_stencil (Grob *me, double space);
  static Stencil church_rest (Grob *me, Font_metric *font, int measure_count,
                              int duration_log, double space);
  static Stencil big_rest (Grob *me, double width);
  static void calculate_spacing_rods (Grob *me, double width);
  static void add_column (Grob *me, Item *column);
};

// The duration log that one measure of ME is drawn as.
int calc_measure_duration_log (Grob *me);

#endif // MULTI_MEASURE_REST_HH
