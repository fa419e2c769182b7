#ifndef FONT_METRIC_HH
#define FONT_METRIC_HH

#include "box.hh"
#include "smobs.hh"
#include "stencil.hh"

#include <cstddef>
#include <string>

class Output_def;

// One point in millimetres, the system's length unit.
constexpr double point_constant = 25.4 / 72.27;

// The font interface of layout and markup code: glyphs by name, their
// boxes and attachment points, the design size, text stencils.
class Font_metric : public Smob<Font_metric>
{
public:
  static constexpr char const *type_p_name_ = "vo:font-metric?";
  // (font name . scale).
  SCM description_ = SCM_EOL;
  // The file the font was read from.
  std::string file_name_;
  // The order in which fonts were made, for listings that must not
  // depend on addresses.
  unsigned long serial () const { return serial_; }

  virtual ~Font_metric ();
  SCM mark_smob () const;
  int print_smob (SCM port, scm_print_state *) const;

  virtual char const *class_name () const;
  virtual Stencil text_stencil (Output_def *layout, std::string const &text,
                                bool music, std::string const &features) const;
  virtual std::string font_name () const;
  virtual size_t count () const;
  virtual Offset attachment_point (std::string const &glyph_name) const;
  virtual Offset get_indexed_wxwy (size_t index) const;
  virtual Box get_indexed_char_dimensions (size_t index) const;
  // All bits set for a glyph the font lacks.
  virtual size_t name_to_index (std::string glyph_name) const = 0;
  virtual size_t index_to_charcode (size_t index) const;
  virtual double design_size () const;
  // The glyph's stencil, "-" read as "M"; empty for a missing glyph.
  virtual Stencil find_by_name (std::string glyph_name) const;
  virtual SCM sub_fonts () const;
  virtual SCM font_file_name () const;

protected:
  Font_metric ();
  virtual void derived_mark () const;

private:
  unsigned long serial_;
};

constexpr size_t glyph_not_found = static_cast<size_t> (-1);

#endif // FONT_METRIC_HH
