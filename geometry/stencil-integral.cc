/*
 * Turns a stencil expression into a pair of skylines along a horizon axis. skylines_from_stencil
 * rotates a copy of the stencil if asked and walks its expression with a stack of pending parts,
 * each carrying the transform that its wrappers have built up. Drawing commands become segments
 * and boxes in one Lazy_skyline_pair, with curves cut into straight pieces counted by
 * curve_piece_count; the result is merged and taken only when the whole walk succeeds. Bad fonts,
 * bad glyph names and too deep nesting are noted in a Walk_failure that stops the walk, and the
 * Scheme error is raised at the very end. Other arguments are read leniently: a value that is not
 * a number counts as 0, and a drawing command with too few arguments adds nothing.
 */
#include "stencil-integral.hh"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bezier.hh"
#include "stencil.hh"
#include "vora-guile.hh"
#include "warn.hh"

namespace
{
// Far beyond any page; a curve that would need more pieces is only drawn
// coarser.
double const max_curve_pieces = 100000;
// As deep as the output walk goes.
int const max_nesting = 5000;

// One set of hooks shared by all walks and read afresh for each glyph. A hook may be null at any
// time, so each call is guarded by a test.
Glyph_outliners outliners;

// Why a walk stopped: an argument error to raise once the walk's
// storage is gone, or too deep a nesting.
struct Walk_failure
{
  // Doubles as the flag for an argument error: failed () looks at this and at nesting, not at the
  // other fields. The glyph functions fill the struct with a braced list, so the order of the
  // first four fields matters, and nesting stays false there.
  char const *fname = nullptr;
  // Position of the bad argument, counted from 1.
  int pos = 0;
  char const *type = nullptr;
  SCM value = SCM_UNDEFINED;
  bool nesting = false;

