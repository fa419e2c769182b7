/*
 * Gives Scheme its primitives for reading, transforming, colouring, building and joining stencils,
 * along with a few for plain vectors. A primitive that transforms a stencil copies the native
 * object out of its smob, changes that copy and wraps it with smobbed_copy, so the object the
 * caller passed keeps its value. The helpers to_interval and vector_of do no checking of their own
 * and count on type tests run before them. Expression heads pass through a registry: a head has to
 * be registered before vo:make-stencil accepts an expression that starts with it.
 */
#include "stencil.hh"

#include <cfloat>
#include <cmath>

#include "geometry-args.hh"
#include "lookup.hh"
#include "vora-guile-macros.hh"
#include "warn.hh"

namespace
{
// Takes the car as the left end and the cdr as the right end. The caller must have tested P with
// is_number_pair, since scm_car and scm_cdr are applied here without a look at what P is.
Interval
to_interval (SCM p)
{
  return Interval (scm_to_double (scm_car (p)), scm_to_double (scm_cdr (p)));
}

// The optional number argument X of the primitive FNAME, or FALLBACK.
double
optional_number (SCM x, int pos, double fallback, char const *fname)
{
  // Only an argument left out altogether selects the fallback. An explicit #f is a bound value, so
  // it goes on to the number test and is reported there as a wrong type at position POS.
  if (SCM_UNBNDP (x))
    return fallback;
  if (!scm_is_number (x))
    vo_wrong_type_pred (scm_is_number, x, pos, fname);
  return scm_to_double (x);
}

// An unbound Y is the sign that X holds a whole pair; otherwise X and Y are the two coordinates.
// So (3 . 4) alone and the numbers 3 and 4 give the same offset. VECTOR_ARG_CHECKS makes the same
// distinction and has to run first.
Offset
vector_of (SCM x, SCM y)
{
  return SCM_UNBNDP (y) ? from_scm<Offset> (x)
                        : Offset (scm_to_double (x), scm_to_double (y));
}
} // namespace

VO_DEFINE (vo_stencil_expr, "vo:stencil-expr", 1, 0, 0, (SCM stil),
           "Return the expression of @var{stil}.")
{
  // The smob test must come before the dereference below, because unsmob gives a null pointer for
  // a value that is not a stencil. The other primitives that take a stencil keep the same order.
  VO_ASSERT_SMOB (Stencil, stil, 1);
  return unsmob<Stencil> (stil)->expr ();
}

VO_DEFINE (vo_stencil_extent, "vo:stencil-extent", 2, 0, 0,
           (SCM stil, SCM axis),
           "Return a pair of numbers signifying the extent of @var{stil} in "
           "@var{axis} direction (@code{0} or @code{1} for x and y@tie{}axis, "
           "respectively).")
{
  VO_ASSERT_SMOB (Stencil, stil, 1);
  Stencil const s = *unsmob<Stencil> (stil);
  VO_ASSERT_TYPE (is_scm<Axis>, axis, 2);
  Interval const i = s.extent (from_scm<Axis> (axis));
  // The car is the left or lower end and the cdr the right or upper one, the same layout that
  // to_interval reads, so the result can be handed back to vo:make-stencil as an extent.
  return scm_cons (vo_from_double (i[LEFT]), vo_from_double (i[RIGHT]));
}

VO_DEFINE (vo_stencil_empty_p, "vo:stencil-empty?", 1, 1, 0,
           (SCM stil, SCM axis),
           "Return whether @var{stil} is empty.  If an optional @var{axis} is "
           "supplied, the emptiness check is restricted to that axis.")
{
  VO_ASSERT_SMOB (Stencil, stil, 1);
  Stencil const s = *unsmob<Stencil> (stil);
  // The two questions differ in more than scope. Without an axis, a null expression is enough to
  // make the stencil empty; with one, only the extent counts. A stencil with expression () and an
  // x extent of (0 . 10) is therefore empty as a whole, yet not empty on axis 0.
  if (SCM_UNBNDP (axis))
    return scm_from_bool (s.is_empty ());
  VO_ASSERT_TYPE (is_scm<Axis>, axis, 2);
  return scm_from_bool (s.is_empty (from_scm<Axis> (axis)));
}

