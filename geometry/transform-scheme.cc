/*
 * Lets Scheme code build, apply, print and take apart affine transforms. The vo:make- functions
 * check their arguments, reduce them to doubles or an Offset and return a new smob holding the
 * matrix, which call then applies to a transform, a number or a pair. C++ code that holds a Scheme
 * value uses the scm_transform overloads, where a value that is no transform acts as the identity.
 * Scheme lists coefficients as xx, yx, xy, yy but the C++ constructor takes xx, xy, yx, yy, so
 * mind the order wherever they cross over.
 */
#include "transform.hh"

#include "vora-guile-macros.hh"

int
Transform::print_smob (SCM port, scm_print_state *) const
{
  scm_puts ("#<Transform ", port);
  scm_puts (to_string ().c_str (), port);
  scm_puts (">", port);
  // Guile reads a nonzero result as success.
  return 1;
}

SCM
Transform::call (SCM arg)
{
  if (Transform const *t = unsmob<Transform> (arg))
    return (*this) (*t).smobbed_copy ();
  // A real number has imaginary part 0, so 5 is taken as the point (5, 0). The answer has the form
  // of the argument: a number for a number, a pair for a pair.
  if (scm_is_number (arg))
    {
      Offset const p = (*this) (Offset (scm_c_real_part (arg),
                                        scm_c_imag_part (arg)));
      return scm_c_make_rectangular (p[X], p[Y]);
    }
  if (!is_scm<Offset> (arg))
    vo_wrong_type_pred (is_scm<Offset>, arg, 1, "call");
  return to_scm ((*this) (from_scm<Offset> (arg)));
}

Offset
scm_transform (SCM t, Offset p)
{
  if (Transform const *tr = unsmob<Transform> (t))
    return (*tr) (p);
  return p;
}

Transform
scm_transform (SCM t, Transform const &tr)
{
  if (Transform const *m = unsmob<Transform> (t))
    return (*m) (tr);
  return tr;
}

VO_DEFINE (vo_make_transform, "vo:make-transform", 0, 6, 0,
           (SCM xx, SCM yx, SCM xy, SCM yy, SCM x0, SCM y0),
           "Create a transform.  Without options, it is an identity "
           "transform.\nGiven four arguments @var{xx}, @var{yx}, @var{xy}, "
           "and @var{yy}, it is a linear transform, given six arguments "
           "(with @var{x0} and @var{y0} last), it is an affine "
           "transform.\nTransforms can be called as functions on other "
           "transforms (concatening them) or on points given either as "
           "complex number or real number pair.  See also "
           "@code{vo:make-rotation}, @code{vo:make-scaling}, and "
           "@code{vo:make-translation}.")
{
  if (SCM_UNBNDP (xx))
    return Transform::identity.smobbed_copy ();
  // Kept in argument order, so i + 1 is the argument's position. Calls with one to three arguments
  // fail here too, since an omitted argument is not a real.
  SCM const linear[] = {xx, yx, xy, yy};
  for (int i = 0; i < 4; i++)
    VO_ASSERT_TYPE (scm_is_real, linear[i], i + 1);
  double e0 = 0;
  double f0 = 0;
  // Testing x0 is enough: y0 cannot be given without it, and a call with five arguments fails the
  // check on y0.
  if (!SCM_UNBNDP (x0))
    {
      VO_ASSERT_TYPE (scm_is_real, x0, 5);
      VO_ASSERT_TYPE (scm_is_real, y0, 6);
      e0 = scm_to_double (x0);
      f0 = scm_to_double (y0);
    }
  // The middle two change places: arguments 1 2 3 4 mean xx 1, yx 2, xy 3, yy 4 and are passed as
  // 1, 3, 2, 4, so (1, 0) maps to (1, 2).
  return Transform (scm_to_double (xx), scm_to_double (xy),
                    scm_to_double (yx), scm_to_double (yy), e0, f0)
    .smobbed_copy ();
}

