#ifndef OPEN_TYPE_FONT_HH
#define OPEN_TYPE_FONT_HH

#include "font-metric.hh"
#include "freetype.hh"

#include <set>
#include <string>
#include <unordered_map>

class Lazy_skyline_pair;
class Transform;

// Opens face FACE_INDEX of a font file; an unreadable file is fatal.
FT_Face open_ft_face (std::string const &file_name, long face_index);
// The bytes of the SFNT table TAG (new[]'d, the caller deletes them) and
// their count; null and 0 for an absent table.
unsigned char *load_table (char const *tag, FT_Face face,
                           unsigned long *length);
std::string get_otf_table (FT_Face face, std::string const &tag);
// The Scheme data of a private table, read, never evaluated, as a list.
SCM load_scheme_table (char const *tag, FT_Face face);
// The data that BYTES (Latin-1 text) prints, as a list, read with no
// reader extension active.
SCM read_scheme_data (std::string const &bytes);

// The name the font is embedded under: the CFF FontName of a CFF font.
std::string get_postscript_name (FT_Face face);
std::string get_cff_name (FT_Face face);
// The first name of the Name INDEX of a bare CFF table; "" when there is
// none or it does not lie within the table.
std::string cff_name_index_first (std::string const &cff);
// The same, read for a CFF face without a PostScript name: warns when
// there is none.
std::string cff_name_from_table (std::string const &cff);

class Preinit_Open_type_font
{
protected:
  SCM subfont_list_ = SCM_EOL;
  SCM char_table_ = SCM_EOL;
  SCM global_table_ = SCM_EOL;
  SCM box_cache_ = SCM_EOL;
};

// The music font: an OpenType face whose glyph metrics come from its
// private tables VORC (per glyph), VORA (global) and VORF (sub-fonts).
class Open_type_font : public Preinit_Open_type_font, public Font_metric
{
public:
  // The font's cell, still protected for the caller.
  static SCM make_otf (std::string const &file_name);
  ~Open_type_font () override;

  char const *class_name () const override { return "Open_type_font"; }
  std::string font_name () const override { return postscript_name_; }
  size_t count () const override { return index_to_charcode_map_.size (); }
  size_t name_to_index (std::string glyph_name) const override;
  size_t index_to_charcode (size_t index) const override;
  double design_size () const override;
  Offset attachment_point (std::string const &glyph_name) const override;
  Box get_indexed_char_dimensions (size_t index) const override;
  SCM sub_fonts () const override { return subfont_list_; }

  SCM get_char_table () const { return char_table_; }
  SCM get_global_table () const { return global_table_; }
  // Glyph index to its VORC box, as far as asked.
  SCM get_box_cache () const { return box_cache_; }
  std::string get_otf_table (std::string const &tag) const;
  SCM glyph_list () const;
  size_t get_units_per_EM () const { return face_->units_per_EM; }
  Box get_unscaled_indexed_char_dimensions (size_t index) const;
  Box get_glyph_outline_bbox (size_t index) const;
  // The glyph's outline, mapped from font units by TRANSFORM.
  void add_outline_to_skyline (Lazy_skyline_pair *pair,
                               Transform const &transform, size_t index) const;
  FT_Face get_face () const { return face_; }

protected:
  void derived_mark () const override;

private:
  Open_type_font (FT_Face face, SCM vorc, SCM vora, SCM vorf);
  // The VORC entry's value of KEY for the glyph NAME, or #f.
  SCM glyph_property (std::string const &name, SCM key) const;
  void report_bad_entry (std::string const &name, char const *key) const;

  FT_Face face_;
  std::string postscript_name_;
  mutable std::unordered_map<std::string, size_t> name_to_index_cache_;
  Index_to_charcode_map index_to_charcode_map_;
  mutable std::set<std::string> reported_entries_;
};

#endif // OPEN_TYPE_FONT_HH
