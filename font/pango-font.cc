/*
 * Sets text with Pango and turns the result into stencils whose expressions list the glyphs for a
 * back end. text_stencil lays out a string and hands each run to pango_item_string_stencil, which
 * also records the font file behind the run; physical_fonts lists these records. Queries about one
 * glyph load the described font anew and release it before they return. Pango's Y axis points down
 * and its units are its own, so boxes are flipped and scaled by scale_ on the way out.
 */
#include "pango-font.hh"

#include "all-font-metrics.hh"
#include "file-name.hh"
#include "freetype-outline.hh"
#include "freetype.hh"
#include "international.hh"
#include "open-type-font.hh"
#include "program-option.hh"
#include "string-convert.hh"
#include "text-interface.hh"
#include "diagnostics.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <pango/pangofc-font.h>

#include <array>
#include <cstdio>
#include <map>

#include FT_FONT_FORMATS_H

namespace
{
// Pango's empty glyph, and its flag of a character without a glyph.
constexpr PangoGlyph empty_glyph = 0x0FFFFFFF;
constexpr PangoGlyph unknown_glyph_flag = 0x10000000;

// The FreeType face of FONT, locked while the holder lives.
class Locked_face
{
public:
  // A null font, one that is not a PangoFcFont, or one whose face cannot be locked leaves face ()
  // null, so users have to test it. The font is not referenced here and must outlive the holder.
  explicit Locked_face (PangoFont *font)
    : font_ (PANGO_IS_FC_FONT (font) ? PANGO_FC_FONT (font) : nullptr)
  {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (font_)
      face_ = pango_fc_font_lock_face (font_);
#pragma GCC diagnostic pop
  }
  ~Locked_face ()
  {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (face_)
      pango_fc_font_unlock_face (font_);
#pragma GCC diagnostic pop
  }
  // A copy would unlock the same face a second time.
  Locked_face (Locked_face const &) = delete;
  Locked_face &operator= (Locked_face const &) = delete;
  FT_Face face () const { return face_; }

private:
  PangoFcFont *font_ = nullptr;
  FT_Face face_ = nullptr;
};

// USE of the locked face of FONT (a new reference, dropped here), or
// FALLBACK without a font or face.
template <class R, class F>
R
on_face (PangoFont *font, R fallback, F use)
{
  if (!font)
    return fallback;
  R result = fallback;
  {
    // The inner scope unlocks the face before the reference is dropped, because unlocking needs a
    // live font.
    Locked_face lock (font);
    if (lock.face ())
      result = use (lock.face ());
  }
  g_object_unref (font);
  return result;
}

// What a glyph's entry in a glyph string is made of, in Pango units.
using Entry_key = std::array<long long, 7>;

// Pango's rectangles as a box: X logical, Y ink, turned upward.
Box
pango_box (PangoRectangle const &ink, PangoRectangle const &logical,
           double scale)
{
  // With an ink y of -700 and a height of 900, the box reaches from -200 to 700 in Y. X comes from
  // the logical rectangle, so a space keeps its width although it has no ink.
  Box b (Interval (logical.x, logical.x + logical.width),
         Interval (-(ink.y + ink.height), -ink.y));
  b.scale (scale);
  return b;
}

// The back end's module, looked up once per name; misses are asked again.
SCM
backend_module (std::string const &name)
{
  static std::map<std::string, SCM> modules;
  auto found = modules.find (name);
  if (found != modules.end ())
    return found->second;
  std::string const last = "output-" + name;
  SCM module_name = scm_list_2 (scm_from_utf8_symbol ("scm"),
                                scm_from_utf8_symbol (last.c_str ()));
  SCM module = scm_maybe_resolve_module (module_name);
  // The collector does not look into a std::map, so the module is made permanent before it is kept
  // there.
  if (scm_is_true (module))
    modules[name] = scm_permanent_object (module);
  return module;
}

// The back end's utf-8-string procedure, or #f.
SCM
utf8_string_procedure ()
{
  SCM backend = get_option (scm_from_utf8_symbol ("backend"));
  if (!scm_is_symbol (backend))
    return SCM_BOOL_F;
  SCM module = backend_module (vo_symbol2string (backend));
  if (scm_is_false (module))
    return SCM_BOOL_F;
  SCM var = scm_module_variable (module, scm_from_utf8_symbol ("utf-8-string"));
  // Asked before the variable is read, because reading an unbound one throws.
  if (scm_is_false (var) || scm_is_false (scm_variable_bound_p (var)))
    return SCM_BOOL_F;
  SCM proc = scm_variable_ref (var);
  if (scm_is_false (scm_procedure_p (proc))
      || scm_is_false (scm_procedure_name (proc)))
    return SCM_BOOL_F;
  return proc;
}

// My-font of /x/fonts/my-font.otf; "" when no name can be made.
std::string
name_from_file (std::string const &file_name)
{
  size_t cut = file_name.find (".otf");
  if (cut == std::string::npos)
    cut = file_name.find (".cff");
  if (cut == std::string::npos)
    return "";
  std::string base = file_name.substr (0, cut);
  size_t slash = base.rfind ('/');
  if (slash != std::string::npos)
    base = base.substr (slash + 1);
  if (base.empty ())
    return "";
  // Only the first letter ends up large: MyFont.otf gives Myfont.
  return String_convert::to_upper (base.substr (0, 1))
         + String_convert::to_lower (base.substr (1));
}
} // namespace

