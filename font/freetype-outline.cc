/*
 * Adds glyph outlines to the segments from which skylines are built. FreeType walks an outline and
 * calls the static callbacks of Path_interpreter, which transforms the points and sorts the pieces
 * by the side they can shape. The functions for named music glyphs and for text glyphs first work
 * out the scale and position that fit font units to the layout, and fall back to a box when no
 * outline can be fitted. Install registers them with the stencil code at start-up.
 */
#include "freetype-outline.hh"

#include "bezier.hh"
#include "modified-font-metric.hh"
#include "open-type-font.hh"
#include "pango-font.hh"
#include "stencil-integral.hh"

#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>

// ACC is kept as a pointer and must outlive the interpreter. ORIENTATION is positive for outlines
// whose filled contours run clockwise, negative for the reverse.
Path_interpreter::Path_interpreter (Lazy_skyline_pair *acc,
                                    Transform const &tr, int orientation)
  : skyline_ (acc), current_ (0, 0), transform_ (tr),
    orientation_ (orientation)
{
}

void
Path_interpreter::add_piece (Offset to)
{
  Axis const h = skyline_->horizon_axis_;
  Offset const c = transform_ (current_);
  Offset const p = transform_ (to);
  // A not-a-number coordinate counts as forward.
  bool const forward = !(c[h] > p[h]);
  // On a clockwise contour the top edge runs left to right, so a forward piece belongs to UP; the
  // opposite orientation swaps this. Along a vertical horizon the right side of the same contour
  // runs downward, hence the flip for Y.
  bool up = forward == (orientation_ > 0);
  if (h == Y)
    up = !up;
  skyline_->directed_segments_[up ? UP : DOWN].push_back (
    Lazy_skyline_pair::Segment (c, p));
  // The current point stays in glyph coordinates; the transform is applied afresh to each piece.
  current_ = to;
}

// Adds no segment. Contours need no closing step here, because FreeType draws the last piece back
// to the starting point itself.
void
Path_interpreter::moveto (Offset to)
{
  current_ = to;
}

void
Path_interpreter::lineto (Offset to)
{
  add_piece (to);
}

// Conics come only from fallback glyphs: their chord is enough.
void
Path_interpreter::curve2to (Offset, Offset to)
{
  add_piece (to);
}

void
Path_interpreter::curve3to (Offset control1, Offset control2, Offset to)
{
  Bezier curve;
  curve.control_[0] = current_;
  curve.control_[1] = control1;
  curve.control_[2] = control2;
  curve.control_[3] = to;
  Offset const start = transform_ (current_);
  Offset const end = transform_ (to);
  // The count follows from the transformed chord, so a glyph drawn larger is cut more finely.
  double n = curve_piece_count ((end - start).length () / QUANTIZATION_UNIT);
  // A negative count means no subdivision: the chord stands for the whole curve and goes to both
  // sides. Chords with unusable coordinates are dropped, but the current point still moves on so
  // that the next piece starts in the right place.
  if (n < 0)
    {
      if (start.is_sane () && end.is_sane ())
        skyline_->shared_segments_.push_back (
          Lazy_skyline_pair::Segment (start, end));
      current_ = to;
      return;
    }
  // At least two pieces, so that one goes through add_piece before the shared last one. With four,
  // the points at 0.25, 0.5 and 0.75 are added in the loop, and the stretch from 0.75 to the end
  // is shared.
  n = std::max (n, 2.0);
  for (long i = 1; i < static_cast<long> (n); i++)
    add_piece (curve.curve_point (static_cast<double> (i) / n));
  // The last piece shapes both sides.
  skyline_->shared_segments_.push_back (
    Lazy_skyline_pair::Segment (transform_ (current_), end));
  current_ = to;
}

// The callbacks get the interpreter back through USER, the last argument of FT_Outline_Decompose.
// Returning 0 lets the walk go on; any other value would stop it.
int
Path_interpreter::moveto_void (FT_Vector const *to, void *user)
{
  static_cast<Path_interpreter *> (user)->moveto (ftvector2offset (*to));
  return 0;
}

int
Path_interpreter::lineto_void (FT_Vector const *to, void *user)
{
  static_cast<Path_interpreter *> (user)->lineto (ftvector2offset (*to));
  return 0;
}

int
Path_interpreter::curve2to_void (FT_Vector const *control,
                                 FT_Vector const *to, void *user)
{
  static_cast<Path_interpreter *> (user)->curve2to (ftvector2offset (*control),
                                                    ftvector2offset (*to));
  return 0;
}

int
Path_interpreter::curve3to_void (FT_Vector const *control1,
                                 FT_Vector const *control2,
                                 FT_Vector const *to, void *user)
{
  static_cast<Path_interpreter *> (user)->curve3to (
    ftvector2offset (*control1), ftvector2offset (*control2),
    ftvector2offset (*to));
  return 0;
}

