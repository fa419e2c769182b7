/*
 * Builds, checks and reads lists of context changes for Scheme code. The two functions that take
 * changes test them with is_well_formed () before storing, because the constructor and the add
 * methods of the class accept anything. Storage runs newest first and get_mods () turns it round,
 * so Scheme sees the order of addition.
 */
#include "context-mod.hh"

#include "smobs.hh"
#include "vora-guile-macros.hh"
#include "vora-guile.hh"

char const *const Context_mod::type_p_name_ = "vo:context-mod?";

// Reversing makes a new list, so the caller's stays untouched: (a b) is held as (b a).
Context_mod::Context_mod (SCM mod_list) : mods_ (scm_reverse (mod_list))
{
}

void
Context_mod::add_context_mods (SCM list)
{
  for (SCM s = list; scm_is_pair (s); s = SCM_CDR (s))
    add_context_mod (SCM_CAR (s));
}

// The order of the tests matters, since SCM_CAR and SCM_CDR need a pair. Beyond the tag only the
// presence of an argument is checked, not its type or how many follow.
bool
Context_mod::is_well_formed (SCM mod)
{
  if (scm_is_null (mod))
    return true; // nothing to change
  if (!scm_is_pair (mod) || !scm_is_symbol (SCM_CAR (mod))
      || !scm_is_pair (SCM_CDR (mod)))
    return false;
  // The tags, interned once (context definitions are built from many of
  // these at start-up).
  static SCM const tags = [] {
    SCM l = SCM_EOL;
    for (char const *name :
         {"description", "pop", "push", "assign", "unset", "apply", "consists",
          "remove", "default-child", "accepts", "denies", "alias",
          "translator-type", "context-name"})
      l = scm_cons (scm_from_utf8_symbol (name), l);
    // Protected because the static variable keeps using the list for the rest of the run.
    return scm_gc_protect_object (l);
  }();
  return scm_is_true (scm_memq (SCM_CAR (mod), tags));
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
  if (!vo_is_list (mod_list))
    vo_wrong_type_arg (__func__, 1, mod_list, "list");
  for (SCM s = mod_list; scm_is_pair (s); s = SCM_CDR (s))
    if (!Context_mod::is_well_formed (SCM_CAR (s)))
      vo_wrong_type_arg (__func__, 1, SCM_CAR (s), "context modification");
  return Context_mod (mod_list).smobbed_copy ();
}

VO_DEFINE (vo_add_context_mod, "vo:add-context-mod", 2, 0, 0,
           (SCM contextmods, SCM modification),
           "Adds the given context @var{modification} to the list"
           " @var{contextmods} of context modifications.")
{
  Context_mod *mods = vo_smob_arg<Context_mod> (contextmods, 1, __func__);
  if (!Context_mod::is_well_formed (modification))
    vo_wrong_type_arg (__func__, 2, modification, "context modification");
  // Changes the object passed in. An empty change is stored too, so readers of the list may meet
  // ().
  mods->add_context_mod (modification);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_get_context_mods, "vo:get-context-mods", 1, 0, 0,
           (SCM contextmod),
           "Returns the list of context modifications stored in"
           " @var{contextmod}.")
{
  return vo_smob_arg<Context_mod> (contextmod, 1, __func__)->get_mods ();
}
