#ifndef TRANSFORM_HH
#define TRANSFORM_HH

#include <libguile.h>
#include <pango/pango-matrix.h>

#include <string>

#include "offset.hh"
#include "smobs.hh"

// A two-dimensional affine transform: (x, y) maps to
// (xx x + xy y + x0, yx x + yy y + y0).
class Transform : public PangoMatrix, public Simple_smob<Transform>
{
public:
  static constexpr char const *type_p_name_ = "vo:transform?";

  static Transform const identity;

  constexpr Transform () : PangoMatrix (PANGO_MATRIX_INIT) {}
  constexpr Transform (double xx, double xy, double yx, double yy, double x0,
                       double y0)
    : PangoMatrix {xx, xy, yx, yy, x0, y0}
  {
  }
  // The rotation by ANGLE degrees about CENTRE.
  Transform (double angle, Offset centre);

  // The composing operations apply their argument first, then this.
  Transform &concat (Transform const &t);
  Transform &translate (Offset o);
  Transform &scale (double sx, double sy);
  Transform &rotate (double angle, Offset centre);

  Offset operator() (Offset p) const;
  Transform operator() (Transform const &t) const;

  std::string to_string () const;

  int print_smob (SCM port, scm_print_state *) const;
  // Applied from Scheme: composes with a transform, maps a number or a
  // pair of reals.
  SCM call (SCM arg);
  static constexpr auto smob_apply_ = &Transform::call;
};

// T's image of P (or of TR) when T is a transform smob, else P (or TR).
Offset scm_transform (SCM t, Offset p);
Transform scm_transform (SCM t, Transform const &tr);

#endif // TRANSFORM_HH