  // Tested before each step of the walk, so nothing still on the stack is walked after the first
  // failure.
  bool failed () const { return fname || nesting; }
};

double
num (SCM x)
{
  // Guards the conversion, since scm_to_double raises an error on a value that is not real, and
  // that would leave the walk without freeing its vectors.
  return scm_is_real (x) ? scm_to_double (x) : 0.0;
}

Offset
offset_of (SCM x)
{
  return is_scm<Offset> (x) ? from_scm<Offset> (x) : Offset (0, 0);
}

// The first N elements of LIST, as far as it goes; returns their count.
int
take (SCM list, SCM *out, int n)
{
  // Entries of OUT past the returned count are left untouched. A list of three with N = 5 gives 3
  // and leaves out[3] and out[4] unset, so callers must either compare the count or fill OUT
  // beforehand.
  int k = 0;
  for (; k < n && scm_is_pair (list); k++, list = scm_cdr (list))
    out[k] = scm_car (list);
  return k;
}

bool
is_circular (SCM l)
{
  // Two pointers run down the list, l one cell in each round and slow one cell in every second
  // round. On a cycle l catches up with slow; on a list that ends, l runs off the end first. An
  // improper tail ends the loop as well, as does an empty list, and both give false.
  SCM slow = l;
  bool step = false;
  while (scm_is_pair (l))
    {
      l = scm_cdr (l);
      if ((step = !step))
        continue;
      slow = scm_cdr (slow);
      if (scm_is_eq (l, slow))
        return true;
    }
  return false;
}

void
add_group (Lazy_skyline_pair *acc, Transform const &tr, double thickness,
           std::vector<double> const &g)
{
  // The length tells the kind, as all_commands_to_absolute_and_group makes groups of just two
  // sizes: four numbers for a line and eight for a curve with its start point.
  if (g.size () == 4)
    acc->add_segment (tr, Offset (g[0], g[1]), Offset (g[2], g[3]),
                      thickness);
  else
    {
      Offset const c[4] = {Offset (g[0], g[1]), Offset (g[2], g[3]),
                           Offset (g[4], g[5]), Offset (g[6], g[7])};
      add_draw_bezier_segments (acc, tr, thickness, c);
    }
}

bool
is_path_command (SCM x)
{
  // Serves as the predicate by which get_path_list finds the command list, so it must know the
  // same words that all_commands_to_absolute_and_group handles.
  return scm_is_eq (x, vo_symbol2scm ("moveto"))
         || scm_is_eq (x, vo_symbol2scm ("rmoveto"))
         || scm_is_eq (x, vo_symbol2scm ("lineto"))
         || scm_is_eq (x, vo_symbol2scm ("rlineto"))
         || scm_is_eq (x, vo_symbol2scm ("curveto"))
         || scm_is_eq (x, vo_symbol2scm ("rcurveto"))
         || scm_is_eq (x, vo_symbol2scm ("closepath"));
}

void
internal_add_path_segments (Lazy_skyline_pair *acc, Transform const &tr,
                            double thickness, SCM list)
{
  for (std::vector<double> const &g : all_commands_to_absolute_and_group (list))
    add_group (acc, tr, thickness, g);
}

void
add_named_glyph_segments (Lazy_skyline_pair *acc, Transform const &tr,
                          SCM args, Walk_failure *failure)
{
  SCM a[2];
  if (take (args, a, 2) < 2)
    return;
  // The font is checked only once the font code has installed its test; before that, whatever
  // stands in the font's place is accepted and only the name is checked.
  if (outliners.is_music_font && !outliners.is_music_font (a[0]))
    {
      *failure = {"add_named_glyph_segments", 1, "OpenType font", a[0]};
      return;
    }
  if (!scm_is_string (a[1]))
    {
      *failure = {"add_named_glyph_segments", 2, "string", a[1]};
      return;
    }
  // Without the font code there is no outline to read.
  if (outliners.named_glyph)
    outliners.named_glyph (acc, tr, a[0], vo_scm2string (a[1]));
}

void
add_glyph_string_segments (Lazy_skyline_pair *acc, Transform const &tr,
                           SCM args, Walk_failure *failure)
{
  SCM a[5];
  if (take (args, a, 5) < 5)
    return;
  SCM const font = a[0];
  if (outliners.is_text_font && !outliners.is_text_font (font))
    {
      *failure = {"add_glyph_string_segments", 1, "Pango font", font};
      return;
    }
  // Horizontal position where the next glyph starts. It grows by each glyph's width but not by its
  // offsets: after widths 2 and 3 the third glyph starts at 5 plus its own x offset. An entry with
  // fewer than five elements is skipped and does not move the pen.
  double pen = 0;
  vo_for_each (a[4], [&] (SCM entry) {
    SCM e[5];
    if (take (entry, e, 5) < 5)
      return;
    double const width = num (e[0]);
    double y_down = 0;
    double y_up = 0;
    // The vertical extent is a pair of numbers; when it is anything else both ends stay 0, so the
    // box has no height but still covers the glyph's width.
    if (scm_is_pair (e[1]) && scm_is_real (scm_car (e[1]))
        && scm_is_real (scm_cdr (e[1])))
      {
        y_down = scm_to_double (scm_car (e[1]));
        y_up = scm_to_double (scm_cdr (e[1]));
      }
    double const x_off = num (e[2]);
    double const y_off = num (e[3]);
    std::string const name = scm_is_string (e[4]) ? vo_scm2string (e[4]) : "";
    Box box;
    box.add_point (Offset (pen + x_off, y_down + y_off));
    box.add_point (Offset (pen + width + x_off, y_up + y_off));
    pen += width;
    if (outliners.text_glyph)
      outliners.text_glyph (acc, tr, font, name, box);
    else
      acc->add_box (tr, box);
  });
}

// An expression still to walk, under its transform.  The walk keeps its
// own stack, so the C stack of a small host thread is enough at any depth;
// every expression on it is part of the walked one, which the caller keeps
// alive.
struct Walk_step
{
  SCM expr;
  Transform tr;
  int depth;
};

// Walks EXPR until it is done or a wrapper opens: then the wrapped
// expressions go on TODO, to be walked in order.
void
walk_one (Lazy_skyline_pair *acc, Transform const &tr, SCM expr, int depth,
          Walk_failure *failure, std::vector<Walk_step> *todo)
{
  // This also ends an expression that contains itself through its wrappers: each turn of the cycle
  // adds a level, until the limit is passed. A cycle along the list of parts adds no level, so
  // combine-stencil checks for that by itself.
  if (depth > max_nesting)
    {
      failure->nesting = true;
      return;
    }
  if (!scm_is_pair (expr))
    return;
  // A head that matches none of the branches below adds nothing to the skylines and is not an
  // error.
  SCM const head = scm_car (expr);
  SCM const args = scm_cdr (expr);
  SCM a[3];

  if (scm_is_eq (head, vo_symbol2scm ("combine-stencil")))
    {
      // Must come before the loop that pushes the parts, which would otherwise never reach an end
      // and would fill memory.
      if (is_circular (args))
        {
          failure->nesting = true;
          return;
        }
      size_t const mark = todo->size ();
      for (SCM l = args; scm_is_pair (l); l = scm_cdr (l))
        todo->push_back ({scm_car (l), tr, depth + 1});
      // The walk takes steps from the back. Parts A, B, C are pushed in that order and turned into
      // C, B, A, so that A is walked first, and all that A opens is done before B. Steps below
      // mark belong to outer expressions and keep their places.
      std::reverse (todo->begin () + mark, todo->end ());
    }
  else if (scm_is_eq (head, vo_symbol2scm ("translate-stencil"))
           || scm_is_eq (head, vo_symbol2scm ("scale-stencil"))
           || scm_is_eq (head, vo_symbol2scm ("rotate-stencil")))
    {
      if (take (args, a, 2) < 2)
        return;
      // A copy, because the wrapper's change holds for its inner expression alone; parts waiting
      // beside this wrapper carry their own transform and are not affected.
      Transform inner (tr);
      // Preset so that operands missing from a[0] read as 0 and (0, 0) instead of being
      // uninitialized. The operand of translate-stencil is itself an offset, so that branch reads
      // a[0] whole and ignores p.
      SCM p[2] = {SCM_BOOL_F, SCM_BOOL_F};
      take (a[0], p, 2);
      if (scm_is_eq (head, vo_symbol2scm ("translate-stencil")))
        inner.translate (offset_of (a[0]));
      else if (scm_is_eq (head, vo_symbol2scm ("scale-stencil")))
        inner.scale (num (p[0]), num (p[1]));
      else
        inner.rotate (num (p[0]), offset_of (p[1]));
      todo->push_back ({a[1], inner, depth + 1});
    }
  else if (scm_is_eq (head, vo_symbol2scm ("grob-cause"))
           || scm_is_eq (head, vo_symbol2scm ("color"))
           || scm_is_eq (head, vo_symbol2scm ("output-attributes")))
    {
      // These wrappers change how things look or where they come from, not their shape, so the
      // transform passes through unchanged and the first argument is ignored.
      if (take (args, a, 2) == 2)
        todo->push_back ({a[1], tr, depth + 1});
    }
  else if (scm_is_eq (head, vo_symbol2scm ("utf-8-string")))
    {
      if (take (args, a, 3) == 3)
        todo->push_back ({a[2], tr, depth + 1});
    }
  else if (scm_is_eq (head, vo_symbol2scm ("with-outline")))
    {
      // The first argument is the outline, and it alone counts here. The second, which
      // interpret_stencil_expression outputs, has no effect on the skylines.
      if (take (args, a, 1) == 1)
        todo->push_back ({a[0], tr, depth + 1});
    }
  else if (scm_is_eq (head, vo_symbol2scm ("draw-line")))
    add_draw_line_segments (acc, tr, args);
  else if (scm_is_eq (head, vo_symbol2scm ("dashed-line")))
    {
      SCM d[5];
      // Counts as one solid line from the origin to (d[3], d[4]) with thickness d[0]; the two
      // values between them are not used, so gaps leave no dents in the skyline.
      if (take (args, d, 5) == 5)
        acc->add_segment (tr, Offset (0, 0), Offset (num (d[3]), num (d[4])),
                          num (d[0]));
    }
  else if (scm_is_eq (head, vo_symbol2scm ("circle")))
    {
      if (take (args, a, 2) == 2)
        add_partial_ellipse_segments (acc, tr, Offset (num (a[0]), num (a[0])),
                                      0, 360, num (a[1]), false, true);
    }
  else if (scm_is_eq (head, vo_symbol2scm ("ellipse")))
    {
      if (take (args, a, 3) == 3)
        add_partial_ellipse_segments (acc, tr, Offset (num (a[0]), num (a[1])),
                                      0, 360, num (a[2]), false, true);
    }
  else if (scm_is_eq (head, vo_symbol2scm ("partial-ellipse")))
    add_partial_ellipse_segments_scm (acc, tr, args);
  else if (scm_is_eq (head, vo_symbol2scm ("round-filled-box")))
    add_round_filled_box_segments (acc, tr, args);
  else if (scm_is_eq (head, vo_symbol2scm ("named-glyph")))
    add_named_glyph_segments (acc, tr, args, failure);
  else if (scm_is_eq (head, vo_symbol2scm ("polygon")))
    add_polygon_segments (acc, tr, args);
  else if (scm_is_eq (head, vo_symbol2scm ("path")))
    add_path_segments (acc, tr, args);
  else if (scm_is_eq (head, vo_symbol2scm ("glyph-string")))
    add_glyph_string_segments (acc, tr, args, failure);
}


void
walk (Lazy_skyline_pair *acc, SCM expr, Walk_failure *failure)
{
  std::vector<Walk_step> todo {{expr, Transform::identity, 0}};
  while (!todo.empty () && !failure->failed ())
    {
      // Copied before the pop, since walk_one pushes onto the same vector and a reference into it
      // could dangle.
      Walk_step const step = todo.back ();
      todo.pop_back ();
      walk_one (acc, step.tr, step.expr, step.depth, failure, &todo);
    }
}

// The skylines, or the failure that stopped the walk; the accumulator
// is gone when this returns.
Walk_failure
walk_stencil (Stencil const &s, Axis horizon_axis, Skyline_pair *result)
{
  Lazy_skyline_pair acc (horizon_axis);
  Walk_failure failure;
  walk (&acc, s.expr (), &failure);
  if (!failure.failed ())
    {
      // All segments are gathered first and merged once. After a failure this is skipped and
      // RESULT keeps what it had.
      acc.merge ();
      *result = acc.skylines_;
    }
  return failure;
}
} // namespace

