/*
 * Keeps a stencil's expression and its box in step: an operation wraps or joins the expression and
 * applies the matching change to the box. Translations funnel through translate, which first
 * filters bad offsets, and joins end in add_stencil. The edge operations choose a shift from the
 * extents on one axis and use emptiness on the other axis to recognise pure spacing.
 */
#include "stencil.hh"

#include <cmath>

#include "international.hh"
#include "vora-guile.hh"
#include "warn.hh"

Stencil::Stencil () : expr_ (SCM_EOL) {}

Stencil::Stencil (Box const &b, SCM expr) : dim_ (b), expr_ (expr) {}

bool
Stencil::is_empty () const
{
  // Either half suffices: a null expression counts as empty even when the box has a size.
  return scm_is_null (expr_) || dim_.is_empty ();
}

bool
Stencil::is_empty (Axis a) const
{
  return dim_.is_empty (a);
}

void
Stencil::set_empty (bool e)
{
  if (e)
    dim_.set_empty ();
  else
    dim_ = Box (Interval (0, 0), Interval (0, 0));
}

void
zero_improbable_offset (Offset *o, char const *fname)
{
  for (Axis a : {X, Y})
    // Written so that NaN counts as improbable too.
    if (!(std::fabs ((*o)[a]) <= 1e6))
      {
        programming_error (
          _f ("Improbable offset for stencil: %f staff space", (*o)[a]) + "\n"
          + _ ("Setting to zero."));
        (*o)[a] = 0.0;
        if (strict_infinity_checking)
          scm_misc_error (fname, "Improbable offset.", SCM_EOL);
      }
}

void
Stencil::translate (Offset o)
{
  zero_improbable_offset (&o, "translate");

  // A null expression is left unwrapped so that is_empty keeps reporting it, while the box moves
  // regardless.
  if (!scm_is_null (expr_))
    expr_ = scm_list_3 (vo_symbol2scm ("translate-stencil"), to_scm (o), expr_);
  dim_.translate (o);
}

void
Stencil::translate_axis (double v, Axis a)
{
  Offset o (0, 0);
  o[a] = v;
  translate (o);
}

Stencil
Stencil::translated (Offset o) const
{
  Stencil s (*this);
  s.translate (o);
  return s;
}

void
Stencil::scale (double x, double y)
{
  expr_ = scm_list_3 (vo_symbol2scm ("scale-stencil"),
                      scm_list_2 (vo_from_double (x), vo_from_double (y)),
                      expr_);
  scale_interval (dim_[X], x);
  scale_interval (dim_[Y], y);
}

// A product in which a zero factor wins over an infinite one, so that
// rotating infinite corners gives no NaN.
static double
safe_times (double a, double b)
{
  return (a == 0 || b == 0) ? 0.0 : a * b;
}

void
Stencil::rotate_degrees_absolute (double angle, Offset centre)
{
  expr_ = scm_list_3 (
    vo_symbol2scm ("rotate-stencil"),
    scm_list_2 (vo_from_double (angle),
                to_scm (centre)),
    expr_);

  Box shifted = dim_;
  shifted.translate (-centre);
  // An empty axis stays empty; for the corners it counts as the point of
  // the centre, so that the other axis still gets its rotated extent.
  bool empty[2];
  for (Axis a : {X, Y})
    {
      empty[a] = shifted[a].is_empty ();
      if (empty[a])
        shifted[a] = Interval (0, 0);
    }
  // The box is rebuilt from the rotated corners. For (0 . 2) by (0 . 1) turned 90 degrees about
  // the origin it becomes (-1 . 0) by (0 . 2).
  dim_.set_empty ();
  if (empty[X] && empty[Y])
    return;

  Offset const rot = offset_directed (angle);
  Offset const corners[] = {
    Offset (shifted[X][LEFT], shifted[Y][DOWN]),
    Offset (shifted[X][RIGHT], shifted[Y][DOWN]),
    Offset (shifted[X][RIGHT], shifted[Y][UP]),
    Offset (shifted[X][LEFT], shifted[Y][UP]),
  };
  for (Offset const &c : corners)
    {
      Offset r (safe_times (c[X], rot[X])
                  - safe_times (c[Y], rot[Y]),
                safe_times (c[Y], rot[X])
                  + safe_times (c[X], rot[Y]));
      dim_.add_point (r + centre);
    }
  for (Axis a : {X, Y})
    if (empty[a])
      dim_[a].set_empty ();
}

void
Stencil::rotate_degrees (double angle, Offset rel)
{
  Offset centre;
  for (Axis a : {X, Y})
    centre[a] = ((1 - rel[a]) * dim_[a][LEFT] + (1 + rel[a]) * dim_[a][RIGHT])
                * 0.5;
  rotate_degrees_absolute (angle, centre);
}