VO_DEFINE (vo_stencil_translate, "vo:stencil-translate", 2, 0, 0,
           (SCM stil, SCM offset),
           "Return a @var{stil}, but translated by @var{offset} (a pair of "
           "numbers).")
{
  VO_ASSERT_SMOB (Stencil, stil, 1);
  // This is a copy, not a reference: translate changes its object in place, and other Scheme
  // values may still refer to the stencil inside the smob.
  Stencil s = *unsmob<Stencil> (stil);
  VO_ASSERT_TYPE (is_number_pair, offset, 2);
  s.translate (from_scm<Offset> (offset));
  return s.smobbed_copy ();
}

VO_DEFINE (vo_stencil_translate_axis, "vo:stencil-translate-axis", 3, 0, 0,
           (SCM stil, SCM amount, SCM axis),
           "Return a copy of @var{stil} but translated by @var{amount} in "
           "@var{axis} direction.")
{
  VO_ASSERT_SMOB (Stencil, stil, 1);
  Stencil s = *unsmob<Stencil> (stil);
  VO_ASSERT_TYPE (scm_is_number, amount, 2);
  VO_ASSERT_TYPE (is_scm<Axis>, axis, 3);
  // Goes through the same offset check as vo:stencil-translate, with the other coordinate held at
  // 0. An amount beyond 1e6 in size is thus replaced by 0, or raises an error under strict
  // infinity checking.
  s.translate_axis (scm_to_double (amount), from_scm<Axis> (axis));
  return s.smobbed_copy ();
}

VO_DEFINE (vo_stencil_scale, "vo:stencil-scale", 3, 0, 0,
           (SCM stil, SCM x, SCM y),
           "Scale stencil @var{stil} using the horizontal and vertical "
           "scaling factors @var{x} and @var{y}.  Negative values flip or "
           "mirror @var{stil} without changing its origin; this may result "
           "in collisions unless it is repositioned.")
{
  VO_ASSERT_SMOB (Stencil, stil, 1);
  Stencil s = *unsmob<Stencil> (stil);
  VO_ASSERT_TYPE (scm_is_number, x, 2);
  VO_ASSERT_TYPE (scm_is_number, y, 3);
  // The factors multiply coordinates measured from the origin, not from the stencil's centre. An
  // extent of (2 . 6) scaled by 2 becomes (4 . 12), so a stencil away from the origin moves as
  // well as grows.
  s.scale (scm_to_double (x), scm_to_double (y));
  return s.smobbed_copy ();
}

VO_DEFINE (vo_stencil_rotate, "vo:stencil-rotate", 4, 0, 0,
           (SCM stil, SCM angle, SCM x, SCM y),
           "Return a stencil @var{stil} rotated @var{angle} degrees around "
           "the relative offset (@var{x}, @var{y}).  E.g., an offset of (-1, "
           "1) rotates the stencil around its upper left corner.")
{
  VO_ASSERT_SMOB (Stencil, stil, 1);
  Stencil s = *unsmob<Stencil> (stil);
  VO_ASSERT_TYPE (scm_is_number, angle, 2);
  VO_ASSERT_TYPE (scm_is_number, x, 3);
  VO_ASSERT_TYPE (scm_is_number, y, 4);
  // X and Y are relative to the extents here, not lengths: on an x extent of (0 . 10), -1 means 0,
  // 0 means 5 and 1 means 10. Use the absolute variant below when the centre is a known point.
  s.rotate_degrees (scm_to_double (angle),
                    Offset (scm_to_double (x), scm_to_double (y)));
  return s.smobbed_copy ();
}

