/*
 * Supplies the default behaviour of fonts: neutral answers such as zero boxes and offsets, which
 * concrete fonts override. Only name_to_index has no default, and find_by_name builds glyph
 * stencils on top of it.
 */
#include "font-metric.hh"

#include "warn.hh"

#include <algorithm>

// Numbering starts at 1. The description already holds the empty list when smobify_self runs,
// because member initializers come before the body.
Font_metric::Font_metric ()
{
  static unsigned long count = 0;
  serial_ = ++count;
  smobify_self ();
}

Font_metric::~Font_metric () = default;

// Guile marks the value returned, so the description needs no explicit mark; Scheme values held by
// subclasses are marked in derived_mark.
SCM
Font_metric::mark_smob () const
{
  derived_mark ();
  return description_;
}

int
Font_metric::print_smob (SCM port, scm_print_state *) const
{
  scm_puts ("#<", port);
  scm_puts (class_name (), port);
  scm_puts (" ", port);
  scm_write (description_, port);
  scm_puts (">", port);
  return 1;
}

char const *
Font_metric::class_name () const
{
  return "Font_metric";
}

Stencil
Font_metric::text_stencil (Output_def *, std::string const &, bool,
                           std::string const &) const
{
  programming_error ("Cannot get a text stencil from this font");
  return Stencil (Box (), SCM_EOL);
}

std::string
Font_metric::font_name () const
{
  return "unknown";
}

size_t
Font_metric::count () const
{
  return 0;
}

Offset
Font_metric::attachment_point (std::string const &) const
{
  return Offset (0, 0);
}

Offset
Font_metric::get_indexed_wxwy (size_t) const
{
  return Offset (0, 0);
}

Box
Font_metric::get_indexed_char_dimensions (size_t) const
{
  return Box (Interval (0, 0), Interval (0, 0));
}

size_t
Font_metric::index_to_charcode (size_t index) const
{
  return index;
}

double
Font_metric::design_size () const
{
  return point_constant;
}

Stencil
Font_metric::find_by_name (std::string glyph_name) const
{
  // "rests-2" is looked up as "restsM2", and the stencil expression below carries the changed name
  // too.
  std::replace (glyph_name.begin (), glyph_name.end (), '-', 'M');
  size_t const index = name_to_index (glyph_name);
  if (index == glyph_not_found)
    return Stencil (Box (), SCM_EOL);
  Box const b = get_indexed_char_dimensions (index);
  // Holding the font's own cell in the expression keeps the font reachable as long as the stencil
  // is.
  SCM expr = scm_list_3 (vo_symbol2scm ("named-glyph"), self_cell (),
                         vo_string2scm (glyph_name));
  return Stencil (b, expr);
}

SCM
Font_metric::sub_fonts () const
{
  return SCM_EOL;
}

SCM
Font_metric::font_file_name () const
{
  return scm_is_pair (description_) ? scm_car (description_) : SCM_BOOL_F;
}

void
Font_metric::derived_mark () const
{
}
