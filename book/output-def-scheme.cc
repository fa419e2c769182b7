/*
 * Lets Scheme make, copy, read and change output definitions. Arguments are checked first, so a
 * wrong type is an error at the Scheme call, and then a method or field of Output_def does the
 * work. Looking up a variable goes along the parents, while setting one binds it in the given
 * definition alone.
 */
#include "output-def.hh"

#include "smobs.hh"
#include "vora-guile.hh"
#include "vora-guile-macros.hh"

namespace
{
SCM
symbol_arg (SCM sym, int pos, char const *fname)
{
  if (!scm_is_symbol (sym))
    vo_wrong_type_arg (fname, pos, sym, "symbol");
  return sym;
}
} // namespace

VO_DEFINE (vo_make_output_def, "vo:make-output-def", 0, 0, 0, (),
           "Make an output definition.")
{
  return (new Output_def)->unprotect_self ();
}

VO_DEFINE (vo_output_def_clone, "vo:output-def-clone", 1, 0, 0, (SCM def),
           "Clone output definition @var{def}.")
{
  Output_def *d = vo_smob_arg<Output_def> (def, 1, __func__);
  // The clone has no parent, so names that def takes from its parents are unbound in it until a
  // parent is set.
  return d->clone ()->unprotect_self ();
}

VO_DEFINE (vo_output_def_parent, "vo:output-def-parent", 1, 0, 0, (SCM def),
           "Get the parent output definition of @var{def}.")
{
  Output_def *d = vo_smob_arg<Output_def> (def, 1, __func__);
  return d->parent_ ? d->parent_->self_cell () : SCM_EOL;
}

VO_DEFINE (vo_output_def_scope, "vo:output-def-scope", 1, 0, 0, (SCM def),
           "Return the variable scope inside @var{def}.")
{
  // The module itself, not a copy: a definition made in it changes def.
  return vo_smob_arg<Output_def> (def, 1, __func__)->scope ();
}

VO_DEFINE (vo_output_def_lookup, "vo:output-def-lookup", 2, 1, 0,
           (SCM def, SCM sym, SCM val),
           "Return the value of @var{sym} in output definition @var{def}"
           " (e.g., @code{\\paper}).  If no value is found, return"
           " @var{val} or @code{'()} if @var{val} is undefined.")
{
  Output_def *d = vo_smob_arg<Output_def> (def, 1, __func__);
  symbol_arg (sym, 2, __func__);
  SCM answer = d->lookup_variable (sym);
  // Only an unbound symbol counts as not found; one bound to #f or the empty list gives that
  // value, and val is not used.
  if (SCM_UNBNDP (answer))
    answer = SCM_UNBNDP (val) ? SCM_EOL : val;
  return answer;
}

VO_DEFINE (vo_output_def_set_variable_x, "vo:output-def-set-variable!", 3, 0,
           0, (SCM def, SCM sym, SCM val),
           "Set an output definition @var{def} variable @var{sym} to"
           " @var{val}.")
{
  Output_def *d = vo_smob_arg<Output_def> (def, 1, __func__);
  symbol_arg (sym, 2, __func__);
  d->set_variable (sym, val);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_paper_outputscale, "vo:paper-outputscale", 1, 0, 0, (SCM def),
           "Return the output-scale for output definition @var{def}.")
{
  Output_def *d = vo_smob_arg<Output_def> (def, 1, __func__);
  return vo_from_double (output_scale (d, "vo:paper-outputscale"));
}

VO_DEFINE (vo_paper_get_number, "vo:paper-get-number", 2, 0, 0,
           (SCM def, SCM sym),
           "Return the value of variable @var{sym} in output definition"
           " @var{def} as a double.")
{
  Output_def *d = vo_smob_arg<Output_def> (def, 1, __func__);
  symbol_arg (sym, 2, __func__);
  SCM value = d->lookup_variable (sym);
  // An unbound symbol gives SCM_UNDEFINED, which is no real number either, so both cases end in
  // this error.
  if (!scm_is_real (value))
    vo_wrong_type_arg (__func__, 2, sym, "real number");
  return vo_from_double (scm_to_double (value));
}
