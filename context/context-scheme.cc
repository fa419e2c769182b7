/*
 * Turns music into events for a context's dispatcher and gives Scheme its functions on contexts.
 * The Scheme functions check their arguments first and then pass the work to the context or to the
 * grob property code. Functions that set or unset a property first ask whether a user may change
 * it, with the running user code as the place for diagnostics. Searches and property reads begin
 * at the given context itself and go up through its parents.
 */
#include "vora-guile-macros.hh"
#include "context-mod.hh"
#include "context.hh"
#include "dispatcher.hh"
#include "grob-properties.hh"
#include "music.hh"
#include "stream-event.hh"
#include "translator-group.hh"

void
Music::send_to_context (Context *c)
{
  Dispatcher *d = c->event_source ();
  Stream_event *ev;
  {
    // The braces end the guard's life before the broadcast, so it covers the making of the event
    // and not the work of the listeners.
    Depth_guard guard (this);
    SCM const classes = event_classes ();
    // No event is made when the dispatcher ignores these classes and the music has no
    // articulations. The length is asked for all the same, although its value is dropped.
    if (d->ignores (classes)
        && !scm_is_pair (get_property (this, "articulations")))
      {
        (void) get_length ();
        return;
      }
    ev = to_event (classes, guard.ok ());
  }
  // Protection ends before the broadcast, so a listener that throws leaves nothing protected; the
  // reference on the stack, held by the last line, keeps the event alive until the listeners are
  // done.
  SCM const s = ev->unprotect_self ();
  d->broadcast (ev);
  scm_remember_upto_here_1 (s);
}

namespace
{
Context *
context_arg (SCM context, char const *fname)
{
  // FNAME is handed in because __func__ here would name this helper in the error and not the
  // Scheme function that was called.
  return vo_smob_arg<Context> (context, 1, fname);
}

void
symbol_arg (SCM sym, int pos, char const *fname)
{
  if (!scm_is_symbol (sym))
    vo_wrong_type_pred (vo_is_symbol, sym, pos, fname);
}
} // namespace

VO_DEFINE (vo_context_name, "vo:context-name", 1, 0, 0, (SCM context),
           "Return the name of @var{context}, i.e., for @code{\\context Voice"
           " = \"one\" @dots{}} return the symbol @code{Voice}.")
{
  return context_arg (context, __func__)->context_name_symbol ();
}

VO_DEFINE (vo_context_id, "vo:context-id", 1, 0, 0, (SCM context),
           "Return the ID string of @var{context}, i.e., for @code{\\context"
           " Voice = \"one\" @dots{}} return the string @code{one}.")
{
  return vo_string2scm (context_arg (context, __func__)->id_string ());
}

VO_DEFINE (vo_context_parent, "vo:context-parent", 1, 0, 0, (SCM context),
           "Return the parent of @var{context}, @code{#f} if none.")
{
  Context *p = context_arg (context, __func__)->get_parent_context ();
  return p ? p->self_cell () : SCM_BOOL_F;
}

VO_DEFINE (vo_context_find, "vo:context-find", 2, 0, 0, (SCM context, SCM name),
           "Find a parent of @var{context} that has name or alias @var{name}."
           "  Return @code{#f} if not found.")
{
  Context *c = context_arg (context, __func__);
  symbol_arg (name, 2, __func__);
  // The search tests the context itself before its parents, so a context that already has the
  // wanted name or alias is its own result.
  Context *found = c->find_context (UP, name, "");
  return found ? found->self_cell () : SCM_BOOL_F;
}

VO_DEFINE (vo_context_now, "vo:context-now", 1, 0, 0, (SCM context),
           "Return @code{now-moment} of context @var{context}.")
{
  // The result is a copy, a moment that stays as it is when the context's time moves on.
  return context_arg (context, __func__)->now_mom ().smobbed_copy ();
}

VO_DEFINE (vo_context_current_moment, "vo:context-current-moment", 1, 0, 0,
           (SCM context), "Return the current moment of @var{context}.")
{
  return context_arg (context, __func__)->now_mom ().smobbed_copy ();
}

VO_DEFINE (vo_context_event_source, "vo:context-event-source", 1, 0, 0,
           (SCM context), "Return @code{event-source} of context @var{context}.")
{
  return context_arg (context, __func__)->event_source ()->self_cell ();
}

VO_DEFINE (vo_context_events_below, "vo:context-events-below", 1, 0, 0,
           (SCM context),
           "Return a @code{stream-distributor} that distributes all events"
           " from @var{context} and all its subcontexts.")
{
  return context_arg (context, __func__)->events_below ()->self_cell ();
}