// Keeps its own copy of DESCRIPTION and its own context, both released in the destructor, so the
// caller still owns what it passed in.
Pango_font::Pango_font (PangoFT2FontMap *font_map,
                        PangoFontDescription const *description,
                        double output_scale)
{
  physical_font_tab_ = scm_c_make_hash_table (11);
  context_ = pango_font_map_create_context (PANGO_FONT_MAP (font_map));
  pango_description_ = pango_font_description_copy (description);
  output_scale_ = output_scale;
  // The factor from Pango units to output units: with an output_scale of 1, 1228800 Pango units
  // come to 72, and with 2 they come to 36.
  scale_ = 72.0 / (1228800.0 * output_scale);
  // A fixed language keeps the layout from following the locale of the user.
  pango_context_set_language (context_, pango_language_from_string ("en_US"));
  pango_context_set_base_dir (context_, PANGO_DIRECTION_LTR);
  pango_context_set_font_description (context_, pango_description_);
}

Pango_font::~Pango_font ()
{
  pango_font_description_free (pango_description_);
  g_object_unref (context_);
}

void
Pango_font::derived_mark () const
{
  scm_gc_mark (physical_font_tab_);
  scm_gc_mark (physical_font_names_);
}

// A description may lead to several files, one run after another, so there is no single name to
// give; physical_fonts has them all.
SCM
Pango_font::font_file_name () const
{
  return SCM_BOOL_F;
}

std::string
Pango_font::description_string () const
{
  // Pango allocates this string for the caller, so it is copied and then given back with g_free.
  char *s = pango_font_description_to_string (pango_description_);
  std::string const result = s;
  g_free (s);
  return result;
}

void
Pango_font::get_unicode_name (char *buffer, size_t size, unsigned long code)
{
  // Codes up to 0xFFFF are padded to four digits: 0x41 gives uni0041, while 0x1F600 gives u1F600.
  std::snprintf (buffer, size, code > 0xFFFF ? "u%lX" : "uni%04lX", code);
}

void
Pango_font::get_glyph_index_name (char *buffer, size_t size,
                                  unsigned long index)
{
  // The index is written in hexadecimal, so 26 gives glyphIndex1A.
  std::snprintf (buffer, size, "glyphIndex%lX", index);
}

