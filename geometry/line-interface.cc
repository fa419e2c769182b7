#include "line-interface.hh"

Stencil
Line_interface::make_line (double th, Offset from, Offset to)
{
  SCM const expr = scm_list_n (
    vo_symbol2scm ("draw-line"), scm_from_double (th),
    scm_from_double (from[X]), scm_from_double (from[Y]),
    scm_from_double (to[X]), scm_from_double (to[Y]), SCM_UNDEFINED);
  Box b;
  b.add_point (from);
  b.add_point (to);
  b.widen (th / 2, th / 2);
  return Stencil (b, expr);
}