VO_DEFINE (vo_stencil_rotate_absolute, "vo:stencil-rotate-absolute", 4, 0, 0,
           (SCM stil, SCM angle, SCM x, SCM y),
           "Return a stencil @var{stil} rotated @var{angle} degrees around "
           "point (@var{x}, @var{y}), given in absolute coordinates.")
{
  VO_ASSERT_SMOB (Stencil, stil, 1);
  Stencil s = *unsmob<Stencil> (stil);
  VO_ASSERT_TYPE (scm_is_number, angle, 2);
  VO_ASSERT_TYPE (scm_is_number, x, 3);
  VO_ASSERT_TYPE (scm_is_number, y, 4);
  // The point is passed on as it stands, in the coordinates of the stencil's own extents, so no
  // extent is consulted to find the centre.
  s.rotate_degrees_absolute (scm_to_double (angle),
                             Offset (scm_to_double (x), scm_to_double (y)));
  return s.smobbed_copy ();
}

VO_DEFINE (vo_stencil_aligned_to, "vo:stencil-aligned-to", 3, 0, 0,
           (SCM stil, SCM axis, SCM dir),
           "Align @var{stil} using its own extents.  @var{dir} is a number.  "
           "@w{@code{-1}} and @code{1} are left and right, respectively.  "
           "Other values are interpolated (so @code{0} means the center).")
{
  VO_ASSERT_SMOB (Stencil, stil, 1);
  Stencil s = *unsmob<Stencil> (stil);
  VO_ASSERT_TYPE (is_scm<Axis>, axis, 2);
  VO_ASSERT_TYPE (scm_is_number, dir, 3);
  // An extent of (2 . 6) ends up as (0 . 4) for a DIR of -1, (-2 . 2) for 0 and (-4 . 0) for 1:
  // the chosen point is moved to the origin. If the extent on this axis is empty, the copy is
  // returned unmoved.
  s.align_to (from_scm<Axis> (axis), scm_to_double (dir));
  return s.smobbed_copy ();
}

VO_DEFINE (vo_stencil_outline, "vo:stencil-outline", 2, 0, 0,
           (SCM stil, SCM outline),
           "Return a stencil with the stencil expression (inking) of stencil "
           "@var{stil} but with outline and dimensions from stencil "
           "@var{outline}.")
{
  VO_ASSERT_SMOB (Stencil, stil, 1);
  Stencil const s = *unsmob<Stencil> (stil);
  VO_ASSERT_SMOB (Stencil, outline, 2);
  Stencil const o = *unsmob<Stencil> (outline);
  // Both expressions go into the result, the outline's first, while the box comes from the outline
  // alone. Later stacking or alignment therefore works with the outline's size and ignores how far
  // the inking of STIL reaches.
  return s.with_outline (o).smobbed_copy ();
}

VO_DEFINE (vo_stencil_in_color, "vo:stencil-in-color", 2, 3, 0,
           (SCM stc, SCM r, SCM g, SCM b, SCM a),
           "Put @var{stc} in a different color.  Accepts either three values "
           "for @var{r}, @var{g}, @var{b} and an optional value for @var{a}, "
           "or a single CSS-like string, or a list of three or four numbers.")
{
  VO_ASSERT_SMOB (Stencil, stc, 1);
  Stencil const s = *unsmob<Stencil> (stc);
  SCM colour;
  // Whether G was given decides how R is read: without it, R has to carry the entire colour by
  // itself.
  if (SCM_UNBNDP (g))
    {
      // A colour in one argument: text, or a list of its components.
      long const n = scm_ilength (r);
      // scm_ilength yields -1 for anything that is not a proper list, so a lone number or a dotted
      // pair fails both length tests and is rejected. Strings are let through by the first test,
      // whatever their content.
      if (!scm_is_string (r) && n != 3 && n != 4)
        vo_wrong_type_arg (__func__, 2, r, "string or list of 3 or 4 numbers");
      colour = r;
    }
  else
    {
      // A colour given by components needs at least three, so a call with R and G only is reported
      // as a wrong argument 4.
      if (SCM_UNBNDP (b))
        vo_wrong_type_arg (__func__, 4, b, "number");
      // The length of the list tells whether A was given: three elements mean it was left out, and
      // no default is put in its place.
      colour = SCM_UNBNDP (a) ? scm_list_3 (r, g, b) : scm_list_4 (r, g, b, a);
    }
  Box const box = s.extent_box ();
  // The old expression is nested whole inside the color node and the box is carried over, so
  // colouring does not affect layout.
  return Stencil (box, scm_list_3 (vo_symbol2scm ("color"), colour, s.expr ()))
    .smobbed_copy ();
}

