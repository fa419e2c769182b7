#ifndef FREETYPE_OUTLINE_HH
#define FREETYPE_OUTLINE_HH

#include "freetype.hh"
#include "lazy-skyline-pair.hh"
#include "transform.hh"

// Adds the outline of glyph INDEX of FACE, mapped from font units by TR,
// to ACC; a glyph without an outline adds its metric box.  Loads the
// glyph into the face's slot.
void vo_FT_add_outline_to_skyline (Lazy_skyline_pair *acc,
                                   Transform const &tr, FT_Face const &face,
                                   unsigned long index);

// One outline decomposition: the callbacks of FT_Outline_Decompose turn
// each contour piece into a segment of the side it bounds.
struct Path_interpreter
{
  Lazy_skyline_pair *skyline_;
  // In font units.
  Offset current_;
  Transform transform_;
  // +1 for TrueType outlines, which run clockwise around filled areas;
  // -1 for the others, which run counter-clockwise.
  int orientation_;

  Path_interpreter (Lazy_skyline_pair *acc, Transform const &tr,
                    int orientation);

  void moveto (Offset to);
  void lineto (Offset to);
  void curve2to (Offset control, Offset to);
  void curve3to (Offset control1, Offset control2, Offset to);

  static int moveto_void (FT_Vector const *to, void *user);
  static int lineto_void (FT_Vector const *to, void *user);
  static int curve2to_void (FT_Vector const *control, FT_Vector const *to,
                            void *user);
  static int curve3to_void (FT_Vector const *control1,
                            FT_Vector const *control2, FT_Vector const *to,
                            void *user);

private:
  // The piece from the current point to TO, on the side it bounds.
  void add_piece (Offset to);
};

#endif // FREETYPE_OUTLINE_HH
