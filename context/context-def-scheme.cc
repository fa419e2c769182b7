/*
 * Scheme functions that read a context definition, apply modifications to a copy of one, and list
 * the definitions bound in an output definition. The two listings share one walk over the output
 * definition's scope and differ in what they take from each entry. A static object also fills
 * context_def_seam with functions on context definitions, so the seam can be used only after the
 * static initialisers here have run.
 */
#include "vora-guile-macros.hh"
#include "context-def-seam.hh"
#include "context-def.hh"
#include "context-mod.hh"
#include "input.hh"
#include "output-def.hh"
#include "translator-group.hh"

SCM vo_module_2_alist (SCM mod);

VO_DEFINE (vo_context_def_lookup, "vo:context-def-lookup", 2, 1, 0,
           (SCM def, SCM sym, SCM val),
           "Return the value of @var{sym} in context definition @var{def}"
           " (e.g., @code{\\Voice}).  If no value is found, return @var{val}"
           " or @code{'()} if @var{val} is undefined. @var{sym} can be any of"
           " @samp{default-child}, @samp{consists}, @samp{description},"
           " @samp{aliases}, @samp{accepts}, @samp{property-ops},"
           " @samp{context-name}, @samp{group-type}.")
{
  Context_def *d = vo_smob_arg<Context_def> (def, 1, __func__);
  VO_ASSERT_TYPE (vo_is_symbol, sym, 2);
  // An unknown key gives SCM_UNDEFINED and an empty field gives '(); both fall back to VAL. Asking
  // for the aliases of a definition without any, with #f as VAL, returns #f.
  SCM const v = d->lookup (sym);
  if (SCM_UNBNDP (v) || scm_is_null (v))
    return SCM_UNBNDP (val) ? SCM_EOL : val;
  return v;
}

VO_DEFINE (vo_context_def_modify, "vo:context-def-modify", 2, 0, 0,
           (SCM def, SCM mod),
           "Return the result of applying the context-mod @var{mod} to the"
           " context definition @var{def}.  Does not change @var{def}.")
{
  Context_def *d = vo_smob_arg<Context_def> (def, 1, __func__);
  Context_mod const *m = vo_smob_arg<Context_mod> (mod, 2, __func__);
  Context_def *copy = d->clone ();
  // The clone is handed to the collector before the loop, so an error raised while a modification
  // is applied leaves no protected object behind; result keeps it alive meanwhile.
  SCM const result = copy->unprotect_self ();
  for (SCM s = m->get_mods (); scm_is_pair (s); s = SCM_CDR (s))
    copy->add_context_mod (SCM_CAR (s));
  return result;
}

namespace
{
// The context definitions of DEF's own scope bound under their own name,
// (name . definition), in the reverse of the scope's sorted listing.
SCM
own_context_defs (Output_def *def)
{
  // Consing turns a listing a, b, c into (c b a). Both callers cons once more and then reverse in
  // place, so their results keep the order (c b a).
  SCM result = SCM_EOL;
  for (SCM s = vo_module_2_alist (def->scope ()); scm_is_pair (s);
       s = SCM_CDR (s))
    {
      SCM const entry = SCM_CAR (s);
      Context_def const *d = unsmob<Context_def> (SCM_CDR (entry));
      // The key must be the definition's own name: a definition called Voice that is also bound to
      // myVoice is listed once, under Voice. Callers rely on this test when they use the unsmobbed
      // definition without a null check.
      if (d && scm_is_eq (d->get_context_name (), SCM_CAR (entry)))
        result = scm_cons (entry, result);
    }
  return result;
}
} // namespace

VO_DEFINE (vo_output_description, "vo:output-description", 1, 0, 0,
           (SCM output_def),
           "Return the description of translators in @var{output-def}.")
{
  Output_def *od = vo_smob_arg<Output_def> (output_def, 1, __func__);
  SCM result = SCM_EOL;
  for (SCM s = own_context_defs (od); scm_is_pair (s); s = SCM_CDR (s))
    result = scm_cons (scm_cons (scm_caar (s),
                                 unsmob<Context_def> (scm_cdar (s))->to_alist ()),
                       result);
  return scm_reverse_x (result, SCM_EOL);
}

VO_DEFINE (vo_output_find_context_def, "vo:output-find-context-def", 1, 1, 0,
           (SCM output_def, SCM context_name),
           "Return an alist of all context defs (matching @var{context-name}"
           " if given) in @var{output-def}.")
{
  Output_def *od = vo_smob_arg<Output_def> (output_def, 1, __func__);
  if (!SCM_UNBNDP (context_name))
    VO_ASSERT_TYPE (vo_is_symbol, context_name, 2);
  SCM result = SCM_EOL;
  for (SCM s = own_context_defs (od); scm_is_pair (s); s = SCM_CDR (s))
    if (SCM_UNBNDP (context_name)
        || unsmob<Context_def> (scm_cdar (s))->is_alias (context_name))
      result = scm_cons (SCM_CAR (s), result);
  return scm_reverse_x (result, SCM_EOL);
}

namespace
{
// The grammar's way to context definitions.
struct Seam_installer
{
  Seam_installer ()
  {
    context_def_seam.make_scm = Context_def::make_scm;
    context_def_seam.is_context_def
      = [] (SCM x) { return static_cast<bool> (unsmob<Context_def> (x)); };
    context_def_seam.add_context_mod = [] (SCM def, SCM mod) {
      if (Context_def *d = unsmob<Context_def> (def))
        d->add_context_mod (mod);
    };
    context_def_seam.set_origin = [] (SCM def, Input const &where) {
      if (Context_def *d = unsmob<Context_def> (def))
        d->set_origin (where);
    };
    context_def_seam.assign_context_def = assign_context_def;
    // Anything but a definition comes back as it is, so the caller gets a fresh object only for a
    // real definition.
    context_def_seam.clone = [] (SCM def) {
      Context_def const *d = unsmob<Context_def> (def);
      return d ? d->clone ()->unprotect_self () : def;
    };
    context_def_seam.is_group_type = is_translator_group_type;
  }
} const seam_installer;
} // namespace