VO_DEFINE (vo_context_property, "vo:context-property", 2, 1, 0,
           (SCM context, SCM sym, SCM def),
           "Return the value for property @var{sym} in @var{context}. If"
           " @var{def} is given, and property value is @code{'()}, return"
           " @var{def}.")
{
  Context *c = context_arg (context, __func__);
  symbol_arg (sym, 2, __func__);
  SCM const v = c->internal_get_property (sym);
  // A property that is set to '() somewhere looks the same here as one set nowhere, so DEF
  // replaces both. vo:context-property-where-defined can tell them apart.
  return scm_is_null (v) && !SCM_UNBNDP (def) ? def : v;
}

VO_DEFINE (vo_context_property_where_defined,
           "vo:context-property-where-defined", 2, 0, 0,
           (SCM context, SCM name),
           "Return the context above @var{context} where @var{name} is"
           " defined.")
{
  Context *c = context_arg (context, __func__);
  symbol_arg (name, 2, __func__);
  SCM value;
  Context *where = c->where_defined (name, &value);
  // The search includes the context itself. Not found is '() here, whereas the functions that look
  // for a context return #f.
  return where ? where->self_cell () : SCM_EOL;
}

VO_DEFINE (vo_context_set_property_x, "vo:context-set-property!", 3, 0, 0,
           (SCM context, SCM name, SCM val),
           "Set value of property @var{name} in context @var{context} to"
           " @var{val}.")
{
  Context *c = context_arg (context, __func__);
  symbol_arg (name, 2, __func__);
  Origin_diagnostics const where (running_user_place ());
  // A refused name or a value of the wrong type leaves the property as it was, and the caller gets
  // the same unspecified result. The reverts queued by Context::make_revert_finalization call this
  // function too, so they pass through the same checks.
  if (!refuses_user_setting (c, name, &where))
    c->internal_set_property (name, val, &where);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_context_unset_property, "vo:context-unset-property", 2, 0, 0,
           (SCM context, SCM name),
           "Unset value of property @var{name} in context @var{context}.")
{
  Context *c = context_arg (context, __func__);
  symbol_arg (name, 2, __func__);
  Origin_diagnostics const where (running_user_place ());
  if (!refuses_user_setting (c, name, &where))
    c->unset_property (name);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_context_grob_definition, "vo:context-grob-definition", 2, 0, 0,
           (SCM context, SCM name),
           "Return the definition of @var{name} (a symbol) within"
           " @var{context} as an alist.")
{
  Context *c = context_arg (context, __func__);
  symbol_arg (name, 2, __func__);
  return Grob_property_info (c, name).updated ();
}

VO_DEFINE (vo_context_pushpop_property, "vo:context-pushpop-property", 3, 1, 0,
           (SCM context, SCM grob, SCM eltprop, SCM val),
           "Do @code{\\temporary \\override} or @code{\\revert} operation in"
           " @var{context}.  The grob definition @var{grob} is extended with"
           " @var{eltprop} (if @var{val} is specified) or reverted (if"
           " unspecified).")
{
  Context *c = context_arg (context, __func__);
  symbol_arg (grob, 2, __func__);
  symbol_arg (eltprop, 3, __func__);
  // VAL is passed on even when unbound, since its absence is what asks for a revert. A default
  // filled in here would turn every revert into an override.
  execute_pushpop_property (c, grob, eltprop, val);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_context_matched_pop_property, "vo:context-matched-pop-property",
           3, 0, 0, (SCM context, SCM grob, SCM cell),
           "This undoes a particular @code{\\override}, @code{\\once"
           " \\override} or @code{\\once \\revert} when given the specific"
           " alist pair to undo.")
{
  Context *c = context_arg (context, __func__);
  symbol_arg (grob, 2, __func__);
  Grob_property_info (c, grob).matched_pop (cell);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_set_middle_C_x, "vo:set-middle-C!", 1, 0, 0, (SCM context),
           "Set the @code{middleCPosition} variable in @var{context} based on"
           " the variables @code{middleCClefPosition} and"
           " @code{middleCOffset}.")
{
  Context *c = vo_smob_arg<Context> (context, 1, __func__);
  auto int_property = [c] (char const *name) {
    SCM v = c->internal_get_property (scm_from_utf8_symbol (name));
    // A property that is unset or no integer counts as 0, so the sum below works without either of
    // them.
    return is_scm<int> (v) ? scm_to_int (v) : 0;
  };
  int const clef = int_property ("middleCClefPosition");
  int const offset = int_property ("middleCOffset");
  SCM cue = get_property (c, "middleCCuePosition");
  // A cue position takes the place of the clef position. With clef -6 and offset 7 the result is
  // 1; an integer cue of 2 makes it 9, a cue number that is no integer leaves the offset 7 alone,
  // and any other cue value keeps the 1.
  int position = offset + clef;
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
  Context_mod const *m = vo_smob_arg<Context_mod> (mod, 2, __func__);
  // The place is taken once, so all operations of the modification report to the same one.
  Origin_diagnostics const where (running_user_place ());
  apply_property_operations (c, m->get_mods (), &where);
  return SCM_UNSPECIFIED;
}