double
curve_piece_count (double count)
{
  // Tested before the limit is applied, because std::min would turn an infinite count into the
  // maximum. With the limit, 7.9 gives 7 and 250000 gives 100000, so callers can convert the
  // result to long without overflow.
  if (!std::isfinite (count))
    return -1;
  return std::trunc (std::min (count, max_curve_pieces));
}

void
set_glyph_outliners (Glyph_outliners const &o)
{
  // Since null means "leave alone" here, a hook cannot be removed through this function;
  // replace_glyph_outliners overwrites all four, nulls included.
  if (o.is_music_font)
    outliners.is_music_font = o.is_music_font;
  if (o.named_glyph)
    outliners.named_glyph = o.named_glyph;
  if (o.is_text_font)
    outliners.is_text_font = o.is_text_font;
  if (o.text_glyph)
    outliners.text_glyph = o.text_glyph;
}

void
add_draw_line_segments (Lazy_skyline_pair *acc, Transform const &tr,
                        SCM args)
{
  SCM a[5];
  if (take (args, a, 5) < 5)
    return;
  // The thickness comes first in the argument list, then the start point and the end point.
  acc->add_segment (tr, Offset (num (a[1]), num (a[2])),
                    Offset (num (a[3]), num (a[4])), num (a[0]));
}

