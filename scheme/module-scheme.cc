/*
 * Gives Scheme three primitives over modules: a dump, a copy and a lookup through a list. Dump and
 * copy fold a callback over the module's own hash table of variables, so bindings it merely
 * imports do not appear, and a variable without a value yields no entry.
 */
#include "vo-module.hh"
#include "vora-guile-macros.hh"

#include "international.hh"
#include "warn.hh"

namespace
{
SCM
cons_bound (void *, SCM key, SCM var, SCM result)
{
  if (!scm_is_true (scm_variable_bound_p (var)))
    {
      programming_error (_ ("unbound variable in module"));
      return result;
    }
  return scm_acons (key, scm_variable_ref (var), result);
}

// DEST points at the target module. The value is copied, not the variable: if x is 1 at the copy
// and the source later sets it to 2, the target still has 1. RESULT passes through untouched, as
// the fold is run for its effect.
SCM
define_bound (void *dest, SCM key, SCM var, SCM result)
{
  if (scm_is_true (scm_variable_bound_p (var)))
    scm_module_define (*static_cast<SCM *> (dest), key, scm_variable_ref (var));
  return result;
}

bool
is_module (SCM x)
{
  return SCM_MODULEP (x);
}
} // namespace

VO_DEFINE (vo_module_2_alist, "vo:module->alist", 1, 0, 0, (SCM mod),
           "Dump the contents of module @var{mod} as an alist.")
{
  if (!is_module (mod))
    vo_wrong_type_arg (__func__, 1, mod, "module");
  // The hash fold yields the entries in no useful order, hence the sort.
  return vo_sort_by_name (scm_internal_hash_fold (cons_bound, nullptr, SCM_EOL,
                                                  SCM_MODULE_OBARRAY (mod)),
                          true);
}

VO_DEFINE (vo_module_copy, "vo:module-copy", 2, 0, 0, (SCM dest, SCM src),
           "Copy all bindings from module @var{src} into @var{dest}.")
{
  if (!is_module (dest))
    vo_wrong_type_arg (__func__, 1, dest, "module");
  if (!is_module (src))
    vo_wrong_type_arg (__func__, 2, src, "module");
  scm_internal_hash_fold (define_bound, &dest, SCM_EOL,
                          SCM_MODULE_OBARRAY (src));
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_modules_lookup, "vo:modules-lookup", 2, 1, 0,
           (SCM modules, SCM sym, SCM def),
           "Look up @var{sym} in the list @var{modules}, returning the first "
           "occurence.  If not found, return @var{def} or @code{#f} if "
           "@var{def} isn't specified.")
{
  for (SCM s = modules; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM v = vo_module_lookup (scm_car (s), sym);
      // A module that has the variable but no value for it is passed over, so a later module in
      // the list can still answer.
      if (SCM_VARIABLEP (v) && scm_is_true (scm_variable_bound_p (v)))
        return scm_variable_ref (v);
    }
  return SCM_UNBNDP (def) ? SCM_BOOL_F : def;
}