void
vo_FT_add_outline_to_skyline (Lazy_skyline_pair *acc, Transform const &tr,
                              FT_Face const &face, unsigned long index)
{
  // Loaded without scaling, the points are in font units, so TR has to contain the scale. The
  // glyph sits in the face's single slot until the next load replaces it.
  FT_Load_Glyph (face, static_cast<FT_UInt> (index), FT_LOAD_NO_SCALE);
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    {
      acc->add_box (tr, vo_FT_get_unscaled_indexed_char_dimensions (face,
                                                                    index));
      return;
    }
  char const *format = FT_Get_Font_Format (face);
  // TrueType contours fill clockwise, PostScript ones counter-clockwise; a face of unknown format
  // is treated as the latter.
  int const orientation
    = format && std::strcmp (format, "TrueType") == 0 ? 1 : -1;
  Path_interpreter interpreter (acc, tr, orientation);
  FT_Outline_Funcs const funcs = {
    Path_interpreter::moveto_void,
    Path_interpreter::lineto_void,
    Path_interpreter::curve2to_void,
    Path_interpreter::curve3to_void,
    0,
    0,
  };
  FT_Outline_Decompose (&face->glyph->outline, &funcs, &interpreter);
}

// The outlines of named glyphs of the music font and of the glyphs of
// text glyph strings, for the skylines of stencils.
namespace
{
// Null unless FONT is a scaled view of an OpenType font, which makes it usable as a test as well.
Open_type_font *
music_font_of (SCM font)
{
  Modified_font_metric *view
    = dynamic_cast<Modified_font_metric *> (unsmob<Font_metric> (font));
  return view ? dynamic_cast<Open_type_font *> (view->original_font ())
              : nullptr;
}

bool
is_music_font (SCM font)
{
  return music_font_of (font);
}

// FONT must have passed is_music_font: the cast is unchecked and the base font is used without a
// null test.
void
add_named_glyph_outline (Lazy_skyline_pair *acc, Transform const &tr,
                         SCM font, std::string const &name)
{
  Modified_font_metric const *view
    = static_cast<Modified_font_metric *> (unsmob<Font_metric> (font));
  Open_type_font const *base = music_font_of (font);
  size_t const index = base->name_to_index (name);
  // FreeType would leave the slot holding some other glyph.
  if (index == glyph_not_found)
    return;
  // The width the glyph should have in the layout. A glyph 500 units wide in a 1000-unit em, at
  // design size 7 and magnification 1, comes to 3.5; if its outline is also 500 wide, the scale is
  // 0.007.
  Box expected = base->get_unscaled_indexed_char_dimensions (index);
  expected.scale (view->get_magnification () * base->design_size ()
                  / static_cast<double> (base->get_units_per_EM ()));
  Box const actual = base->get_glyph_outline_bbox (index);
  double const s = expected[X].length () / actual[X].length ();
  if (!std::isfinite (s))
    {
      // No outline width to scale by: the glyph's box.
      acc->add_box (tr, view->get_indexed_char_dimensions (index));
      return;
    }
  Transform scaled (tr);
  scaled.scale (s, s);
  base->add_outline_to_skyline (acc, scaled, index);
}

Pango_font *
text_font_of (SCM font)
{
  return dynamic_cast<Pango_font *> (unsmob<Font_metric> (font));
}

bool
is_text_font (SCM font)
{
  return text_font_of (font);
}

// Glyph NAME of a glyph string, its outline fitted to Pango's ink box of
// the glyph and placed where the string's BOX puts it.
void
add_text_glyph_outline (Lazy_skyline_pair *acc, Transform const &tr,
                        SCM font, std::string const &name, Box const &box)
{
  Pango_font const *f = text_font_of (font);
  size_t const index = f->name_to_index (name);
  // A glyph given by its index, or one the font lacks: FreeType would
  // measure whatever glyph the slot holds.
  if (index == glyph_not_found)
    {
      acc->add_box (tr, box);
      return;
    }
  Box const scaled = f->get_scaled_indexed_char_dimensions (index);
  Box const unscaled = f->get_unscaled_indexed_char_dimensions (index);
  double const xs = scaled[X].length () / unscaled[X].length ();
  double const ys = scaled[Y].length () / unscaled[Y].length ();
  // No extent to scale by (a space): the string's box of the glyph.
  if (!std::isfinite (xs) || !std::isfinite (ys))
    {
      acc->add_box (tr, box);
      return;
    }
  // One factor for both axes keeps the glyph's shape. An ink box of 2 by 3 for 400 by 500 units
  // gives 0.005 and 0.006, and 0.006 is used.
  double const s = std::max (xs, ys);
  Transform placed (tr);
  // The steps act on the glyph in reverse order: its lower left corner moves to the origin, it is
  // scaled, then shifted into place. The vertical terms cancel, so its bottom lands on the bottom
  // of BOX, while its left edge lands at the left of BOX plus the ink box's own left offset.
  placed.translate (Offset (box[X][LEFT], box[Y][DOWN] - scaled[Y][DOWN]));
  placed.translate (Offset (scaled[X][LEFT], scaled[Y][DOWN]));
  placed.scale (s, s);
  placed.translate (Offset (-unscaled[X][LEFT], -unscaled[Y][DOWN]));
  f->add_outline_to_skyline (acc, placed, index);
}

// The single static object runs this constructor during static initialization, so no explicit call
// is needed. The order relative to static objects in other source files isn't fixed, so don't rely
// on them here.
struct Install
{
  Install ()
  {
    Glyph_outliners o;
    o.is_music_font = is_music_font;
    o.named_glyph = add_named_glyph_outline;
    o.is_text_font = is_text_font;
    o.text_glyph = add_text_glyph_outline;
    set_glyph_outliners (o);
  }
} const install;
} // namespace