VO_DEFINE (vo_make_stencil, "vo:make-stencil", 1, 2, 0,
           (SCM expr, SCM xext, SCM yext),
           "Stencils are device independent output expressions.  They carry "
           "two pieces of information:\n\n1.@tie{}A specification of how to "
           "print this object.  This specification is processed by the "
           "output backends, for example @file{scm/output-svg.scm}.\n\n"
           "2.@tie{}The vertical and horizontal extents of the object, given "
           "as pairs.  If an extent is unspecified (or if you use "
           "@code{empty-interval} as its value), it is taken to be empty.")
{
  // Just the outermost head is looked up; expressions nested deeper are not examined. A value that
  // is not a pair, such as (), has no head and passes.
  GEOMETRY_CHECK_OWN (!scm_is_pair (expr) || is_stencil_head (scm_car (expr)),
                      expr, 1, "registered stencil expression");
  // Each extent is optional on its own. An interval that is not assigned stays as its default
  // constructor made it, which stands for an empty extent, so a stencil can have size on one axis
  // and none on the other.
  Interval x;
  if (!SCM_UNBNDP (xext))
    {
      VO_ASSERT_TYPE (is_number_pair, xext, 2);
      x = to_interval (xext);
    }
  Interval y;
  if (!SCM_UNBNDP (yext))
    {
      VO_ASSERT_TYPE (is_number_pair, yext, 3);
      y = to_interval (yext);
    }
  return Stencil (Box (x, y), expr).smobbed_copy ();
}

VO_DEFINE (vo_round_filled_box, "vo:round-filled-box", 3, 0, 0,
           (SCM xext, SCM yext, SCM blot),
           "Make a @code{Stencil} object that prints a black box of "
           "dimensions @var{xext}, @var{yext} and roundness @var{blot}.")
{
  VO_ASSERT_TYPE (is_number_pair, xext, 1);
  VO_ASSERT_TYPE (is_number_pair, yext, 2);
  VO_ASSERT_TYPE (scm_is_number, blot, 3);
  // to_interval may be used without further tests because both extents were checked as number
  // pairs above.
  return Lookup::round_filled_box (Box (to_interval (xext),
                                        to_interval (yext)),
                                   scm_to_double (blot))
    .smobbed_copy ();
}

VO_DEFINE (vo_round_filled_polygon, "vo:round-filled-polygon", 2, 1, 0,
           (SCM points, SCM blot, SCM extroversion),
           "Make a @code{Stencil} object that prints a black polygon with "
           "corners at the points defined by @var{points} (list of "
           "coordinate pairs) and roundness @var{blot}.  Optional "
           "@var{extroversion} shifts the outline outward, with the default "
           "of@tie{}@code{-1.0} keeping the outer boundary of the outline "
           "just inside of the polygon.")
{
  // The length test refuses an empty list and also improper or circular ones, for which
  // scm_ilength gives -1. The loops below can thus rely on reaching an end.
  GEOMETRY_CHECK_OWN (scm_ilength (points) > 0, points, 1,
                      "list of coordinate pairs");
  VO_ASSERT_TYPE (scm_is_number, blot, 2);
  // Read before the vector exists: a Scheme error leaves by a non-local exit that need not run C++
  // destructors, and a filled vector would then leak.
  double const ext = optional_number (extroversion, 3, -1.0, __func__);
  // Convert once without keeping anything, so that a conversion error
  // leaves no native object behind.
  size_t n = 0;
  for (SCM l = points; scm_is_pair (l); l = scm_cdr (l))
    if (scm_is_pair (scm_car (l)))
      {
        from_scm<Offset> (scm_car (l));
        n++;
      }
  // Conversions repeated from here on have already succeeded once. Both loops must keep the same
  // pair test, so that N matches the number of corners and push_back stays within the reserved
  // space.
  std::vector<Offset> corners;
  corners.reserve (n);
  for (SCM l = points; scm_is_pair (l); l = scm_cdr (l))
    if (scm_is_pair (scm_car (l)))
      corners.push_back (from_scm<Offset> (scm_car (l)));
  Stencil const s
    = Lookup::round_filled_polygon (corners, scm_to_double (blot), ext);
  return s.smobbed_copy ();
}

