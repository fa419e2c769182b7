#include "stencil.hh"

#include "vora-guile.hh"

#include <algorithm>
#include <vector>

namespace
{
// Deeper nesting than any drawing needs; the limit keeps a malformed or
// cyclic expression from running on.  The walk keeps its own stack, so
// the C stack of a small host thread is enough at any depth.
int const max_nesting = 5000;

[[noreturn]] void
nesting_error ()
{
  scm_misc_error ("interpret-stencil-expression",
                  "Stencil expression nested too deeply or cyclic "
                  "(more than ~a levels).",
                  scm_list_1 (scm_from_int (max_nesting)));
}

// A step of the walk: an expression to walk, or the command that closes
// a wrapper once its inner expression is done.  Every Scheme value held
// here is part of the walked expression, which the caller keeps alive;
// commands are built when they are output.
struct Step
{
  enum Kind
  {
    walk,
    no_origin,
    reset_color,
    end_group,
    reset_rotation,
    reset_scale,
  } kind;
  SCM expr;
  Offset o;
  int depth;
};

void
close_wrapper (Step const &step, Stencil_sink *sink)
{
  switch (step.kind)
    {
    case Step::no_origin:
      sink->output (scm_list_1 (vo_symbol2scm ("no-origin")));
      break;
    case Step::reset_color:
      sink->output (scm_list_1 (vo_symbol2scm ("resetcolor")));
      break;
    case Step::end_group:
      sink->output (scm_list_1 (vo_symbol2scm ("end-group-node")));
      break;
    case Step::reset_rotation:
      // EXPR is the angle, O the centre.
      sink->output (scm_list_4 (vo_symbol2scm ("resetrotation"), step.expr,
                                vo_from_double (step.o[X]),
                                vo_from_double (step.o[Y])));
      break;
    case Step::reset_scale:
      sink->output (scm_list_1 (vo_symbol2scm ("resetscale")));
      break;
    case Step::walk:
      break;
    }
}

// Walks EXPR at offset O until it is done or a wrapper opens: then the
// wrapper's closing step and its inner expression go on TODO.
void
walk_one (SCM expr, Stencil_sink *sink, Offset o, int depth,
          std::vector<Step> *todo)
{
  for (;; depth++)
    {
      if (depth > max_nesting)
        nesting_error ();
      if (!scm_is_pair (expr))
        return;

      SCM const head = scm_car (expr);
      auto wrap = [&] (Step::Kind closing, SCM inner, Offset inner_o,
                       SCM closing_expr = SCM_UNDEFINED,
                       Offset closing_o = Offset ()) {
        todo->push_back ({closing, closing_expr, closing_o, depth});
        todo->push_back ({Step::walk, inner, inner_o, depth + 1});
      };
      if (scm_is_eq (head, vo_symbol2scm ("delay-stencil-evaluation")))
        {
          expr = scm_force (scm_cadr (expr));
          continue;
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
          // The slow pointer catches a circular list of parts; the parts
          // go on the stack last first, to be walked in order.
          SCM slow = scm_cdr (expr);
          int n = 0;
          size_t const mark = todo->size ();
          for (SCM l = slow; scm_is_pair (l);)
            {
              todo->push_back ({Step::walk, scm_car (l), o, depth + 1});
              l = scm_cdr (l);
              if (++n % 2 == 0)
                slow = scm_cdr (slow);
              if (scm_is_eq (l, slow))
                nesting_error ();
            }
          std::reverse (todo->begin () + mark, todo->end ());
          return;
        }
      if (scm_is_eq (head, vo_symbol2scm ("grob-cause")))
        {
          sink->output (scm_list_3 (vo_symbol2scm ("grob-cause"),
                                    to_scm (o), scm_cadr (expr)));
          wrap (Step::no_origin, scm_caddr (expr), o);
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
          wrap (Step::reset_color, scm_caddr (expr), o);
          return;
        }
      if (scm_is_eq (head, vo_symbol2scm ("output-attributes")))
        {
          sink->output (scm_list_2 (vo_symbol2scm ("start-group-node"),
                                    scm_cadr (expr)));
          wrap (Step::end_group, scm_caddr (expr), o);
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
          sink->output (scm_list_4 (vo_symbol2scm ("setrotation"), angle,
                                    vo_from_double (p[X]),
                                    vo_from_double (p[Y])));
          wrap (Step::reset_rotation, scm_caddr (expr), o, angle, p);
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
          wrap (Step::reset_scale, scm_caddr (expr), scaled);
          return;
        }
      if (scm_is_eq (head, vo_symbol2scm ("with-outline")))
        {
          expr = scm_caddr (expr);
          continue;
        }

      sink->output (scm_list_3 (vo_symbol2scm ("settranslation"),
                                vo_from_double (o[X]),
                                vo_from_double (o[Y])));
      sink->output (expr);
      sink->output (scm_list_1 (vo_symbol2scm ("resettranslation")));
      return;
    }
}
} // namespace

void
interpret_stencil_expression (SCM expr, Stencil_sink *sink, Offset offset)
{
  std::vector<Step> todo {{Step::walk, expr, offset, 0}};
  while (!todo.empty ())
    {
      Step const step = todo.back ();
      todo.pop_back ();
      if (step.kind == Step::walk)
        walk_one (step.expr, sink, step.o, step.depth, &todo);
      else
        close_wrapper (step, sink);
    }
  scm_remember_upto_here_1 (expr);
}
