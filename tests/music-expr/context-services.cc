// What music, pitches and context modifications do with contexts; moves
// beside the real contexts.
#include "context-mod.hh"
#include "context.hh"
#include "music.hh"
#include "smobs.hh"
#include "stream-event.hh"

void
Music::send_to_context (Context *c)
{
  Stream_event *ev = to_event ();
  c->event_source ()->broadcast (ev);
  // The event stays protected until here because broadcast runs the listeners before it returns;
  // afterwards it lives on only if something else still refers to it.
  ev->unprotect_self ();
}

VO_DEFINE (vo_set_middle_C_x, "vo:set-middle-C!", 1, 0, 0, (SCM context),
           "Set the @code{middleCPosition} variable in @var{context} based on"
           " the variables @code{middleCClefPosition} and"
           " @code{middleCOffset}.")
{
  Context *c = vo_smob_arg<Context> (context, 1, __func__);
  // Looks through the parents too; an unset property, which reads as (), or any other value that
  // is no int counts as 0.
  auto int_property = [c] (char const *name) {
    SCM v = c->internal_get_property (scm_from_utf8_symbol (name));
    return is_scm<int> (v) ? scm_to_int (v) : 0;
  };
  int const clef = int_property ("middleCClefPosition");
  int const offset = int_property ("middleCOffset");
  SCM cue = get_property (c, "middleCCuePosition");
  int position = offset + clef;
  // With offset 1 and clef -6, no cue gives -5, the cue 3 gives 4 and the cue 2.5 gives 1.
  if (is_scm<int> (cue))
    position = offset + scm_to_int (cue);
  else if (scm_is_number (cue))
    position = offset;
  set_property (c, "middleCPosition", scm_from_int (position));
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_context_mod_apply_x, "vo:context-mod-apply!", 2, 0, 0,
           (SCM context, SCM mod),
           "Apply the context modification @var{mod} to @var{context}.")
{
  Context *c = vo_smob_arg<Context> (context, 1, __func__);
  // Both arguments are checked before the first operation runs, so a wrong type leaves the context
  // unchanged.
  Context_mod const *m = vo_smob_arg<Context_mod> (mod, 2, __func__);
  apply_property_operations (c, m->get_mods ());
  return SCM_UNSPECIFIED;
}