VO_DEFINE (vo_make_rotation, "vo:make-rotation", 1, 1, 0,
           (SCM angle, SCM center),
           "Make a transform rotating by @var{angle} in degrees.\nIf "
           "@var{center} is given as a pair of coordinates, it is the center "
           "of the rotation, otherwise the rotation is around (0 . 0).")
{
  VO_ASSERT_TYPE (scm_is_real, angle, 1);
  Offset c (0, 0);
  if (!SCM_UNBNDP (center))
    {
      VO_ASSERT_TYPE (is_scm<Offset>, center, 2);
      c = from_scm<Offset> (center);
    }
  return Transform (scm_to_double (angle), c).smobbed_copy ();
}

VO_DEFINE (vo_make_scaling, "vo:make-scaling", 1, 1, 0,
           (SCM scale, SCM scaley),
           "Create a scaling transform from argument @var{scale} and "
           "optionally @var{scaley}.\nWhen both arguments are given, they "
           "must be real and give the scale in @var{x} and @var{y} "
           "direction.  If only @var{scale} is given, it may also be complex "
           "to indicate a scaled rotation in the manner of complex number "
           "rotations, or a pair of reals for specifying different scales in "
           "@var{x} and @var{y} direction like with the first calling "
           "convention.")
{
  if (!SCM_UNBNDP (scaley))
    {
      VO_ASSERT_TYPE (scm_is_real, scale, 1);
      VO_ASSERT_TYPE (scm_is_real, scaley, 2);
      return Transform (scm_to_double (scale), 0, 0, scm_to_double (scaley),
                        0, 0)
        .smobbed_copy ();
    }
  // Has to come before the number check below, which would turn a pair away.
  if (scm_is_pair (scale))
    {
      VO_ASSERT_TYPE (is_scm<Offset>, scale, 1);
      Offset const s = from_scm<Offset> (scale);
      return Transform (s[X], 0, 0, s[Y], 0, 0).smobbed_copy ();
    }
  VO_ASSERT_TYPE (scm_is_number, scale, 1);
  double const a = scm_c_real_part (scale);
  double const b = scm_c_imag_part (scale);
  return Transform (a, b, -b, a, 0, 0).smobbed_copy ();
}

VO_DEFINE (vo_make_translation, "vo:make-translation", 1, 1, 0,
           (SCM x, SCM y),
           "Make a transform translating by @var{x} and @var{y}.\nIf only "
           "@var{x} is given, it can also be a complex number or a pair of "
           "numbers indicating the offset to use.")
{
  Offset o;
  // The arguments 3 and 4, the number 3+4i and the pair (3 . 4) all give the offset (3, 4); a lone
  // 3 gives (3, 0).
  if (!SCM_UNBNDP (y))
    {
      VO_ASSERT_TYPE (scm_is_real, x, 1);
      VO_ASSERT_TYPE (scm_is_real, y, 2);
      o = Offset (scm_to_double (x), scm_to_double (y));
    }
  else if (scm_is_number (x))
    o = Offset (scm_c_real_part (x), scm_c_imag_part (x));
  else
    {
      VO_ASSERT_TYPE (is_scm<Offset>, x, 1);
      o = from_scm<Offset> (x);
    }
  return Transform (1, 0, 0, 1, o[X], o[Y]).smobbed_copy ();
}

VO_DEFINE (vo_transform_2_list, "vo:transform->list", 1, 0, 0,
           (SCM transform),
           "Convert a transform matrix to a list of six values.\nValues are "
           "@var{xx}, @var{yx}, @var{xy}, @var{yy}, @var{x0}, @var{y0}.")
{
  VO_ASSERT_SMOB (Transform, transform, 1);
  Transform const *t = unsmob<Transform> (transform);
  // The order matches the arguments of vo:make-transform, so applying that function to the list
  // rebuilds the transform. SCM_UNDEFINED ends the variable arguments and is not an element.
  return scm_list_n (vo_from_double (t->xx), vo_from_double (t->yx),
                     vo_from_double (t->xy), vo_from_double (t->yy),
                     vo_from_double (t->x0), vo_from_double (t->y0),
                     SCM_UNDEFINED);
}
