#ifndef ALL_FONT_METRICS_HH
#define ALL_FONT_METRICS_HH

#include "file-path.hh"
#include "freetype.hh"
#include "protected-scm.hh"
#include "smobs.hh"

#include <map>
#include <string>

#include <pango/pangoft2.h>

class Font_metric;
class Open_type_font;
class Pango_font;

// Every font the process has loaded, by name, for the cache's lifetime.
class All_font_metrics : public Smob<All_font_metrics>
{
public:
  explicit All_font_metrics (std::string const &search_path);
  ~All_font_metrics ();
  All_font_metrics (All_font_metrics const &) = delete;
  All_font_metrics &operator= (All_font_metrics const &) = delete;
  SCM mark_smob () const;

  // Null when no NAME.otf is on the search path.
  Open_type_font *find_otf (std::string const &name);
  // find_otf, a missing font being fatal.
  Font_metric *find_font (std::string const &name);
  // The text font of DESCRIPTION at OUTPUT_SCALE, made once.
  Pango_font *find_pango_font (PangoFontDescription const *description,
                               double output_scale);
  // The glyph-index table of face FACE_INDEX of FILE_NAME, made once.
  Index_to_charcode_map const &
  get_index_to_charcode_map (std::string const &file_name, int face_index,
                             FT_Face face);

  PangoFT2FontMap *pango_font_map () const { return pango_font_map_; }
  int pango_resolution () const { return pango_resolution_; }
  File_path const &search_path () const { return search_path_; }

private:
  SCM otf_fonts_ = SCM_EOL;
  File_path search_path_;
  PangoFT2FontMap *pango_font_map_ = nullptr;
  // Keyed by the description's file-name form and the output scale: a
  // font measures in the units of the scale it was made for.
  SCM pango_fonts_ = SCM_EOL;
  int pango_resolution_ = 1200;
  std::map<std::string, Index_to_charcode_map> index_to_charcode_maps_;
};

extern All_font_metrics *all_fonts_global;
extern Protected_scm all_fonts_global_scm;

void vo_reset_all_fonts ();

#endif // ALL_FONT_METRICS_HH
