/*
 * Gives Scheme an outputter that turns stencils and drawing expressions into text on a port. A
 * caller makes a port, perhaps with vo:open-output-buffer, wraps it with a table of procedures,
 * dumps stencils, expressions or strings, and closes it at the end. Argument types are checked
 * here, ahead of the native methods.
 */
#include "paper-outputter.hh"

#include "smobs.hh"
#include "vora-guile.hh"
#include "stencil.hh"
#include "vora-guile-macros.hh"

VO_DEFINE (vo_open_output_buffer, "vo:open-output-buffer", 0, 0, 0, (),
           "Return an output port that collects its bytes for"
           " @code{vox:output-port}, as an output string port does.")
{
  return make_output_buffer ();
}

VO_DEFINE (vo_make_paper_outputter, "vo:make-paper-outputter", 2, 1, 0,
           (SCM port, SCM alist, SCM default_callback),
           "Create an outputter that writes to @var{port}.  @var{alist} maps"
           " symbols to procedures; the optional @var{default-callback} is"
           " called with the whole expression for expressions that"
           " @var{alist} does not support.")
{
  VO_ASSERT_TYPE (vo_is_port, port, 1);
  // The empty list is allowed: expressions then go to the default callback, or produce nothing
  // without one.
  if (!scm_is_pair (alist) && !scm_is_null (alist))
    vo_wrong_type_arg (__func__, 2, alist, "list");
  // An omitted optional argument arrives as SCM_UNDEFINED, for which the constructor keeps #f.
  if (!SCM_UNBNDP (default_callback) && !vo_is_procedure (default_callback))
    vo_wrong_type_arg (__func__, 3, default_callback, "procedure");
  return (new Paper_outputter (port, alist, default_callback))
    ->unprotect_self ();
}

VO_DEFINE (vo_outputter_dump_stencil, "vo:outputter-dump-stencil", 2, 0, 0,
           (SCM outputter, SCM stencil),
           "Dump stencil @var{expr} onto @var{outputter}.")
{
  Paper_outputter *po = vo_smob_arg<Paper_outputter> (outputter, 1, __func__);
  // A copy on the stack keeps the expression in reach while the table's procedures run.
  Stencil const s = *vo_smob_arg<Stencil> (stencil, 2, __func__);
  po->output_stencil (s);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_outputter_output_scheme, "vo:outputter-output-scheme", 2, 0, 0,
           (SCM outputter, SCM expr),
           "Dump @var{expr} onto @var{outputter}.")
{
  Paper_outputter *po = vo_smob_arg<Paper_outputter> (outputter, 1, __func__);
  // The head symbol is the key under which output_scheme () finds the procedure; the rest become
  // its arguments.
  if (!scm_is_pair (expr) || !scm_is_symbol (scm_car (expr)))
    vo_wrong_type_arg (__func__, 2, expr, "drawing expression");
  po->output_scheme (expr);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_outputter_dump_string, "vo:outputter-dump-string", 2, 0, 0,
           (SCM outputter, SCM str), "Dump @var{str} onto @var{outputter}.")
{
  Paper_outputter *po = vo_smob_arg<Paper_outputter> (outputter, 1, __func__);
  VO_ASSERT_TYPE (scm_is_string, str, 2);
  po->dump_string (str);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_outputter_port, "vo:outputter-port", 1, 0, 0, (SCM outputter),
           "Return output port for @var{outputter}.")
{
  return vo_smob_arg<Paper_outputter> (outputter, 1, __func__)->file ();
}

VO_DEFINE (vo_outputter_close, "vo:outputter-close", 1, 0, 0, (SCM outputter),
           "Close port of @var{outputter}.")
{
  // Also reports the outputter's elapsed time as debug output.
  vo_smob_arg<Paper_outputter> (outputter, 1, __func__)->close ();
  return SCM_UNSPECIFIED;
}
