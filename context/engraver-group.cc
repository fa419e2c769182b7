/*
 * Carries announced grobs to the engravers that want to hear of them, and applies Override and
 * Revert events to the grob definitions of a context. An announcement is queued in its own group
 * and then in the groups above it. do_announces empties these queues, children first, alternating
 * the PROCESS_ACKNOWLEDGED step with acknowledge_grobs until nothing new is announced or the
 * shared round count is over. acknowledge_grobs finds the acknowledgers through a table keyed by
 * grob name, one table for each announcement direction, whose entries are built on first use by
 * Engraver_dispatch_list::create.
 */
#include "engraver-group.hh"

#include "context.hh"
#include "dispatcher.hh"
#include "global-context.hh"
#include "grob-properties.hh"
#include "grob.hh"
#include "music.hh"
#include "international.hh"
#include "listener.hh"
#include "scheme-engraver.hh"
#include "scm-hash.hh"
#include "stream-event.hh"
#include "vora-guile-macros.hh"
#include "warn.hh"

// Stands first in the lists that override and revert hand to the global context, followed by the
// context, the grob name and the token.
extern SCM vo_context_matched_pop_property_proc;

// Entries follow the order of the translators, then that of the interfaces. With translators (A B)
// and interfaces (x y), where A hears both and B hears y, the list is A for x, A for y, B for y,
// so A is called twice for one grob.
SCM
Engraver_dispatch_list::create (SCM translators, SCM interfaces, Direction d)
{
  Engraver_dispatch_list list;
  for (SCM s = translators; scm_is_pair (s); s = SCM_CDR (s))
    {
      // The list may hold translators that are no engravers; they have no acknowledgers to offer.
      Engraver *e = unsmob<Engraver> (SCM_CAR (s));
      if (!e)
        continue;
      vo_for_each (interfaces, [&] (SCM iface) {
        SCM const ack = e->get_acknowledger (iface, d);
        if (!SCM_UNBNDP (ack))
          list.dispatch_.push_back (Acknowledger_instance{
            ack, SCM_CAR (s), e, direct_acknowledger (ack, e)});
      });
    }
  // The empty list differs from #f, so the caller can store it as a finished answer: this name has
  // no acknowledgers here.
  if (list.dispatch_.empty ())
    return SCM_EOL;
  return list.smobbed_copy ();
}

// Calls the entries in order, by the cheapest route open to each: the native function, then the
// wrapper, then a plain Scheme procedure.
void
Engraver_dispatch_list::apply (Grob_info info) const
{
  Translator *origin = info.origin_translator ();
  SCM const grob = info.grob ()->self_cell ();
  // Scheme code gets #f as the source when the grob has no origin translator.
  SCM const source = origin ? origin->self_cell () : SCM_BOOL_F;
  // What the wrapper would pass: the origin as an engraver.
  Engraver *const engraver = origin ? origin->as_engraver () : nullptr;
  for (Acknowledger_instance const &m : dispatch_)
    {
      // An engraver is not told of the grobs it announced itself.
      if (origin && scm_is_eq (m.instance_, origin->self_cell ()))
        continue;
      // The native route needs an engraver as origin, because it passes a Grob_info built from
      // one; without it the call goes through the method object.
      if (m.acknowledge_ && engraver)
        m.acknowledge_ (m.target_, Grob_info (engraver, info.grob ()));
      else if (Callback2_wrapper *w = unsmob<Callback2_wrapper> (m.method_))
        w->call (m.instance_, grob, source);
      else
        {
          // A grob from no music: the engraver's own place.
          Input const *at = info.grob ()->origin ();
          Origin_diagnostics const where (
            at ? at : scheme_engraver_origin (m.instance_));
          call_user_procedure (&where, m.method_,
                               scm_list_3 (m.instance_, grob, source));
        }
    }
}

// make_smob allocates and so may start a collection; a slot not yet filled then still holds the
// empty list from the base class.
Engraver_group::Engraver_group ()
{
  for (SCM &table : acknowledge_hash_table_drul_)
    table = Scheme_hash_table::make_smob ();
}