static SCM
combined_parts (SCM expr, bool copy)
{
  // COPY must be true for a list that scm_append_x will write to, or the other stencil's
  // expression would change with it.
  if (scm_is_pair (expr) && scm_is_eq (scm_car (expr),
                                       vo_symbol2scm ("combine-stencil")))
    return copy ? scm_list_copy (scm_cdr (expr)) : scm_cdr (expr);
  return scm_list_1 (expr);
}

void
Stencil::add_stencil (Stencil const &s)
{
  // The parts of S go in front: adding c to (combine-stencil a b) gives c, a, b. Our own parts
  // come last in the append, which leaves them unmodified, so they are shared uncopied.
  if (scm_is_null (expr_))
    expr_ = s.expr_;
  else if (!scm_is_null (s.expr_))
    expr_ = scm_cons (vo_symbol2scm ("combine-stencil"),
                      scm_append_x (scm_list_2 (combined_parts (s.expr_, true),
                                                combined_parts (expr_,
                                                                false))));
  dim_.unite (s.dim_);
}

void
Stencil::add_at_edge (Axis a, Direction d, Stencil const &s, double padding)
{
  if (is_empty (a))
    {
      add_stencil (s);
      return;
    }
  Axis const o = other_axis (a);
  // For extents (0 . 10) and (-2 . 5) joined to the right with padding 1, the shift is 10 + 2 + 1
  // = 13, and S lands on 11 to 18. Padding is skipped if either stencil is empty on the other
  // axis.
  double shift = dim_[a][d];
  if (!s.is_empty (a))
    {
      shift -= s.dim_[a][-d];
      if (!is_empty (o) && !s.is_empty (o))
        shift += static_cast<int> (d) * padding;
    }
  Stencil moved (s);
  moved.translate_axis (shift, a);
  add_stencil (moved);
}

void
Stencil::stack (Axis a, Direction d, Stencil const &s, double padding,
                double mindist)
{
  Axis const o = other_axis (a);
  Interval const mine = dim_[a];
  Interval const theirs = s.dim_[a];
  // Starting from S and adding the current stencil puts S's parts last, the reverse of
  // add_at_edge.
  Stencil result (s);

  if (is_empty (a))
    {
      result.add_stencil (*this);
      *this = result;
      return;
    }
  if (s.is_empty (a))
    {
      result.translate_axis (mine[d], a);
      result.add_stencil (*this);
      *this = result;
      return;
    }

  double shift;
  Drul_array<double> ends; // the near and far ends of the new interval
  if (is_empty (o))
    {
      // Spacing of width 3 before (-1 . 5) shifts it by 3 and records (-1 . 8): the near end stays
      // S's own.
      shift = mine[d] - mine[-d];
      ends = Drul_array<double> (theirs[-d], shift + theirs[d]);
    }
  else if (s.is_empty (o))
    {
      shift = mine[d];
      ends = Drul_array<double> (mine[-d], mine[d] + theirs[d] - theirs[-d]);
    }
  else
    {
      int const sign = d;
      shift = mine[d];
      // Room is made only when S reaches back past its reference point. With (0 . 10), (-2 . 5)
      // and padding 1 the shift is 13 and the new extent (0 . 18); a MINDIST of 20 raises them to
      // 20 and (0 . 25).
      if (sign * theirs[-d] < 0)
        shift -= theirs[-d];
      shift += sign * padding;
      if (mindist > sign * shift)
        shift = sign * mindist;
      ends = Drul_array<double> (mine[-d], shift + theirs[d]);
    }
  result.translate_axis (shift, a);
  result.add_stencil (*this);
  // These ends replace the union made by add_stencil, so the next stack call continues from the
  // chosen edges.
  result.dim_[a][-d] = ends[LEFT];
  result.dim_[a][d] = ends[RIGHT];
  *this = result;
}

void
Stencil::align_to (Axis a, double x)
{
  if (is_empty (a))
    return;
  Interval const &i = dim_[a];
  translate_axis (-((1 - x) * i[LEFT] + (1 + x) * i[RIGHT]) * 0.5, a);
}

Stencil
Stencil::in_color (double r, double g, double b) const
{
  return Stencil (dim_, scm_list_3 (vo_symbol2scm ("color"),
                                    scm_list_3 (vo_from_double (r),
                                                vo_from_double (g),
                                                vo_from_double (b)),
                                    expr_));
}

Stencil
Stencil::with_outline (Stencil const &outline) const
{
  return Stencil (outline.dim_,
                  scm_list_3 (vo_symbol2scm ("with-outline"), outline.expr_,
                              expr_));
}

// Weak, so that the program options may own the flag.
bool strict_infinity_checking __attribute__ ((weak)) = false;