VO_DEFINE (vo_bracket, "vo:bracket", 4, 0, 0,
           (SCM a, SCM iv, SCM t, SCM p),
           "Make a bracket in direction@tie{}@var{a}.  The extent of the "
           "bracket is given by @var{iv}.  The wings protrude by an amount "
           "of@tie{}@var{p}, which may be negative.  The thickness is given "
           "by@tie{}@var{t}.")
{
  VO_ASSERT_TYPE (is_scm<Axis>, a, 1);
  VO_ASSERT_TYPE (is_number_pair, iv, 2);
  VO_ASSERT_TYPE (scm_is_number, t, 3);
  VO_ASSERT_TYPE (scm_is_number, p, 4);
  Interval const extent = to_interval (iv);
  // Catches an infinite end on either side, including an empty interval written as (+inf.0 .
  // -inf.0). Such input is logged and answered with an empty stencil rather than a Scheme error,
  // so the caller carries on.
  if (std::fabs (extent[LEFT]) > DBL_MAX || std::fabs (extent[RIGHT]) > DBL_MAX)
    {
      programming_error ("bracket extent may not be infinite");
      return Stencil ().smobbed_copy ();
    }
  double const th = scm_to_double (t);
  return Lookup::bracket (from_scm<Axis> (a), extent, th, scm_to_double (p),
                          0.95 * th)
    .smobbed_copy ();
}

namespace
{
// The test behind the two stencil arguments of the edge primitives: #f and () are accepted as ways
// to say that there is nothing to place. It pairs with stencil_or_empty, which turns both into an
// empty stencil.
bool
is_stencil_or_nothing (SCM x)
{
  return unsmob<Stencil> (x) || scm_is_false (x) || scm_is_null (x);
}

// Returns by value so that the caller may change the result freely. Any value that is not a
// stencil becomes an empty one, which is why is_stencil_or_nothing has to rule out other types
// first.
Stencil
stencil_or_empty (SCM x)
{
  Stencil const *s = unsmob<Stencil> (x);
  return s ? *s : Stencil ();
}
} // namespace

// The tests of the arguments that vo:stencil-combine-at-edge and
// vo:stencil-stack share, in the order the primitives take them.
#define EDGE_ARG_CHECKS()                                                      \
  do                                                                           \
    {                                                                          \
      GEOMETRY_CHECK_OWN (is_stencil_or_nothing (first), first, 1,             \
                          "Stencil, #f or ()");                                \
      GEOMETRY_CHECK_OWN (is_stencil_or_nothing (second), second, 4,           \
                          "Stencil, #f or ()");                                \
      VO_ASSERT_TYPE (is_scm<Axis>, axis, 2);                                  \
      VO_ASSERT_TYPE (is_scm<Direction>, direction, 3);                        \
    }                                                                          \
  while (0)

