#include "context-mod.hh"

#include "smobs.hh"
#include "vora-guile-macros.hh"

char const *const Context_mod::type_p_name_ = "vo:context-mod?";

Context_mod::Context_mod (SCM mod_list) : mods_ (scm_reverse (mod_list))
{
}

void
Context_mod::add_context_mods (SCM list)
{
  for (SCM s = list; scm_is_pair (s); s = SCM_CDR (s))
    add_context_mod (SCM_CAR (s));
}

int
Context_mod::print_smob (SCM port, scm_print_state *) const
{
  scm_puts ("#<Context_mod ", port);
  scm_display (get_mods (), port);
  scm_puts (">", port);
  return 1;
}

VO_DEFINE (vo_make_context_mod, "vo:make-context-mod", 0, 1, 0,
           (SCM mod_list),
           "Create a context modification, optionally initialized via the"
           " list of modifications @var{mod-list}.")
{
  if (SCM_UNBNDP (mod_list))
    return Context_mod ().smobbed_copy ();
  if (!scm_is_pair (mod_list) && !scm_is_null (mod_list))
    vo_wrong_type_arg (__func__, 1, mod_list, "list");
  return Context_mod (mod_list).smobbed_copy ();
}

VO_DEFINE (vo_add_context_mod, "vo:add-context-mod", 2, 0, 0,
           (SCM contextmods, SCM modification),
           "Adds the given context @var{modification} to the list"
           " @var{contextmods} of context modifications.")
{
  vo_smob_arg<Context_mod> (contextmods, 1, __func__)
    ->add_context_mod (modification);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_get_context_mods, "vo:get-context-mods", 1, 0, 0,
           (SCM contextmod),
           "Returns the list of context modifications stored in"
           " @var{contextmod}.")
{
  return vo_smob_arg<Context_mod> (contextmod, 1, __func__)->get_mods ();
}