void
Pango_font::register_font_file (std::string const &file_name,
                                std::string const &ps_name,
                                int face_index) const
{
  SCM name = vo_string2scm (ps_name);
  // A name joins the list only the first time, while the table entry is replaced each time. The
  // two therefore hold the same names, and the last file registered under a name counts.
  if (scm_is_false (scm_hash_get_handle (physical_font_tab_, name)))
    physical_font_names_ = scm_cons (name, physical_font_names_);
  scm_hash_set_x (physical_font_tab_, name,
                  scm_list_2 (vo_string2scm (file_name),
                              scm_from_int (face_index)));
}

SCM
Pango_font::physical_fonts () const
{
  SCM result = SCM_EOL;
  // The names stand newest first, so consing them on once more gives the order of first
  // registration. Each row is the name in front of its stored list, as (name file index).
  for (SCM s = physical_font_names_; scm_is_pair (s); s = scm_cdr (s))
    result = scm_cons (scm_cons (scm_car (s),
                                 scm_hash_ref (physical_font_tab_, scm_car (s),
                                               SCM_EOL)),
                       result);
  return result;
}

// Gives a new reference, or null when nothing matches. on_face drops it for its callers; anyone
// else has to call g_object_unref.
PangoFont *
Pango_font::load_font () const
{
  return pango_context_load_font (context_, pango_description_);
}

size_t
Pango_font::name_to_index (std::string glyph_name) const
{
  size_t const index = on_face (load_font (), size_t (0), [&] (FT_Face face) {
    return size_t (FT_Get_Name_Index (face, glyph_name.c_str ()));
  });
  // FreeType uses 0 for a name it does not know, and the fallback for a missing face is 0 too, so
  // both come out as glyph_not_found.
  return index ? index : glyph_not_found;
}

Box
Pango_font::get_unscaled_indexed_char_dimensions (size_t index) const
{
  return on_face (load_font (), Box (), [index] (FT_Face face) {
    return vo_FT_get_unscaled_indexed_char_dimensions (face, index);
  });
}

Box
Pango_font::get_glyph_outline_bbox (size_t index) const
{
  return on_face (load_font (), Box (), [index] (FT_Face face) {
    return vo_FT_get_glyph_outline_bbox (face, index);
  });
}

void
Pango_font::add_outline_to_skyline (Lazy_skyline_pair *pair,
                                    Transform const &transform,
                                    size_t index) const
{
  // on_face has to return something, so a bool that nobody reads stands in for the missing result.
  on_face (load_font (), false, [&] (FT_Face face) {
    vo_FT_add_outline_to_skyline (pair, transform, face, index);
    return true;
  });
}

// Asks Pango itself, so no face is locked. Both axes come from the ink rectangle, unlike in
// pango_box, where X is the logical extent.
Box
Pango_font::get_scaled_indexed_char_dimensions (size_t index) const
{
  PangoFont *font = load_font ();
  if (!font)
    return Box ();
  PangoRectangle ink;
  PangoRectangle logical;
  pango_font_get_glyph_extents (font, static_cast<PangoGlyph> (index), &ink,
                                &logical);
  g_object_unref (font);
  Box b (Interval (ink.x, ink.x + ink.width),
         Interval (-(ink.y + ink.height), -ink.y));
  b.scale (scale_);
  return b;
}