void
add_partial_ellipse_segments (Lazy_skyline_pair *acc, Transform const &tr,
                              Offset radii, double start, double end,
                              double thickness, bool connect, bool fill)
{
  // Equal angles mean the whole ellipse, not an empty arc.
  if (end == start)
    end = start + 360;
  // The lengths to which the transform brings unit steps along x and y, so that the piece count
  // follows the size after scaling. A pure rotation leaves both at 1.
  double const sx = std::sqrt (tr.xx * tr.xx + tr.yx * tr.yx);
  double const sy = std::sqrt (tr.xy * tr.xy + tr.yy * tr.yy);
  // pi (a + b) estimates the perimeter of the whole ellipse.
  double const count
    = curve_piece_count ((sx * radii[X] + sy * radii[Y]) * M_PI / QUANTIZATION_UNIT);
  bool const coarse = count < 0;
  // At least one piece, as the angles below are divided by n. The count is that of the whole
  // ellipse even for a short arc, which is therefore cut finer than it needs.
  long const n = coarse ? 1 : std::max (1L, static_cast<long> (count));

  std::vector<Offset> points (n + 1);
  for (long i = 0; i <= n; i++)
    {
      // Weighting both ends gives the end angles without accumulated rounding. From 0 to 90 with n
      // = 3 the angles are 0, 30, 60 and 90. The angle is applied to the unit circle and then
      // stretched by the radii, so on an ellipse it is not the direction of the point from the
      // centre.
      double const a = (static_cast<double> (n - i) / n) * start
                       + (static_cast<double> (i) / n) * end;
      Offset const d = offset_directed (a);
      points[i] = Offset (radii[X] * d[X], radii[Y] * d[Y]);
    }
  // With no usable count a single chord stands in for the arc, and only if both of its transformed
  // ends are sane.
  if (coarse && (!tr (points[0]).is_sane () || !tr (points[n]).is_sane ()))
    return;
  for (long i = 1; i <= n; i++)
    acc->add_segment (tr, points[i - 1], points[i], thickness);
  if (connect || fill)
    acc->add_segment (tr, points[n], points[0], thickness);
}