VO_DEFINE (vo_stencil_combine_at_edge, "vo:stencil-combine-at-edge", 4, 1, 0,
           (SCM first, SCM axis, SCM direction, SCM second, SCM padding),
           "Construct a stencil by putting @var{second} next to @var{first}.  "
           "@var{axis} can be 0 (x-axis) or@tie{}1 (y-axis).  @var{direction} "
           "can be -1 (left or down) or@tie{}1 (right or up).  The stencils "
           "are juxtaposed with @var{padding} as extra space.  @var{first} "
           "and @var{second} may also be @code{'()} or @code{#f}.")
{
  // The macro refers to the parameters by name, so they must be called first, axis, direction and
  // second. Both stencils are tested before axis and direction; if arguments 2 and 4 are both
  // wrong, the error names 4.
  EDGE_ARG_CHECKS ();
  double const pad = optional_number (padding, 5, 0.0, __func__);
  Stencil result = stencil_or_empty (first);
  // With nothing as SECOND, the copy of FIRST is returned as it is. With nothing as FIRST, the
  // empty start makes add_at_edge take over SECOND without shifting or padding it.
  if (Stencil const *s = unsmob<Stencil> (second))
    result.add_at_edge (from_scm<Axis> (axis), from_scm<Direction> (direction),
                        *s, pad);
  return result.smobbed_copy ();
}

VO_DEFINE (vo_stencil_stack, "vo:stencil-stack", 4, 2, 0,
           (SCM first, SCM axis, SCM direction, SCM second, SCM padding,
            SCM mindist),
           "Construct a stencil by stacking @var{second} next to @var{first}.  "
           "@var{axis} can be 0 (x-axis) or@tie{}1 (y-axis).  @var{direction} "
           "can be -1 (left or down) or@tie{}1 (right or up).  The stencils "
           "are juxtaposed with @var{padding} as extra space.  @var{first} "
           "and @var{second} may also be @code{'()} or @code{#f}.  As opposed "
           "to @code{vo:stencil-combine-at-edge}, metrics are suited for "
           "successively accumulating lines of stencils.  Also, "
           "@var{second} stencil is drawn last.\n\nIf @var{mindist} is "
           "specified, reference points are placed apart at least by this "
           "distance.  If either of the stencils is spacing, @var{padding} "
           "and @var{mindist} do not apply.")
{
  EDGE_ARG_CHECKS ();
  double const pad = optional_number (padding, 5, 0.0, __func__);
  // Minus infinity is a limit that every finite distance already meets, so leaving MINDIST out
  // puts no lower bound on the spacing. A default of 0 would instead push apart reference points
  // that may lie the other way round.
  double const dist = optional_number (mindist, 6, -INFINITY, __func__);
  Stencil result = stencil_or_empty (first);
  if (Stencil const *s = unsmob<Stencil> (second))
    result.stack (from_scm<Axis> (axis), from_scm<Direction> (direction), *s,
                  pad, dist);
  return result.smobbed_copy ();
}

VO_DEFINE (vo_stencil_add, "vo:stencil-add", 0, 0, 1, (SCM args),
           "Combine stencils.  Takes any number of arguments.")
{
  // All arguments are tested in a pass of their own, so the loop below can dereference each unsmob
  // result without a null check.
  for (SCM l = args; scm_is_pair (l); l = scm_cdr (l))
    GEOMETRY_CHECK_OWN (unsmob<Stencil> (scm_car (l)), scm_car (l), -1,
                        "Stencil");
  Box box;
  SCM parts = SCM_EOL;
  for (SCM l = args; scm_is_pair (l); l = scm_cdr (l))
    {
      Stencil const *s = unsmob<Stencil> (scm_car (l));
      box.unite (s->extent_box ());
      SCM const e = s->expr ();
      // An argument that is itself a combination is spliced in by its parts, which keeps the
      // result flat by one level instead of nesting deeper with repeated calls.
      if (scm_is_pair (e) && scm_is_eq (scm_car (e),
                                        vo_symbol2scm ("combine-stencil")))
        for (SCM p = scm_cdr (e); scm_is_pair (p); p = scm_cdr (p))
          parts = scm_cons (scm_car (p), parts);
      else
        parts = scm_cons (e, parts);
    }
  // The parts were collected back to front. Given (combine-stencil a b) and c, PARTS is (c b a)
  // and the reversal restores a, b, c. Reversing in place is possible because every cell of PARTS
  // was made in this function; the arguments' own lists stay untouched. With no arguments, the
  // head stands alone.
  return Stencil (box, scm_cons (vo_symbol2scm ("combine-stencil"),
                                 scm_reverse_x (parts, SCM_EOL)))
    .smobbed_copy ();
}