// Makes one glyph-string expression for a run: the font, the PostScript name, the size, whether a
// glyph goes by number, and the glyph entries. A run without a face or without any usable name
// gives an empty stencil. The item and its font belong to the layout and are not released here.
Stencil
Pango_font::pango_item_string_stencil (PangoGlyphItem const *item) const
{
  PangoGlyphString *glyphs = item->glyphs;
  PangoFont *font = item->item->analysis.font;

  PangoRectangle ink;
  PangoRectangle logical;
  pango_glyph_string_extents (glyphs, font, &ink, &logical);
  Box const run_box = pango_box (ink, logical, scale_);

  // Held to the end of the function, since the names, the character map and the format are all
  // read from this face.
  Locked_face lock (font);
  FT_Face face = lock.face ();
  if (!face)
    return Stencil ();
  std::string ps_name = get_postscript_name (face);

  std::string file_name;
  int face_index = 0;
  // The pattern belongs to the font and FILE points into the pattern, so neither is freed here and
  // the file name is copied.
  FcPattern *pattern = pango_fc_font_get_pattern (PANGO_FC_FONT (font));
  FcChar8 *file = nullptr;
  if (pattern
      && FcPatternGetString (pattern, FC_FILE, 0, &file) == FcResultMatch)
    file_name = File_name (reinterpret_cast<char const *> (file)).to_string ();
  if (pattern)
    FcPatternGetInteger (pattern, FC_INDEX, 0, &face_index);

  bool const has_names = FT_HAS_GLYPH_NAMES (face);
  Index_to_charcode_map const *charcodes = nullptr;
  // The map from glyph index to character code is needed only to make up names, so faces with
  // names of their own do without it.
  if (!has_names)
    charcodes = &all_fonts_global->get_index_to_charcode_map (
      file_name, face_index, face);
  char const *format = FT_Get_Font_Format (face);
  bool const is_truetype = format && std::string (format) == "TrueType";

  bool cid_keyed = false;
  SCM entries = SCM_EOL;
  // The shared entries stay reachable through ENTRIES, on the stack.
  std::map<Entry_key, SCM> shared_entries;
  for (int i = 0; i < glyphs->num_glyphs; i++)
    {
      PangoGlyphInfo const &info = glyphs->glyphs[i];
      PangoGlyph const g = info.glyph;
      if (g == empty_glyph)
        continue;
      // The rest of the value is the character code: 0x10000041 is reported as U+0041. Such a
      // glyph gets no entry.
      if (g & unknown_glyph_flag)
        {
          located_at (Text_interface::text_origin ())
            .warning (_f ("no glyph for character U+%04X in font `%s'",
                          static_cast<unsigned> (g & ~unknown_glyph_flag),
                          file_name.c_str ()));
          continue;
        }

      char name[256] = "";
      if (has_names)
        {
          FT_Error err = FT_Get_Glyph_Name (face, g, name, sizeof name);
          if (err)
            programming_error (_f ("FT_Get_Glyph_Name () error: %s",
                                   freetype_error_string (err).c_str ()));
          if (!*name)
            {
              programming_error (
                _f ("Glyph has no name, but font supports glyph naming.\n"
                    "Skipping glyph U+%04X, file %s",
                    static_cast<unsigned> (g), file_name.c_str ()));
              continue;
            }
        }
      // A TrueType face without glyph names gets them from the character code, and where no code
      // is known, from the glyph index just below.
      if (!has_names && charcodes && is_truetype)
        {
          auto found = charcodes->find (g);
          if (found != charcodes->end ())
            get_unicode_name (name, sizeof name, found->second);
        }
      if (is_truetype && (!*name || std::string (name) == ".notdef"))
        get_glyph_index_name (name, sizeof name, g);

      // One glyph without a name marks the whole run, and its own entry then carries the glyph
      // index as a number.
      if (!*name)
        cid_keyed = true;

      PangoRectangle gink;
      PangoRectangle glogical;
      pango_glyph_string_extents_range (glyphs, i, i + 1, font, &gink,
                                        &glogical);
      // Equal glyphs share one entry, so a long run of few glyphs holds
      // little besides its list.
      Entry_key const key{g,
                          glogical.x,
                          glogical.width,
                          gink.y,
                          gink.height,
                          info.geometry.x_offset,
                          info.geometry.y_offset};
      // The key has to cover whatever the entry is made from and can differ between glyphs of the
      // run. A new value in the entry needs a place in the key too, or glyphs that differ in it
      // would share one entry.
      auto found = shared_entries.find (key);
      SCM entry;
      if (found != shared_entries.end ())
        entry = found->second;
      else
        {
          SCM glyph = *name ? scm_from_utf8_string (name) : scm_from_uint32 (g);
          Box const b = pango_box (gink, glogical, scale_);
          entry = scm_list_5 (
            vo_from_double (b[X].length ()),
            scm_cons (vo_from_double (b[Y][DOWN]), vo_from_double (b[Y][UP])),
            vo_from_double (info.geometry.x_offset * scale_),
            vo_from_double (-info.geometry.y_offset * scale_), glyph);
          shared_entries.emplace (key, entry);
        }
      entries = scm_cons (entry, entries);
    }
  entries = scm_reverse_x (entries, SCM_EOL);

  PangoFontDescription *run_description = pango_font_describe (font);
  // The factor is 1/1024, one over Pango's units per point: a size of 11264 gives 11.
  double const size
    = pango_font_description_get_size (run_description) * 0.0009765625;
  pango_font_description_free (run_description);

  if (ps_name.empty ())
    {
      warning (
        _f ("no PostScript font name for font `%s'", file_name.c_str ()));
      ps_name = name_from_file (file_name);
      if (ps_name.empty ())
        {
          warning (_ ("FreeType face has no PostScript font name"));
          return Stencil ();
        }
    }

  // Registered only now that the name is final, so the name in the expression below is one that
  // physical_fonts can match to a file.
  register_font_file (file_name, ps_name, face_index);
  SCM expr = scm_list_n (vo_symbol2scm ("glyph-string"), self_cell (),
                         vo_string2scm (ps_name), vo_from_double (size),
                         scm_from_bool (cid_keyed), entries, SCM_UNDEFINED);
  return Stencil (run_box, expr);
}