// Keeps alive both tables and whatever the queue refers to, since announce_infos_ holds plain
// pointers that the collector cannot follow by itself.
void
Engraver_group::derived_mark () const
{
  scm_gc_mark (acknowledge_hash_table_drul_[0]);
  scm_gc_mark (acknowledge_hash_table_drul_[1]);
  // An announcement outlives its engraver when a context ends (the end
  // of a staff symbol at finalize) until the rounds above take it.
  for (Announce_grob_info const &a : announce_infos_)
    {
      if (Translator *t = a.info_.origin_translator ())
        scm_gc_mark (t->self_cell ());
      if (Grob *g = a.info_.grob ())
        scm_gc_mark (g->self_cell ());
    }
}

void
Engraver_group::connect_to_context (Context *c)
{
  Translator_group::connect_to_context (c);
  c->event_source ()->add_listener (
    method_listener<Engraver_group, &Engraver_group::override> (this),
    vo_symbol2scm ("Override"));
  c->event_source ()->add_listener (
    method_listener<Engraver_group, &Engraver_group::revert> (this),
    vo_symbol2scm ("Revert"));
}

// The listeners are removed before the base class is called, while context_ can still be used.
// They are built afresh here, so object, method and event class must match those in
// connect_to_context.
void
Engraver_group::disconnect_from_context ()
{
  if (context_)
    {
      context_->event_source ()->remove_listener (
        method_listener<Engraver_group, &Engraver_group::override> (this),
        vo_symbol2scm ("Override"));
      context_->event_source ()->remove_listener (
        method_listener<Engraver_group, &Engraver_group::revert> (this),
        vo_symbol2scm ("Revert"));
    }
  Translator_group::disconnect_from_context ();
}

// A reroute replaces the parent for the first step up only; from there the climb follows the
// ordinary parents. If three nested contexts all have engraver groups, a grob announced in the
// innermost is queued three times, once in each group.
void
Engraver_group::announce_grob (Grob_info info, Direction d, Context *reroute)
{
  announce_infos_.push_back (Announce_grob_info{info, d});
  Context *next = reroute ? reroute
                  : context_ ? context_->get_parent_context ()
                             : nullptr;
  if (!next)
    return;
  // The climb ends at the first context whose implementation is no Engraver_group.
  if (Engraver_group *g = unsmob<Engraver_group> (next->implementation ()))
    g->announce_grob (info, d, nullptr);
}

void
Engraver_group::acknowledge_grobs ()
{
  if (announce_infos_.empty ())
    return;
  SCM const name_sym = vo_symbol2scm ("name");
  SCM const meta_sym = vo_symbol2scm ("meta");
  SCM const interfaces_sym = vo_symbol2scm ("interfaces");
  size_t j = 0;
  // An acknowledger may make grobs, which lengthens this queue during the loop. The size is
  // therefore read again at each turn, and the newcomers are taken in the same pass while the
  // budget lasts.
  for (; j < announce_infos_.size () && long (j) < pass_budget_; j++)
    {
      // Copied, because a push_back during the calls below may move the queue's storage.
      Announce_grob_info const info = announce_infos_[j];
      SCM const meta = info.info_.grob ()->internal_get_property (meta_sym);
      SCM const name = robust_assq_ref (name_sym, meta, SCM_UNDEFINED);
      // A grob without a name in its meta data is passed over, but still counts as taken.
      if (SCM_UNBNDP (name))
        continue;
      Scheme_hash_table *table = Scheme_hash_table::unsmob (
        acknowledge_hash_table_drul_[info.start_end_ > 0 ? 1 : 0]);
      SCM acklist = SCM_BOOL_F;
      if (!table->try_retrieve (name, &acklist))
        table->set (name, SCM_BOOL_F);
      if (scm_is_false (acklist))
        {
          // Interfaces are read from the first grob of a name only; later ones of that name and
          // direction reuse the stored list.
          acklist = Engraver_dispatch_list::create (
            get_simple_trans_list (),
            robust_assq_ref (interfaces_sym, meta, SCM_EOL), info.start_end_);
          table->set (name, acklist);
        }
      if (Engraver_dispatch_list *dl = unsmob<Engraver_dispatch_list> (acklist))
        dl->apply (info.info_);
    }
  // With 5 announcements and a budget of 3, j stops at 3, and do_announces passes 3 taken out of 5
  // to end_pass.
  pass_taken_ = long (j);
}