void
add_partial_ellipse_segments_scm (Lazy_skyline_pair *acc, Transform const &tr,
                                  SCM args)
{
  SCM a[7];
  if (take (args, a, 7) < 7)
    return;
  // The flags for connecting and filling count as set only when they are exactly #t; other true
  // values in Scheme do not.
  add_partial_ellipse_segments (acc, tr, Offset (num (a[0]), num (a[1])),
                                num (a[2]), num (a[3]), num (a[4]),
                                scm_is_eq (a[5], SCM_BOOL_T),
                                scm_is_eq (a[6], SCM_BOOL_T));
}

void
add_draw_bezier_segments (Lazy_skyline_pair *acc, Transform const &tr,
                          double thickness, Offset const *controls)
{
  // The length of the transformed control polygon, which is never shorter than the curve itself,
  // so the estimate errs towards more pieces.
  double length = 0;
  for (int i = 1; i < 4; i++)
    length += (tr (controls[i]) - tr (controls[i - 1])).length ();
  double const n = curve_piece_count (length / QUANTIZATION_UNIT);
  if (n < 0)
    {
      if (tr (controls[0]).is_sane () && tr (controls[3]).is_sane ())
        acc->add_segment (tr, controls[0], controls[3], thickness);
      return;
    }
  Bezier curve;
  std::copy (controls, controls + 4, curve.control_);
  Offset prev = controls[0];
  // Only the inner points are computed; the curve ends exactly on controls[3] through the segment
  // after the loop. With n = 3 the points lie at 1/3 and 2/3; with n = 0 or 1 the loop does
  // nothing and one straight segment remains.
  for (long i = 1; i < static_cast<long> (n); i++)
    {
      Offset const p = curve.curve_point (i / n);
      acc->add_segment (tr, prev, p, thickness);
      prev = p;
    }
  acc->add_segment (tr, prev, controls[3], thickness);
}

