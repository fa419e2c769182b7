/*
 * Finds fonts and keeps them, so that repeated requests within one cache share one object.
 * OpenType and Pango fonts sit in two Guile hash tables that stay alive through mark_smob;
 * glyph-index tables sit in a C++ map. vo_reset_all_fonts swaps in a whole new cache built from
 * global_path as it is at that moment, so later changes to that path need another reset.
 */
#include "all-font-metrics.hh"

#include "international.hh"
#include "open-type-font.hh"
#include "pango-font.hh"
#include "string-convert.hh"
#include "warn.hh"

#include <cstdio>

#include <sys/stat.h>

All_font_metrics *all_fonts_global = nullptr;
Protected_scm all_fonts_global_scm;

namespace
{
bool
is_regular_file (std::string const &path)
{
  struct stat st;
  return stat (path.c_str (), &st) == 0 && S_ISREG (st.st_mode);
}
} // namespace

All_font_metrics::All_font_metrics (std::string const &path)
{
  // The allocations below may run the collector, and mark_smob then reads both table fields, which
  // is why they start out as SCM_EOL.
  smobify_self ();
  otf_fonts_ = scm_c_make_hash_table (119);
  pango_fonts_ = scm_c_make_hash_table (11);
  pango_font_map_ = PANGO_FT2_FONT_MAP (pango_ft2_font_map_new ());
  pango_ft2_font_map_set_resolution (pango_font_map_, pango_resolution_,
                                     pango_resolution_);
  search_path_.parse_path (path);
}

All_font_metrics::~All_font_metrics ()
{
  if (pango_font_map_)
    g_object_unref (pango_font_map_);
}

SCM
All_font_metrics::mark_smob () const
{
  // One table is marked here; the other is returned for the caller to mark.
  scm_gc_mark (pango_fonts_);
  return otf_fonts_;
}

Open_type_font *
All_font_metrics::find_otf (std::string const &name)
{
  SCM sym = scm_from_utf8_symbol (name.c_str ());
  SCM found = scm_hashq_ref (otf_fonts_, sym, SCM_BOOL_F);
  if (scm_is_true (found))
    return unsmob<Open_type_font> (found);

  // A miss is not remembered, so a later request for the same name searches again.
  std::string const path = search_path_.find (name + ".otf");
  // Anything but a plain file (a FIFO would block the reader) is no font.
  if (path.empty () || !is_regular_file (path))
    return nullptr;
  debug_output ("[" + path, true);
  SCM font_scm = Open_type_font::make_otf (path);
  debug_output ("]", false);
  Open_type_font *font = unsmob<Open_type_font> (font_scm);
  font->file_name_ = path;
  font->description_ = scm_cons (vo_string2scm (name), vo_from_double (1.0));
  // The table must hold the font before unprotect_smob gives up its protection, or the collector
  // could free it in between.
  scm_hashq_set_x (otf_fonts_, sym, font_scm);
  unprotect_smob (font_scm);
  return font;
}

Font_metric *
All_font_metrics::find_font (std::string const &name)
{
  if (Open_type_font *f = find_otf (name))
    return f;
  error (_f ("cannot find font: `%s'", name.c_str ()));
}

Pango_font *
All_font_metrics::find_pango_font (PangoFontDescription const *description,
                                   double output_scale)
{
  char *file_form = pango_font_description_to_filename (description);
  char scale_text[32];
  // Seventeen significant digits tell any two different doubles apart, so close but unequal scales
  // get fonts of their own.
  std::snprintf (scale_text, sizeof scale_text, "@%.17g", output_scale);
  std::string const key_text = std::string (file_form) + scale_text;
  SCM key = scm_from_utf8_symbol (key_text.c_str ());
  SCM found = scm_hashq_ref (pango_fonts_, key, SCM_BOOL_F);
  Pango_font *font = unsmob<Pango_font> (found);
  if (!font)
    {
      debug_output ("[" + std::string (file_form), true);
      font = new Pango_font (pango_font_map_, description, output_scale);
      scm_hashq_set_x (pango_fonts_, key, font->self_cell ());
      font->unprotect_self ();
      debug_output ("]", false);
      font->description_ = scm_cons (SCM_BOOL_F, vo_from_double (1.0));
    }
  g_free (file_form);
  return font;
}

Index_to_charcode_map const &
All_font_metrics::get_index_to_charcode_map (std::string const &file_name,
                                             int face_index, FT_Face face)
{
  std::string const key = file_name + String_convert::int_string (face_index);
  auto found = index_to_charcode_maps_.find (key);
  if (found != index_to_charcode_maps_.end ())
    return found->second;
  // Inserting into a std::map does not move its other entries, so references returned earlier stay
  // valid as long as this cache lives.
  return index_to_charcode_maps_[key] = make_index_to_charcode_map (face);
}

void
vo_reset_all_fonts ()
{
  All_font_metrics *cache = new All_font_metrics (global_path.to_string ());
  all_fonts_global = cache;
  SCM cell = cache->self_cell ();
  // The collector does not see the plain pointer all_fonts_global; this protected value keeps the
  // new cache alive and must be set before the unprotect below. It also lets go of the previous
  // cache, so pointers into that one must not be kept across a reset.
  all_fonts_global_scm = cell;
  unprotect_smob (cell);
}
