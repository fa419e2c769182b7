#include "stencil.hh"

#include "vora-guile.hh"

namespace
{
// Deeper nesting than any drawing needs; the limit keeps a malformed or
// cyclic expression from exhausting the stack.  A level takes about 112
// bytes of stack: a whole walk fits in 256 KB, a small thread's stack.
int const max_nesting = 1000;

[[noreturn]] void
nesting_error ()
{
  scm_misc_error ("interpret-stencil-expression",
                  "Stencil expression nested too deeply or cyclic "
                  "(more than ~a levels).",
                  scm_list_1 (scm_from_int (max_nesting)));
}

void
walk (SCM expr, Stencil_sink *sink, Offset o, int depth)
{
  for (;; depth++)
    {
      if (depth > max_nesting)
        nesting_error ();
      if (!scm_is_pair (expr))
        return;

      SCM const head = scm_car (expr);
      if (scm_is_eq (head, vo_symbol2scm ("delay-stencil-evaluation")))
        {
          walk (scm_force (scm_cadr (expr)), sink, o, depth + 1);
          return;
        }
      if (scm_is_eq (head, vo_symbol2scm ("footnote")))
        return;
      if (scm_is_eq (head, vo_symbol2scm ("translate-stencil")))
        {
          SCM const off = scm_cadr (expr);
          o += Offset (scm_to_double (scm_car (off)),
                       scm_to_double (scm_cdr (off)));
          expr = scm_caddr (expr);
          continue;
        }
      if (scm_is_eq (head, vo_symbol2scm ("combine-stencil")))
        {
          // The slow pointer catches a circular list of parts.
          SCM slow = scm_cdr (expr);
          int n = 0;
          for (SCM l = slow; scm_is_pair (l);)
            {
              walk (scm_car (l), sink, o, depth + 1);
              l = scm_cdr (l);
              if (++n % 2 == 0)
                slow = scm_cdr (slow);
              if (scm_is_eq (l, slow))
                nesting_error ();
            }
          return;
        }
      if (scm_is_eq (head, vo_symbol2scm ("grob-cause")))
        {
          sink->output (scm_list_3 (vo_symbol2scm ("grob-cause"),
                                    to_scm (o), scm_cadr (expr)));
          walk (scm_caddr (expr), sink, o, depth + 1);
          sink->output (scm_list_1 (vo_symbol2scm ("no-origin")));
          return;
        }
      if (scm_is_eq (head, vo_symbol2scm ("color")))
        {
          SCM const c = scm_cadr (expr);
          SCM const set = vo_symbol2scm ("setcolor");
          if (scm_is_string (c))
            sink->output (scm_list_2 (set, c));
          else if (scm_ilength (c) == 4)
            sink->output (scm_cons (set, scm_list_copy (c)));
          else
            sink->output (
              scm_list_4 (set, scm_car (c), scm_cadr (c), scm_caddr (c)));
          walk (scm_caddr (expr), sink, o, depth + 1);
          sink->output (scm_list_1 (vo_symbol2scm ("resetcolor")));
          return;
        }
      if (scm_is_eq (head, vo_symbol2scm ("output-attributes")))
        {
          sink->output (scm_list_2 (vo_symbol2scm ("start-group-node"),
                                    scm_cadr (expr)));
          walk (scm_caddr (expr), sink, o, depth + 1);
          sink->output (scm_list_1 (vo_symbol2scm ("end-group-node")));
          return;
        }
      if (scm_is_eq (head, vo_symbol2scm ("rotate-stencil")))
        {
          SCM const args = scm_cadr (expr);
          SCM const angle = scm_car (args);
          SCM const c = scm_cadr (args);
          Offset p = o;
          if (is_scm<Offset> (c))
            p += from_scm<Offset> (c);
          SCM const px = scm_from_double (p[X]);
          SCM const py = scm_from_double (p[Y]);
          sink->output (
            scm_list_4 (vo_symbol2scm ("setrotation"), angle, px, py));
          walk (scm_caddr (expr), sink, o, depth + 1);
          sink->output (
            scm_list_4 (vo_symbol2scm ("resetrotation"), angle, px, py));
          return;
        }
      if (scm_is_eq (head, vo_symbol2scm ("scale-stencil")))
        {
          SCM const args = scm_cadr (expr);
          SCM const sx = scm_car (args);
          SCM const sy = scm_cadr (args);
          Offset const scaled (o[X] * (1 / scm_to_double (sx)),
                               o[Y] * (1 / scm_to_double (sy)));
          sink->output (scm_list_3 (vo_symbol2scm ("setscale"), sx, sy));
          walk (scm_caddr (expr), sink, scaled, depth + 1);
          sink->output (scm_list_1 (vo_symbol2scm ("resetscale")));
          return;
        }
      if (scm_is_eq (head, vo_symbol2scm ("with-outline")))
        {
          expr = scm_caddr (expr);
          continue;
        }

      sink->output (scm_list_3 (vo_symbol2scm ("settranslation"),
                                scm_from_double (o[X]),
                                scm_from_double (o[Y])));
      sink->output (expr);
      sink->output (scm_list_1 (vo_symbol2scm ("resettranslation")));
      return;
    }
}
} // namespace

void
interpret_stencil_expression (SCM expr, Stencil_sink *sink, Offset offset)
{
  walk (expr, sink, offset, 0);
}