void
add_draw_bezier_segments_scm (Lazy_skyline_pair *acc, Transform const &tr,
                              SCM args)
{
  SCM a[9];
  if (take (args, a, 9) < 9)
    return;
  Offset const c[4] = {Offset (num (a[1]), num (a[2])),
                       Offset (num (a[3]), num (a[4])),
                       Offset (num (a[5]), num (a[6])),
                       Offset (num (a[7]), num (a[8]))};
  add_draw_bezier_segments (acc, tr, num (a[0]), c);
}

void
add_round_filled_box_segments (Lazy_skyline_pair *acc, Transform const &tr,
                               SCM args)
{
  SCM a[5];
  if (take (args, a, 5) < 5)
    return;
  // The left and lower extents are given as distances from the origin, hence the signs: 1 2 3 4
  // makes a box from -1 to 2 across and from -3 to 4 upwards.
  Interval const x (-num (a[0]), num (a[1]));
  Interval const y (-num (a[2]), num (a[3]));
  double const blot = num (a[4]);
  if (x[LEFT] > x[RIGHT] || y[LEFT] > y[RIGHT])
    return;
  double const sx = std::sqrt (tr.xx * tr.xx + tr.yx * tr.yx);
  double const sy = std::sqrt (tr.xy * tr.xy + tr.yy * tr.yy);
  double const big = std::max (sx, sy) * blot;
  if (tr.xy == 0 && tr.yx == 0 && big <= 0.5)
    {
      // Small corners under an axis-aligned transform are not modelled.
      acc->add_box (tr, Box (x, y));
      return;
    }

  long n = 0;
  if (big > 0.5)
    {
      // The length of one quarter circle of diameter blot, measured in pieces. With blot = 1 and
      // both scales 1 the product before the division is 2 pi, and an eighth of it is pi / 4, a
      // quarter of the circumference pi.
      double const count
        = curve_piece_count (blot * (sx + sy) * M_PI / QUANTIZATION_UNIT * 0.125);
      n = count < 0 ? 1 : static_cast<long> (count);
    }
  // The corner radius is half of blot. When the count truncates to 0 the radius becomes 0 too,
  // which gives square corners and returns before the loop that divides by n.
  double const r = n > 0 ? blot * 0.5 : 0.0;

  // The four straight sides, clockwise from the lower left, each shortened by r at both ends to
  // leave room for the corner arcs.
  acc->add_box_edge (tr, Offset (x[LEFT], y[DOWN] + r),
                     Offset (x[LEFT], y[UP] - r));
  acc->add_box_edge (tr, Offset (x[LEFT] + r, y[UP]),
                     Offset (x[RIGHT] - r, y[UP]));
  acc->add_box_edge (tr, Offset (x[RIGHT], y[UP] - r),
                     Offset (x[RIGHT], y[DOWN] + r));
  acc->add_box_edge (tr, Offset (x[RIGHT] - r, y[DOWN]),
                     Offset (x[LEFT] + r, y[DOWN]));
  if (r == 0)
    return;

  struct Corner
  {
    Offset centre;
    // Signs that mirror the quarter circle from 0 to 90 degrees into this corner: -1, -1 gives the
    // lower left one.
    double hx, hy;
  };
  Corner const corners[4] = {
    {Offset (x[LEFT] + r, y[DOWN] + r), -1, -1},
    {Offset (x[RIGHT] - r, y[DOWN] + r), 1, -1},
    {Offset (x[LEFT] + r, y[UP] - r), -1, 1},
    {Offset (x[RIGHT] - r, y[UP] - r), 1, 1},
  };
  for (Corner const &c : corners)
    {
      Offset prev;
      for (long i = 0; i <= n; i++)
        {
          Offset const d = offset_directed (90.0 * static_cast<double> (i) / n);
          // Transformed here because the segment goes straight into shared_segments_ and not
          // through add_segment, which is given the transform itself.
          Offset const p = tr (c.centre + Offset (c.hx * r * d[X], c.hy * r * d[Y]));
          if (i > 0)
            acc->shared_segments_.push_back (Lazy_skyline_pair::Segment (prev, p));
          prev = p;
        }
    }
}