Stencil
Pango_font::text_stencil (Output_def *, std::string const &text, bool music,
                          std::string const &features) const
{
  PangoLayout *layout = pango_layout_new (context_);
  if (!features.empty ())
    {
      PangoAttrList *attrs = pango_attr_list_new ();
      // The list takes over the attribute, and the layout holds its own reference to the list, so
      // only the reference from pango_attr_list_new is dropped here.
      pango_attr_list_insert (attrs,
                              pango_attr_font_features_new (features.c_str ()));
      pango_layout_set_attributes (layout, attrs);
      pango_attr_list_unref (attrs);
    }
  pango_layout_set_text (layout, text.c_str (),
                         static_cast<int> (text.size ()));

  Stencil combined;
  // The right edge of the last run that had any width, and the place where the next run starts. It
  // carries over from line to line, so all runs stand in one row.
  double x = 0.0;
  for (GSList *l = pango_layout_get_lines_readonly (layout); l; l = l->next)
    {
      PangoLayoutLine *line = static_cast<PangoLayoutLine *> (l->data);
      for (GSList *r = line->runs; r; r = r->next)
        {
          auto *item = static_cast<PangoGlyphItem *> (r->data);
          Stencil run = pango_item_string_stencil (item);
          if (x != 0.0)
            run.translate_axis (x, X);
          // An empty run has no right edge to take, so x stays where it was.
          if (!run.extent (X).is_empty ())
            x = run.extent (X)[RIGHT];
          combined.add_stencil (run);
        }
    }
  // Lines and runs belong to the layout, so it can go only after the loops; the stencils keep
  // nothing that points into it.
  g_object_unref (layout);

  SCM proc = utf8_string_procedure ();
  // A back end with its own procedure for text gets the string itself, except for music text while
  // music_strings_to_paths is on, which stays as glyphs.
  if (scm_is_true (proc) && !(music_strings_to_paths && music))
    {
      Box b = combined.extent_box ();
      // Widens the box to take in the origin: X from 2 to 10 becomes 0 to 10, and text without any
      // extent gets a box of size zero.
      b.unite (Box (Interval (0, 0), Interval (0, 0)));
      // Carries the description and the text together with the glyph expression, so the back end
      // can use either form.
      SCM expr = scm_list_4 (vo_symbol2scm ("utf-8-string"),
                             vo_string2scm (description_string ()),
                             scm_from_utf8_stringn (text.data (), text.size ()),
                             combined.expr ());
      return Stencil (b, expr);
    }
  return combined;
}
