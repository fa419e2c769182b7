/*
 * Provides fonts at requested magnifications and caches them per output definition. A
 * Modified_font_metric forwards queries to its underlying font, multiplying offsets and boxes by
 * the magnification and passing names, counts and indices through. find_scaled_font and
 * find_pango_font climb to the outermost Output_def and look in a hash table there, whose values
 * are alists from magnification to font. When no entry matches, they make one, so nested
 * definitions share their fonts.
 */
#include "modified-font-metric.hh"

#include "all-font-metrics.hh"
#include "output-def.hh"
#include "pango-font.hh"
#include "pango-select.hh"
#include "vora-guile.hh"

#include <pango/pango.h>

Modified_font_metric::Modified_font_metric (Font_metric *font, double m)
    : magnification_ (m)
{
  SCM d = font->description_;
  SCM name = scm_is_pair (d) ? scm_car (d) : SCM_BOOL_F;
  // Magnifications multiply: a description ending in 1.5, viewed at 2, is described as 3.0. A
  // description that is not a pair gives the name #f and a scale of 1.0.
  double const scale
    = scm_is_pair (d) && scm_is_real (scm_cdr (d)) ? scm_to_double (scm_cdr (d))
                                                   : 1.0;
  description_ = scm_cons (name, vo_from_double (scale * m));
  underlying_ = font;
}

SCM
Modified_font_metric::make_scaled_font_metric (Font_metric *font, double m)
{
  return (new Modified_font_metric (font, m))->self_cell ();
}

Stencil
Modified_font_metric::text_stencil (Output_def *layout, std::string const &text,
                                    bool music,
                                    std::string const &features) const
{
  if (dynamic_cast<Pango_font *> (underlying_))
    {
      Stencil s = underlying_->text_stencil (layout, text, music, features);
      Box b = s.extent_box ();
      b.scale (magnification_);
      return Stencil (b, s.expr ());
    }
  // Runs on the view, not on underlying_, so metrics requested through the virtual methods come
  // back magnified.
  return Font_metric::text_stencil (layout, text, music, features);
}

std::string
Modified_font_metric::font_name () const
{
  return underlying_->font_name ();
}

size_t
Modified_font_metric::count () const
{
  return underlying_->count ();
}

Offset
Modified_font_metric::attachment_point (std::string const &glyph_name) const
{
  Offset o = underlying_->attachment_point (glyph_name);
  o *= magnification_;
  return o;
}

Offset
Modified_font_metric::get_indexed_wxwy (size_t index) const
{
  Offset o = underlying_->get_indexed_wxwy (index);
  o *= magnification_;
  return o;
}

Box
Modified_font_metric::get_indexed_char_dimensions (size_t index) const
{
  Box b = underlying_->get_indexed_char_dimensions (index);
  b.scale (magnification_);
  return b;
}

size_t
Modified_font_metric::name_to_index (std::string glyph_name) const
{
  return underlying_->name_to_index (glyph_name);
}

size_t
Modified_font_metric::index_to_charcode (size_t index) const
{
  return underlying_->index_to_charcode (index);
}

double
Modified_font_metric::design_size () const
{
  // Not magnified: a view at 2.0 reports the same design size as its font.
  return underlying_->design_size ();
}

SCM
Modified_font_metric::sub_fonts () const
{
  return underlying_->sub_fonts ();
}

void
Modified_font_metric::derived_mark () const
{
  // The constructor allocates description_ before it sets underlying_, so a collection in between
  // can find a null pointer here.
  if (underlying_)
    scm_gc_mark (underlying_->self_cell ());
}

namespace
{
Output_def *
outermost (Output_def *paper)
{
  while (paper->parent_)
    paper = paper->parent_;
  return paper;
}

// The hash table bound to SYM in PAPER, made in its own scope when
// missing.
SCM
paper_font_table (Output_def *paper, SCM sym)
{
  // A variable bound to something other than a hash table counts as missing and is replaced.
  SCM table = paper->lookup_variable (sym);
  if (scm_is_true (scm_hash_table_p (table)))
    return table;
  table = scm_c_make_hash_table (11);
  paper->set_variable (sym, table);
  return table;
}

// The font stored under magnification M in the size alist SIZES, or null.
Font_metric *
font_of_magnification (SCM sizes, double m)
{
  for (SCM s = sizes; scm_is_pair (s); s = scm_cdr (s))
    {
      // Magnifications are compared exactly, so values that differ by a rounding error get
      // separate entries.
      SCM entry = scm_car (s);
      if (scm_is_pair (entry) && scm_is_real (scm_car (entry))
          && scm_to_double (scm_car (entry)) == m)
        if (Font_metric *f = unsmob<Font_metric> (scm_cdr (entry)))
          return f;
    }
  return nullptr;
}
} // namespace

SCM
get_font_table (Output_def *paper)
{
  return paper_font_table (paper, vo_symbol2scm ("scaled-fonts"));
}

Font_metric *
find_scaled_font (Output_def *paper, Font_metric *font, double magnification)
{
  Output_def *top = outermost (paper);
  // The quotient is both the view's magnification and its cache key: a request for 2 at an output
  // scale of 4 uses 0.5.
  double const k = magnification / output_scale (top);
  SCM table = get_font_table (top);
  SCM sizes = scm_hashq_ref (table, font->self_cell (), SCM_EOL);
  if (Font_metric *f = font_of_magnification (sizes, k))
    return f;
  SCM view = Modified_font_metric::make_scaled_font_metric (font, k);
  sizes = scm_cons (scm_cons (vo_from_double (k), view), sizes);
  scm_hashq_set_x (table, font->self_cell (), sizes);
  // The view is created protected. It may be released only once the table refers to it, or a
  // collection could free it.
  unprotect_smob (view);
  return unsmob<Font_metric> (view);
}

SCM
get_pango_font_table (Output_def *paper)
{
  return paper_font_table (paper, vo_symbol2scm ("pango-fonts"));
}

Font_metric *
find_pango_font (Output_def *paper, SCM description, double magnification)
{
  Output_def *top = outermost (paper);
  SCM table = get_pango_font_table (top);
  // Strings are looked up by content here, unlike the fonts above, which are looked up by
  // identity; equal descriptions share one entry.
  SCM sizes = scm_hash_ref (table, description, SCM_EOL);
  if (Font_metric *f = font_of_magnification (sizes, magnification))
    return f;
  double const scale = output_scale (top);
  std::string const text = vo_scm2string (description);
  PangoFontDescription *d = pango_font_description_from_string (text.c_str ());
  // Pango sizes are integers in units of 1/1024 point, so the product is rounded: 10240 times 1.5
  // becomes 15360. The output scale is not divided out here but handed to the font lookup
  // separately.
  double const size
    = round_halfway_up (pango_font_description_get_size (d) * magnification);
  pango_font_description_set_size (d, pango_size_in_range (size));
  Font_metric *font = all_fonts_global->find_pango_font (d, scale);
  pango_font_description_free (d);
  sizes = scm_cons (scm_cons (vo_from_double (magnification),
                              font->self_cell ()),
                    sizes);
  scm_hash_set_x (table, description, sizes);
  return font;
}
