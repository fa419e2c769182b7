#ifndef STENCIL_INTEGRAL_HH
#define STENCIL_INTEGRAL_HH

#include <libguile.h>

#include <string>
#include <vector>

#include "lazy-skyline-pair.hh"

// The skylines of what a stencil draws, along HORIZON_AXIS, after the
// optional ROTATION (angle x y) about a point relative to its box.
Skyline_pair skylines_from_stencil (SCM stencil, SCM rotation,
                                    Axis horizon_axis);

void add_draw_line_segments (Lazy_skyline_pair *acc, Transform const &tr,
                             SCM args);
void add_partial_ellipse_segments (Lazy_skyline_pair *acc,
                                   Transform const &tr, Offset radii,
                                   double start, double end, double thickness,
                                   bool connect, bool fill);
void add_partial_ellipse_segments_scm (Lazy_skyline_pair *acc,
                                       Transform const &tr, SCM args);
void add_draw_bezier_segments (Lazy_skyline_pair *acc, Transform const &tr,
                               double thickness, Offset const *controls);
void add_draw_bezier_segments_scm (Lazy_skyline_pair *acc,
                                   Transform const &tr, SCM args);
void add_round_filled_box_segments (Lazy_skyline_pair *acc,
                                    Transform const &tr, SCM args);
void add_path_segments (Lazy_skyline_pair *acc, Transform const &tr,
                        SCM args);
void add_polygon_segments (Lazy_skyline_pair *acc, Transform const &tr,
                           SCM args);

// The first list, depth first, headed by a path command; #f when none.
SCM get_path_list (SCM x);
// The pieces of a flat path command list, absolute: four numbers for a
// line, eight for a curve.  A malformed list warns and gives the pieces
// before the fault.
std::vector<std::vector<double>> all_commands_to_absolute_and_group (SCM list);

// Glyph outlines come from the font code, which sits above this one and
// installs them here.  Until it does, a named glyph adds nothing and a
// glyph of a glyph string adds the box the string gives it.
struct Glyph_outliners
{
  // Whether FONT is a magnified music font.
  bool (*is_music_font) (SCM font) = nullptr;
  // The outline of glyph NAME of such a FONT.
  void (*named_glyph) (Lazy_skyline_pair *acc, Transform const &tr, SCM font,
                       std::string const &name)
    = nullptr;
  // Whether FONT is a text font.
  bool (*is_text_font) (SCM font) = nullptr;
  // One glyph NAME of a glyph string of such a FONT, in the box BOX the
  // string gives it.
  void (*text_glyph) (Lazy_skyline_pair *acc, Transform const &tr, SCM font,
                      std::string const &name, Box const &box)
    = nullptr;
};

// Installs the hooks that O sets; the others stay as they are, so that
// the music and the text font code each install their own.
void set_glyph_outliners (Glyph_outliners const &o);
// The hooks as installed, and all of them replaced (for tests).
Glyph_outliners const &glyph_outliners ();
void replace_glyph_outliners (Glyph_outliners const &o);

// The number of pieces of a curve that COUNT pieces would cut finely
// enough: truncated, at most a fixed maximum; -1 when not finite.
double curve_piece_count (double count);

#endif // STENCIL_INTEGRAL_HH