// Looks at this queue first, then down through the child groups; once one is found pending, the
// remaining children are not searched.
bool
Engraver_group::pending_grobs () const
{
  if (!announce_infos_.empty ())
    return true;
  bool pending = false;
  for_each_child_group<Engraver_group> (context_, [&] (Engraver_group *g) {
    pending = pending || g->pending_grobs ();
  });
  return pending;
}

// One count serves the whole tree below this group, so nested groups draw on the same limit.
void
Engraver_group::do_announces ()
{
  Announce_rounds count;
  do_announces (count);
}

void
Engraver_group::do_announces (Announce_rounds &count)
{
  // Held until the end of the method, so that the group is not collected while its engravers run.
  SCM const self = self_cell ();
  do
    {
      // Children go first: what their engravers announce climbs into this queue before the passes
      // below begin.
      for_each_child_group<Engraver_group> (
        context_, [&] (Engraver_group *g) { g->do_announces (count); });
      for (;;)
        {
          // Past the limit the queue is dropped, which also makes the outer loop end.
          if (count.over ())
            {
              announce_infos_.clear ();
              break;
            }
          // Runs before the test for an empty queue, so grobs made in this step are acknowledged
          // in the same round. With one grob queued and no others made, the step runs twice:
          // before the acknowledgement and after it.
          precomputed_translator_foreach (PROCESS_ACKNOWLEDGED);
          if (announce_infos_.empty ())
            break;
          // The budget may come out as zero; the pass then takes nothing and the queue is still
          // cleared below.
          pass_budget_ = count.start_pass ();
          pass_taken_ = 0;
          if (pass_budget_ > 0)
            acknowledge_grobs ();
          pass_budget_ = Announce_rounds::max_announcements_;
          // Must come before the clearing, since it reads the queue's size and its first grob.
          count.end_pass (pass_taken_, announce_infos_.size (),
                          "grobs still announced after the acknowledgement"
                          " rounds of a time step; dropped",
                          announce_infos_.empty ()
                            ? nullptr
                            : announce_infos_.front ().info_.grob (),
                          context_);
          announce_infos_.clear ();
        }
    }
  while (!count.over () && pending_grobs ());
  scm_remember_upto_here_1 (self);
}

// A lasting override is pushed. One marked once is made temporary, and its token is left with the
// global context for the finalization.
void
Engraver_group::override (SCM sev)
{
  Stream_event *ev = unsmob<Stream_event> (sev);
  SCM const sym = ev ? get_property (ev, "symbol") : SCM_EOL;
  // A missing event has given the empty list as symbol, so this test covers it too.
  if (!scm_is_symbol (sym) || !context_)
    {
      programming_error ("Override event without a grob name; ignored");
      return;
    }
  Grob_property_info gpi (context_, sym);
  SCM const path = get_property (ev, "property-path");
  SCM const value = get_property (ev, "value");
  if (scm_is_eq (get_property (ev, "once"), SCM_BOOL_T))
    {
      SCM const token = gpi.temporary_override (path, value, ev);
      // Without a pair as token there is nothing to take back, and no finalization is added.
      if (scm_is_pair (token))
        if (Global_context *g = ::find_global_context (context_))
          g->add_finalization (scm_list_4 (vo_context_matched_pop_property_proc,
                                           context_->self_cell (), sym, token));
    }
  else
    gpi.push (path, value, ev);
}

// The counterpart of override: a lasting revert pops the path, one marked once goes through a
// token in the same way.
void
Engraver_group::revert (SCM sev)
{
  Stream_event *ev = unsmob<Stream_event> (sev);
  SCM const sym = ev ? get_property (ev, "symbol") : SCM_EOL;
  if (!scm_is_symbol (sym) || !context_)
    {
      programming_error ("Revert event without a grob name; ignored");
      return;
    }
  Grob_property_info gpi (context_, sym);
  SCM const path = get_property (ev, "property-path");
  if (scm_is_eq (get_property (ev, "once"), SCM_BOOL_T))
    {
      SCM const token = gpi.temporary_revert (path);
      if (scm_is_pair (token))
        if (Global_context *g = ::find_global_context (context_))
          g->add_finalization (scm_list_4 (vo_context_matched_pop_property_proc,
                                           context_->self_cell (), sym, token));
    }
  else
    gpi.pop (path);
}
