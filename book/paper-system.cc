#include "paper-system.hh"

#include "prob.hh"
#include "stencil.hh"
#include "vora-guile.hh"

Prob *
make_paper_system (SCM immutable)
{
  return new Prob (vo_symbol2scm ("paper-system"), immutable);
}

void
paper_system_set_stencil (Prob *system, Stencil const &stencil)
{
  Stencil s = stencil;
  SCM y = get_property (system, "Y-extent");
  if (is_number_pair (y))
    {
      Box b = s.extent_box ();
      b[Y] = Interval (scm_to_double (scm_car (y)),
                            scm_to_double (scm_cdr (y)));
      s = Stencil (b, s.expr ());
    }
  set_property (system, "stencil", s.smobbed_copy ());
}

namespace
{
// Deeper than any drawing; a cyclic expression ends here, within the
// stack of a small thread.
int const max_depth = 1000;

void
collect (SCM expr, SCM *out, int depth)
{
  for (; scm_is_pair (expr) && depth < max_depth; depth++)
    {
      SCM head = scm_car (expr);
      if (scm_is_eq (head, vo_symbol2scm ("combine-stencil")))
        {
          walk_list (scm_cdr (expr),
                     [&] (SCM part) { collect (part, out, depth + 1); });
          return;
        }
      if (scm_is_eq (head, vo_symbol2scm ("translate-stencil")))
        {
          // Too short a form holds no footnotes.
          SCM rest = scm_cdr (expr);
          if (!scm_is_pair (rest) || !scm_is_pair (scm_cdr (rest)))
            return;
          expr = scm_cadr (rest);
          continue;
        }
      if (scm_is_eq (head, vo_symbol2scm ("footnote")))
        *out = scm_cons (scm_cdr (expr), *out);
      return;
    }
}
} // namespace

SCM
get_footnotes (SCM expr)
{
  SCM out = SCM_EOL;
  collect (expr, &out, 0);
  return scm_reverse_x (out, SCM_EOL);
}
