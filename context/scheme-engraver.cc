/*
 * Runs an engraver whose behaviour comes from an alist of Scheme procedures. The constructor sorts
 * the alist into step methods, listeners and two acknowledger tables, taking only procedures, and
 * the accessors then hand these out. Events come back through scheme_listener_trampoline, which
 * unpacks the engraver and the procedure from the target pair. initialize and finalize run their
 * procedures with the stored origin in force for messages.
 */
#include "scheme-engraver.hh"

#include "context.hh"
#include "grob.hh"
#include "input.hh"
#include "dispatcher.hh"
#include "general-scheme.hh"
#include "listener.hh"
#include "music.hh"
#include "scm-hash.hh"
#include "stream-event.hh"

namespace
{
SCM
procedure_or_undefined (SCM definition, char const *key)
{
  // A missing key and a value that is no procedure both give SCM_UNDEFINED, which initialize and
  // finalize test for before they call.
  SCM const p = robust_assq_ref (scm_from_utf8_symbol (key), definition,
                             SCM_BOOL_F);
  return vo_is_procedure (p) ? p : SCM_UNDEFINED;
}

// The listener of a Scheme engraver: TARGET is (engraver . procedure).
SCM
scheme_listener_trampoline (SCM target, SCM ev)
{
  if (!scm_is_pair (target) || !unsmob<Scheme_engraver> (SCM_CAR (target)))
    wrong_trampoline_arg (Translator::is_smob, target, 1);
  // The user's procedure gets two arguments, the engraver and then the event.
  call_user_procedure (unsmob<Stream_event> (ev), SCM_CDR (target),
                       scm_list_2 (SCM_CAR (target), ev));
  return SCM_UNSPECIFIED;
}

SCM
scheme_listener_callback ()
{
  return Callback1_wrapper::make_smob<scheme_listener_trampoline> ();
}
} // namespace

Scheme_engraver::Scheme_engraver (SCM definition, Context *c,
                                  Input const *origin)
  : Engraver (c)
{
  // A copy is kept, so the caller's Input need not outlive the engraver. With no origin the member
  // stays #f.
  if (origin)
    origin_ = origin->smobbed_copy ();
  precomputable_methods_[START_TRANSLATION_TIMESTEP]
    = procedure_or_undefined (definition, "start-translation-timestep");
  precomputable_methods_[STOP_TRANSLATION_TIMESTEP]
    = procedure_or_undefined (definition, "stop-translation-timestep");
  precomputable_methods_[PROCESS_MUSIC]
    = procedure_or_undefined (definition, "process-music");
  precomputable_methods_[PROCESS_ACKNOWLEDGED]
    = procedure_or_undefined (definition, "process-acknowledged");
  initialize_function_ = procedure_or_undefined (definition, "initialize");
  finalize_function_ = procedure_or_undefined (definition, "finalize");

  SCM listeners = SCM_EOL;
  SCM targets = SCM_EOL;
  // Both lists grow at the front in the same pass, so entry n of one belongs to entry n of the
  // other; subscribe relies on that. A malformed entry is left out of both, and an event class
  // given twice keeps both procedures.
  vo_for_each (robust_assq_ref (vo_symbol2scm ("listeners"), definition, SCM_EOL),
               [&] (SCM entry) {
                 if (scm_is_pair (entry) && scm_is_symbol (SCM_CAR (entry))
                     && vo_is_procedure (SCM_CDR (entry)))
                   {
                     listeners = scm_cons (entry, listeners);
                     targets = scm_cons (
                       scm_cons (self_cell (), SCM_CDR (entry)), targets);
                   }
               });
  per_instance_listeners_ = listeners;
  listener_targets_ = targets;
  must_be_last_ = scm_is_eq (
    robust_assq_ref (vo_symbol2scm ("must-be-last"), definition, SCM_BOOL_F),
    SCM_BOOL_T);
  interface_acknowledger_hash_[0] = init_acknowledgers (
    robust_assq_ref (vo_symbol2scm ("acknowledgers"), definition, SCM_EOL));
  interface_acknowledger_hash_[1] = init_acknowledgers (
    robust_assq_ref (vo_symbol2scm ("end-acknowledgers"), definition, SCM_EOL));
}

SCM
Scheme_engraver::init_acknowledgers (SCM alist)
{
  SCM const table = Scheme_hash_table::make_smob ();
  Scheme_hash_table *t = Scheme_hash_table::unsmob (table);
  vo_for_each (alist, [&] (SCM entry) {
    if (scm_is_pair (entry) && scm_is_symbol (SCM_CAR (entry))
        && vo_is_procedure (SCM_CDR (entry)))
      t->set (SCM_CAR (entry), SCM_CDR (entry));
  });
  return table;
}

void
Scheme_engraver::initialize ()
{
  if (!SCM_UNBNDP (initialize_function_))
    {
      Origin_diagnostics const where (origin ());
      call_user_procedure (&where, initialize_function_,
                           scm_list_1 (self_cell ()));
    }
}

void
Scheme_engraver::finalize ()
{
  if (!SCM_UNBNDP (finalize_function_))
    {
      Origin_diagnostics const where (origin ());
      call_user_procedure (&where, finalize_function_,
                           scm_list_1 (self_cell ()));
    }
}

Input const *
Scheme_engraver::origin () const
{
  return unsmob<Input> (origin_);
}

Input const *
scheme_engraver_origin (SCM translator)
{
  // A null or another kind of translator makes the cast null, which gives null here.
  auto const *e = dynamic_cast<Scheme_engraver const *> (
    unsmob<Translator> (translator));
  return e ? e->origin () : nullptr;
}

void
Scheme_engraver::fetch_precomputable_methods (SCM out[])
{
  for (int i = 0; i < TRANSLATOR_METHOD_PRECOMPUTE_COUNT; i++)
    out[i] = precomputable_methods_[i];
}

SCM
Scheme_engraver::get_acknowledger (SCM iface, Direction d)
{
  // A positive direction picks the end-acknowledgers, zero or a negative one the acknowledgers.
  return generic_get_acknowledger (iface,
                                   interface_acknowledger_hash_[d > 0 ? 1 : 0]);
}

void
Scheme_engraver::derived_mark () const
{
  // Every SCM member must be marked here, since the collector does not find values inside the C++
  // object by itself; one left out could be freed while in use. A new member needs its own line.
  for (SCM m : precomputable_methods_)
    scm_gc_mark (m);
  scm_gc_mark (initialize_function_);
  scm_gc_mark (finalize_function_);
  scm_gc_mark (per_instance_listeners_);
  scm_gc_mark (listener_targets_);
  scm_gc_mark (interface_acknowledger_hash_[0]);
  scm_gc_mark (interface_acknowledger_hash_[1]);
  scm_gc_mark (origin_);
}

void
Scheme_engraver::subscribe (Context *c, bool add)
{
  // Adding and removing take the same walk, so a listener is removed with the very target pair it
  // was added with. Building fresh pairs here would break that identity.
  SCM t = listener_targets_;
  for (SCM s = per_instance_listeners_; scm_is_pair (s) && scm_is_pair (t);
       s = SCM_CDR (s), t = SCM_CDR (t))
    {
      Listener const l (scheme_listener_callback (), SCM_CAR (t));
      if (add)
        c->events_below ()->add_listener (l, SCM_CAAR (s));
      else
        c->events_below ()->remove_listener (l, SCM_CAAR (s));
    }
}
