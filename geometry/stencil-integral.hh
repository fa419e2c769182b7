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
  // The outline of glyph NAME of FONT; false when FONT is not a
  // magnified music font.
  bool (*named_glyph) (Lazy_skyline_pair *acc, Transform const &tr, SCM font,
                       SCM name)
    = nullptr;
  // Whether FONT is a text font.
  bool (*is_text_font) (SCM font) = nullptr;
  // One glyph NAME of a glyph string, in the box BOX the string gives it.
  void (*text_glyph) (Lazy_skyline_pair *acc, Transform const &tr, SCM font,
                      std::string const &name, Box const &box)
    = nullptr;
};

void set_glyph_outliners (Glyph_outliners const &o);

#endif // STENCIL_INTEGRAL_HH
