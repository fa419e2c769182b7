/*
 * Gives translators their common base: they reach properties, time and group through their
 * context, and connecting subscribes their listeners to its events. Helpers turn C++ names into
 * the dashed symbols used in Scheme and build the description for the registry. Two tables, filled
 * at start-up, lead from a method's Scheme wrapper to a native function that can be called
 * directly.
 */
#include "translator.hh"

#include "engraver.hh"

#include "context.hh"
#include "dispatcher.hh"
#include "global-context.hh"
#include "listener.hh"
#include "permanent-table.hh"
#include "scm-hash.hh"
#include "stream-event.hh"
#include "translator-group.hh"
#include "warn.hh"

#include <string>

char const *const Translator::type_p_name_ = "vo:translator?";

Translator::Translator (Context *c) : context_ (c) { smobify_self (); }

SCM
Translator::mark_smob () const
{
  derived_mark ();
  // Scheme can keep a translator past its tree.
  if (context_)
    scm_gc_mark (context_->self_cell ());
  return SCM_EOL;
}

int
Translator::print_smob (SCM port, scm_print_state *) const
{
  scm_puts ("#<Translator ", port);
  scm_puts (class_name (), port);
  scm_puts (" >", port);
  return 1;
}

Output_def *
Translator::get_output_def () const
{
  return context_->get_output_def ();
}

Moment
Translator::now_mom () const
{
  return context_->now_mom ();
}

// Null while the context has no group. That is so in the constructor of a translator made by
// create_child_translator, which sets the implementation only after the whole list is built.
Translator_group *
Translator::get_group () const
{
  return unsmob<Translator_group> (context_->implementation ());
}

// The group holds the event until it is disconnected. Without a group the call does nothing.
void
Translator::protect_event (SCM ev)
{
  if (Translator_group *g = get_group ())
    g->protect_event (ev);
}

SCM
Translator::internal_get_property (SCM sym) const
{
  return context_->internal_get_property (sym);
}

Global_context *
Translator::find_global_context () const
{
  return ::find_global_context (context_);
}

// The search starts at the translator's own context, so one that lives in the score context finds
// it at once. The result is null after the error, and callers have to expect that.
Context *
Translator::find_score_context () const
{
  for (Context *c = context_; c; c = c->get_parent_context ())
    if (c->is_alias (vo_symbol2scm ("Score")))
      return c;
  programming_error ("no score context");
  return nullptr;
}

void
Translator::connect_to_context (Context *c)
{
  // Each entry is (event class . method). disconnect_from_context builds its listeners anew from
  // the same entries, so the listener list must not change between the two calls.
  for (SCM s = get_listener_list (); scm_is_pair (s); s = SCM_CDR (s))
    c->events_below ()->add_listener (Listener (SCM_CDAR (s), self_cell ()),
                                      SCM_CAAR (s));
}

void
Translator::disconnect_from_context (Context *c)
{
  for (SCM s = get_listener_list (); scm_is_pair (s); s = SCM_CDR (s))
    c->events_below ()->remove_listener (Listener (SCM_CDAR (s), self_cell ()),
                                         SCM_CAAR (s));
}

namespace
{
std::string
dashed (char const *name)
{
  std::string s (name);
  for (char &ch : s)
    if (ch == '_')
      ch = '-';
  return s;
}
} // namespace

SCM
Translator::event_class_symbol (char const *name)
{
  // For example, key_change becomes the symbol key-change-event.
  return scm_from_utf8_symbol ((dashed (name) + "-event").c_str ());
}

SCM
Translator::static_translator_description (char const *grobs,
                                           char const *desc, SCM listeners,
                                           char const *read,
                                           char const *written)
{
  SCM accepted = SCM_EOL;
  // Only the event classes are kept, not the methods, and they come out in reverse order.
  for (SCM s = listeners; scm_is_pair (s); s = SCM_CDR (s))
    accepted = scm_cons (SCM_CAAR (s), accepted);
  SCM d = SCM_EOL;
  d = scm_acons (vo_symbol2scm ("grobs-created"), parse_symbol_list (grobs), d);
  d = scm_acons (vo_symbol2scm ("description"), scm_from_utf8_string (desc), d);
  d = scm_acons (vo_symbol2scm ("events-accepted"), accepted, d);
  d = scm_acons (vo_symbol2scm ("properties-read"), parse_symbol_list (read), d);
  d = scm_acons (vo_symbol2scm ("properties-written"),
                 parse_symbol_list (written), d);
  return d;
}

void
add_acknowledger (SCM method, char const *name, SCM &table)
{
  // An unbound table means that nothing was added yet. It is passed by reference, so the table
  // made here stays with the caller.
  if (SCM_UNBNDP (table))
    table = Scheme_hash_table::make_smob ();
  Scheme_hash_table::unsmob (table)->set (
    scm_from_utf8_symbol ((dashed (name) + "-interface").c_str ()), method);
}

SCM
generic_get_acknowledger (SCM iface, SCM table)
{
  if (SCM_UNBNDP (table))
    return SCM_UNDEFINED;
  SCM value;
  if (Scheme_hash_table::unsmob (table)->try_retrieve (iface, &value))
    return value;
  return SCM_UNDEFINED;
}

Moment
get_event_length (Stream_event *ev)
{
  // An event without a length counts as zero long.
  if (Moment const *m = unsmob<Moment> (get_property (ev, "length")))
    return *m;
  return Moment ();
}

Moment
get_event_length (Stream_event *ev, Moment now)
{
  Moment len = get_event_length (ev);
  // In grace time the length moves to the grace part: 1/4 becomes a main part of 0 and a grace
  // part of 1/4. A grace part that the length already had is overwritten.
  if (now.grace_part_.sign ())
    {
      len.grace_part_ = len.main_part_;
      len.main_part_ = Rational (0);
    }
  return len;
}

namespace
{
template <class F>
struct Direct_entry
{
  F fn;
  Translator_test test;
};

// Keyed by permanent wrappers, filled at start-up.
template <class F>
Permanent_table<Direct_entry<F>> &
direct_table ()
{
  static Permanent_table<Direct_entry<F>> table;
  return table;
}

template <class F>
F
find_direct (SCM wrapper, Translator *t)
{
  Direct_entry<F> const *e = direct_table<F> ().find (wrapper);
  // The function expects a translator of a certain class, so it is given out only if the
  // translator passes the test stored with it. Otherwise the result is null, and the caller has to
  // go through the wrapper.
  return e && t && e->test (t) ? e->fn : nullptr;
}
} // namespace

// Has to run before the bindings of a group are computed, as direct_step is asked only then and a
// null answer is stored with them.
void
note_direct_step (SCM wrapper, Direct_step fn, Translator_test test)
{
  direct_table<Direct_step> ().insert (wrapper, {fn, test});
}

Direct_step
direct_step (SCM wrapper, Translator *t)
{
  return find_direct<Direct_step> (wrapper, t);
}

void
note_direct_acknowledger (SCM wrapper, Direct_acknowledger fn,
                          Translator_test test)
{
  // The tables are separate for each function type, so a step and an acknowledger cannot be
  // mistaken for each other.
  direct_table<Direct_acknowledger> ().insert (wrapper, {fn, test});
}

Direct_acknowledger
direct_acknowledger (SCM wrapper, Translator *t)
{
  return find_direct<Direct_acknowledger> (wrapper, t);
}
