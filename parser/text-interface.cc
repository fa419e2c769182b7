/*
 * Decides whether a Scheme value is markup by asking procedures looked up in the Vora module at
 * each call, so a procedure bound there later is seen by the next test.
 */
#include "text-interface.hh"

#include "book-scm.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"

namespace
{
// The procedure bound to NAME in (vora), or #f.
SCM
vora_procedure (SCM name)
{
  SCM const var = scm_module_variable (Vora::module, name);
  if (scm_is_false (var) || scm_is_false (scm_variable_bound_p (var)))
    return SCM_BOOL_F;
  SCM const proc = scm_variable_ref (var);
  return vo_is_procedure (proc) ? proc : SCM_BOOL_F;
}
} // namespace

namespace Text_interface
{
bool
is_markup (SCM x)
{
  if (scm_is_string (x))
    return true;
  if (!scm_is_pair (x) || !vo_is_procedure (scm_car (x)))
    return false;
  SCM const command = scm_car (x);
  SCM const signature_of
    = vora_procedure (vo_symbol2scm ("markup-command-signature"));
  if (scm_is_false (signature_of)
      || scm_is_false (scm_call_1 (signature_of, command)))
    return false;
  // While this predicate is unbound, a command that has a signature counts as markup without a
  // further test.
  SCM const is_list = vora_procedure (vo_symbol2scm ("markup-list-function?"));
  return scm_is_false (is_list) || scm_is_false (scm_call_1 (is_list, command));
}

bool
is_markup_list (SCM x)
{
  return Book_scm::is_markup_list (x);
}
} // namespace Text_interface