SCM
get_path_list (SCM x)
{
  // What comes back is the cell that holds the first command, so elements before it in the same
  // list are dropped: (1 2 moveto 0 0) gives (moveto 0 0).
  return find_first_list (x, is_path_command);
}

std::vector<std::vector<double>>
all_commands_to_absolute_and_group (SCM list)
{
  std::vector<std::vector<double>> groups;
  // A circular command list would never end.
  if (is_circular (list))
    return groups;

  SCM const moveto = vo_symbol2scm ("moveto");
  SCM const rmoveto = vo_symbol2scm ("rmoveto");
  SCM const lineto = vo_symbol2scm ("lineto");
  SCM const rlineto = vo_symbol2scm ("rlineto");
  SCM const curveto = vo_symbol2scm ("curveto");
  SCM const rcurveto = vo_symbol2scm ("rcurveto");
  SCM const closepath = vo_symbol2scm ("closepath");

  Offset current (0, 0);
  // Start of the current subpath, to which closepath returns. Both moves set it; lines and curves
  // leave it alone.
  Offset start (0, 0);
  bool first = true;
  auto malformed = [] { warning ("Malformed path for path stencil."); };
  // The N numbers after the command at LIST, and the list past them.
  auto numbers = [] (SCM *list, double *out, int n) {
    SCM a[6];
    // On too few numbers the list is not advanced, so a failed command falls through the remaining
    // tests below to the malformed branch. On success n + 1 cells are passed, the command and its
    // numbers.
    if (take (scm_cdr (*list), a, n) < n)
      return false;
    for (int i = 0; i < n; i++)
      out[i] = num (a[i]);
    for (int i = 0; i <= n; i++)
      *list = scm_cdr (*list);
    return true;
  };

  for (; scm_is_pair (list); first = false)
    {
      SCM head = scm_car (list);
      double v[6];
      // A leading rmoveto has no point to be relative to and counts as absolute. After the move
      // the next command is handled in the same round, where moveto is no longer accepted, so two
      // moveto in a row count as malformed.
      if (scm_is_eq (head, moveto) || (first && scm_is_eq (head, rmoveto)))
        {
          if (!numbers (&list, v, 2))
            {
              malformed ();
              break;
            }
          current = start = Offset (v[0], v[1]);
          if (!scm_is_pair (list))
            break;
          head = scm_car (list);
        }

      if (scm_is_eq (head, rmoveto) && numbers (&list, v, 2))
        current = start = current + Offset (v[0], v[1]);
      else if (scm_is_eq (head, lineto) && numbers (&list, v, 2))
        {
          groups.push_back ({current[X], current[Y], v[0], v[1]});
          current = Offset (v[0], v[1]);
        }
      else if (scm_is_eq (head, rlineto) && numbers (&list, v, 2))
        {
          Offset const to = current + Offset (v[0], v[1]);
          groups.push_back ({current[X], current[Y], to[X], to[Y]});
          current = to;
        }
      else if (scm_is_eq (head, curveto) && numbers (&list, v, 6))
        {
          groups.push_back (
            {current[X], current[Y], v[0], v[1], v[2], v[3], v[4], v[5]});
          current = Offset (v[4], v[5]);
        }
      else if (scm_is_eq (head, rcurveto) && numbers (&list, v, 6))
        {
          // All three points are relative to the point before the curve, not to one another. From
          // (1, 1), the numbers 0 1 2 1 2 0 give (1, 2), (3, 2) and (3, 1).
          Offset const c = current;
          groups.push_back ({c[X], c[Y], c[X] + v[0], c[Y] + v[1],
                             c[X] + v[2], c[Y] + v[3], c[X] + v[4],
                             c[Y] + v[5]});
          current = c + Offset (v[4], v[5]);
        }
      else if (scm_is_eq (head, closepath))
        {
          // No closing line when the path is already back at its start. A coordinate that is NaN
          // never compares equal and so counts as not closed.
          if (!(current[X] == start[X]) || !(current[Y] == start[Y]))
            {
              groups.push_back ({current[X], current[Y], start[X], start[Y]});
              current = start;
            }
          list = scm_cdr (list);
        }
      else
        {
          // An unknown command, a misplaced one, or numbers running out.
          malformed ();
          break;
        }
    }
  return groups;
}

