#ifndef PANGO_FONT_HH
#define PANGO_FONT_HH

#include "font-metric.hh"

#include <pango/pangoft2.h>

#include <cstddef>
#include <string>

class Lazy_skyline_pair;
class Transform;

// Holds the physical-font table before the Font_metric base makes the
// cell, so that a collection during construction marks a valid value.
class Preinit_Pango_font
{
protected:
  SCM physical_font_tab_ = SCM_EOL;
  // The table's names, newest first.
  mutable SCM physical_font_names_ = SCM_EOL;
};

// A text font: strings laid out by Pango on the cache's FreeType font map,
// drawn as glyph strings naming the real fonts of every run.
class Pango_font : public Preinit_Pango_font, public Font_metric
{
public:
  Pango_font (PangoFT2FontMap *font_map,
              PangoFontDescription const *description, double output_scale);
  ~Pango_font () override;
  Pango_font (Pango_font const &) = delete;
  Pango_font &operator= (Pango_font const &) = delete;

  char const *class_name () const override { return "Pango_font"; }
  Stencil text_stencil (Output_def *layout, std::string const &text,
                        bool music, std::string const &features) const override;
  size_t name_to_index (std::string glyph_name) const override;
  SCM font_file_name () const override;

  Stencil pango_item_string_stencil (PangoGlyphItem const *item) const;
  void register_font_file (std::string const &file_name,
                           std::string const &ps_name, int face_index) const;
  SCM physical_font_tab () const { return physical_font_tab_; }
  // The table as (ps-name file-name face-index) lists, in the order the
  // names were first registered.
  SCM physical_fonts () const;
  std::string description_string () const;
  double output_scale () const { return output_scale_; }
  double scale () const { return scale_; }

  // Glyph measures on the description's own font, for the skyline code.
  Box get_unscaled_indexed_char_dimensions (size_t index) const;
  Box get_glyph_outline_bbox (size_t index) const;
  Box get_scaled_indexed_char_dimensions (size_t index) const;
  // The glyph's outline, mapped from font units by TRANSFORM.
  void add_outline_to_skyline (Lazy_skyline_pair *pair,
                               Transform const &transform, size_t index) const;

  static void get_unicode_name (char *buffer, size_t size,
                                unsigned long code);
  static void get_glyph_index_name (char *buffer, size_t size,
                                    unsigned long index);

protected:
  void derived_mark () const override;

private:
  // The description's font in the context, or null.
  PangoFont *load_font () const;

  PangoContext *context_ = nullptr;
  PangoFontDescription *pango_description_ = nullptr;
  double scale_ = 0.0;
  double output_scale_ = 1.0;
};

#endif // PANGO_FONT_HH