VO_DEFINE (vo_register_stencil_expression, "vo:register-stencil-expression",
           1, 0, 0, (SCM symbol),
           "Add @var{symbol} as head of a stencil expression.")
{
  VO_ASSERT_TYPE (vo_is_symbol, symbol, 1);
  // From here on vo:make-stencil lets expressions with this head through. The call returns no
  // useful value.
  register_stencil_head (symbol);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_all_stencil_expressions, "vo:all-stencil-expressions", 0, 0, 0,
           (), "Return all symbols recognized as stencil expressions.")
{
  return all_stencil_heads ();
}

VO_DEFINE (vo_directed, "vo:directed", 1, 1, 0,
           (SCM direction, SCM magnitude),
           "Return an @code{(x . y)} pair with the given magnitude (default "
           "@code{1.0}) and the given direction, either as an angle in "
           "degrees or as a coordinate pair.  If @var{magnitude} is a pair, "
           "the respective coordinates are scaled independently, useful for "
           "ellipse drawings.")
{
  // Holds the direction alone; the length of a pair given as DIRECTION is dropped, and MAGNITUDE
  // is applied afterwards. With (3 . 4) the direction is (0.6 . 0.8), so a magnitude of 10 gives
  // (6 . 8).
  Offset d;
  if (scm_is_pair (direction))
    {
      VO_ASSERT_TYPE (is_number_pair, direction, 1);
      d = from_scm<Offset> (direction).direction ();
    }
  else
    {
      VO_ASSERT_TYPE (scm_is_number, direction, 1);
      d = offset_directed (scm_to_double (direction));
    }
  if (SCM_UNBNDP (magnitude))
    return to_scm<Offset> (d);
  if (scm_is_pair (magnitude))
    {
      VO_ASSERT_TYPE (is_number_pair, magnitude, 2);
      Offset const m = from_scm<Offset> (magnitude);
      // Each coordinate has its own factor, so the result need not keep the direction asked for:
      // (0.6 . 0.8) with a magnitude of (10 . 5) gives (6 . 4).
      return to_scm<Offset> (Offset (d[X] * m[X], d[Y] * m[Y]));
    }
  VO_ASSERT_TYPE (scm_is_number, magnitude, 2);
  return to_scm<Offset> (d * scm_to_double (magnitude));
}

// A vector is a number pair X, or the numbers X and Y.
#define VECTOR_ARG_CHECKS(x, y)                                                \
  do                                                                           \
    {                                                                          \
      if (SCM_UNBNDP (y))                                                      \
        VO_ASSERT_TYPE (is_number_pair, x, 1);                                 \
      else                                                                     \
        {                                                                      \
          VO_ASSERT_TYPE (scm_is_number, x, 1);                                \
          VO_ASSERT_TYPE (scm_is_number, y, 2);                                \
        }                                                                      \
    }                                                                          \
  while (0)

VO_DEFINE (vo_length, "vo:length", 1, 1, 0, (SCM x, SCM y),
           "Calculate magnitude of given vector.  With one argument, @var{x} "
           "is a number pair indicating the vector.  With two arguments, "
           "@var{x} and @var{y} specify the respective coordinates.")
{
  VECTOR_ARG_CHECKS (x, y);
  // The vector (3 . 4) gives 5, whether passed as one pair or as two numbers.
  return vo_from_double (vector_of (x, y).length ());
}

VO_DEFINE (vo_angle, "vo:angle", 1, 1, 0, (SCM x, SCM y),
           "Calculate angle in degrees of given vector.  With one argument, "
           "@var{x} is a number pair indicating the vector.  With two "
           "arguments, @var{x} and @var{y} specify the respective "
           "coordinates.")
{
  VECTOR_ARG_CHECKS (x, y);
  // The angle is counted from the positive x axis, so (1 . 1) gives 45 degrees.
  return vo_from_double (vector_of (x, y).angle_degrees ());
}
