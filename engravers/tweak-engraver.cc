#include "engraver.hh"
#include "grob-properties.hh"
#include "international.hh"
#include "nested-property.hh"
#include "stream-event.hh"
#include "translator-group.hh"
#include "context.hh"

namespace
{
// Warns about KEY at EV once, however many grobs and engravers meet it.
void
warn_bad_key (Stream_event *ev, SCM key)
{
  SCM const mark = vo_symbol2scm ("tweak-keys-warned");
  SCM const cell = ev->self_cell ();
  SCM const warned = scm_object_property (cell, mark);
  if (scm_is_true (scm_memq (key, scm_is_pair (warned) ? warned : SCM_EOL)))
    return;
  scm_set_object_property_x (
    cell, mark, scm_cons (key, scm_is_pair (warned) ? warned : SCM_EOL));
  ev->warning (_f ("ignoring tweak with key `%s'",
                   print_scm_val (key).c_str ()));
}

// Sets KEY to VALUE on G; a value that an override would refuse is
// refused with the same warning, said at the tweak's event EV.
void
set_checked (Grob *g, SCM key, SCM value, Stream_event *ev)
{
  if (typecheck_grob (key, value, ev))
    g->internal_set_property (key, value);
}

// Sets PATH, a list of symbols, to VALUE on G: one symbol names the
// property itself.
void
set_path (Grob *g, SCM path, SCM value, Stream_event *ev)
{
  if (scm_is_null (scm_cdr (path)))
    set_checked (g, scm_car (path), value, ev);
  else
    set_nested_property (g, path, value);
}
} // namespace

// Applies the tweaks of an event to the grobs it causes.
class Tweak_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Tweak_engraver);

public:
  void acknowledge_grob (Grob_info info) override;
};

Tweak_engraver::Tweak_engraver (Context *c) : Engraver (c) {}

void
Tweak_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Tweak_engraver, grob);
}

namespace
{
// Whether context C runs a tweak engraver of its own.
bool
has_tweak_engraver (Context *c)
{
  Translator_group *group = unsmob<Translator_group> (c->implementation ());
  return group && group->runs_translator (&is_translator_of<Tweak_engraver>);
}
} // namespace

void
Tweak_engraver::acknowledge_grob (Grob_info info)
{
  // A grob is announced to the tweak engravers of every context above
  // the one that made it: the nearest one applies the tweaks, once.  The
  // others learn that first, without reading the grob.
  for (Context *c = info.context (); c && c != context ();
       c = c->get_parent_context ())
    if (has_tweak_engraver (c))
      return;
  // The cause is read once: an event, or a grob whose chain ends in the
  // event that the tweaks come from.
  SCM const cause = get_property (info.grob (), "cause");
  Stream_event *const direct = unsmob<Stream_event> (cause);
  Stream_event *source = direct;
  if (!source)
    if (Grob *const by = unsmob<Grob> (cause))
      source = by->ultimate_event_cause ();
  if (!source)
    return;
  // Most events have no tweaks: that is known before the walk below.
  SCM const tweaks = get_property (source, "tweaks");
  if (scm_is_null (tweaks))
    return;
  Grob *const g = info.grob ();
  SCM name = SCM_UNDEFINED;
  vo_for_each (tweaks, [&] (SCM entry) {
    if (!scm_is_pair (entry))
      return;
    SCM const key = scm_car (entry);
    SCM const value = scm_cdr (entry);
    if (scm_is_symbol (key))
      {
        if (direct)
          set_checked (g, key, value, source);
      }
    else if (!scm_is_pair (key))
      warn_bad_key (source, key);
    else if (scm_is_symbol (scm_car (key)))
      {
        SCM const rest = scm_cdr (key);
        if (!scm_is_symbol (rest) && !is_symbol_path (rest))
          {
            warn_bad_key (source, key);
            return;
          }
        if (SCM_UNBNDP (name))
          name = scm_from_utf8_symbol (g->name ().c_str ());
        if (!scm_is_eq (scm_car (key), name))
          return;
        if (scm_is_symbol (rest))
          set_checked (g, rest, value, source);
        else
          set_path (g, rest, value, source);
      }
    else
      {
        SCM const path = scm_cdr (key);
        if (!is_symbol_path (path))
          warn_bad_key (source, key);
        else if (direct)
          set_path (g, path, value, source);
      }
  });
}

VO_ADD_TRANSLATOR (Tweak_engraver,
                   /* create */ "",
                   /* desc */ "Read the @code{tweaks} property from the"
                              " originating event, and set properties.",
                   /* read */ "",
                   /* write */ "");
