#ifndef MODIFIED_FONT_METRIC_HH
#define MODIFIED_FONT_METRIC_HH

#include "font-metric.hh"

// Holds the underlying font before the Font_metric base makes the cell.
class Preinit_Modified_font_metric
{
protected:
  Font_metric *underlying_ = nullptr;
};

// A magnified view of another font: every length it reports is the
// underlying font's times the magnification.
class Modified_font_metric : public Preinit_Modified_font_metric,
                             public Font_metric
{
public:
  // The view's cell, still protected for the caller.
  static SCM make_scaled_font_metric (Font_metric *font, double magnification);

  double get_magnification () const { return magnification_; }
  Font_metric *original_font () const { return underlying_; }

  Stencil text_stencil (Output_def *layout, std::string const &text,
                        bool music, std::string const &features) const override;
  std::string font_name () const override;
  size_t count () const override;
  Offset attachment_point (std::string const &glyph_name) const override;
  Offset get_indexed_wxwy (size_t index) const override;
  Box get_indexed_char_dimensions (size_t index) const override;
  size_t name_to_index (std::string glyph_name) const override;
  size_t index_to_charcode (size_t index) const override;
  double design_size () const override;
  SCM sub_fonts () const override;

protected:
  void derived_mark () const override;

private:
  Modified_font_metric (Font_metric *font, double magnification);
  double magnification_;
};

class Output_def;

// The PAPER's scaled-fonts table, made in its own scope when missing.
SCM get_font_table (Output_def *paper);
// The view of FONT at MAGNIFICATION divided by the output scale, cached
// in the outermost definition above PAPER.
Font_metric *find_scaled_font (Output_def *paper, Font_metric *font,
                               double magnification);

// The PAPER's pango-fonts table, made in its own scope when missing.
SCM get_pango_font_table (Output_def *paper);
// The text font of the description string DESCRIPTION with its size times
// MAGNIFICATION, cached in the outermost definition above PAPER.
Font_metric *find_pango_font (Output_def *paper, SCM description,
                              double magnification);

#endif // MODIFIED_FONT_METRIC_HH