void
add_path_segments (Lazy_skyline_pair *acc, Transform const &tr, SCM args)
{
  if (!scm_is_pair (args))
    return;
  // The thickness comes first and is left out of the search, which then looks through the
  // remaining arguments.
  SCM const list = get_path_list (scm_cdr (args));
  if (scm_is_false (list))
    return;
  internal_add_path_segments (acc, tr, num (scm_car (args)), list);
}

void
add_polygon_segments (Lazy_skyline_pair *acc, Transform const &tr, SCM args)
{
  SCM a[2];
  if (take (args, a, 2) < 2)
    return;
  SCM const coords = get_number_list (a[0]);
  // The search copes with cycles, but the loop below would not end on a circular list.
  if (scm_is_false (coords) || is_circular (coords))
    return;
  std::vector<Offset> corners;
  // Coordinates are taken two at a time and a last odd one is ignored: 0 0 4 0 4 3 9 gives three
  // corners.
  for (SCM l = coords; scm_is_pair (l) && scm_is_pair (scm_cdr (l));
       l = scm_cddr (l))
    corners.emplace_back (num (scm_car (l)), num (scm_cadr (l)));
  if (corners.empty ())
    return;
  // The closed path through the corners, each side a thick line.
  double const thickness = num (a[1]);
  for (size_t i = 1; i < corners.size (); i++)
    acc->add_segment (tr, corners[i - 1], corners[i], thickness);
  Offset const last = corners.back ();
  Offset const first = corners.front ();
  // Closes the outline unless the list already repeats its first corner. A single corner is both
  // first and last and adds nothing.
  if (!(last[X] == first[X]) || !(last[Y] == first[Y]))
    acc->add_segment (tr, last, first, thickness);
}

Skyline_pair
skylines_from_stencil (SCM stencil, SCM rotation, Axis horizon_axis)
{
  Stencil const *s = unsmob<Stencil> (stencil);
  if (!s)
    return Skyline_pair ();
  // Lives outside the block because it is still needed when the error is raised. Raising leaves
  // this function without running destructors, so the struct must keep to plain members that own
  // no memory.
  Walk_failure failure;
  {
    // The rotation is applied to this copy, so the stencil held by the Scheme object stays as it
    // was.
    Stencil copy (*s);
    if (scm_is_pair (rotation))
      {
        // Preset so that missing numbers read as 0: a rotation of (90) turns by 90 about the point
        // (0, 0).
        SCM r[3] = {SCM_BOOL_F, SCM_BOOL_F, SCM_BOOL_F};
        take (rotation, r, 3);
        copy.rotate_degrees (num (r[0]), Offset (num (r[1]), num (r[2])));
      }
    Skyline_pair result;
    failure = walk_stencil (copy, horizon_axis, &result);
    // The pending expressions lie in a vector that the collector does not scan. This keeps the
    // stencil and the expression, and with them all the parts, alive until the walk is over.
    scm_remember_upto_here_2 (stencil, copy.expr ());
    if (!failure.failed ())
      return result;
  }
  // Raised only now, with nothing of the walk left to free.
  if (failure.nesting)
    scm_misc_error ("skylines-from-stencil",
                    "Stencil expression nested too deeply or cyclic "
                    "(more than ~a levels).",
                    scm_list_1 (scm_from_int (max_nesting)));
  vo_wrong_type_arg (failure.fname, failure.pos, failure.value, failure.type,
                     false);
}

Glyph_outliners const &
glyph_outliners ()
{
  return outliners;
}

void
replace_glyph_outliners (Glyph_outliners const &o)
{
  outliners = o;
}
