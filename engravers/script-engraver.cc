/*
 * Turns the articulation events of a step into Script items and relates these to the notes around
 * them. listen_articulation queues the events, process_music makes one item for each and styles it
 * from scriptDefinitions, and the acknowledgers then give the items parents and objects to keep
 * clear of. They all work on scripts_, whose tuples pair an event with its item; the acknowledgers
 * use the item unchecked, so process_music must have run for the queued events first. The queue is
 * emptied when the step ends.
 */
#include "script-engraver.hh"

#include "context.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "music.hh"
#include "side-position-interface.hh"
#include "stream-event.hh"
#include "warn.hh"

#include <vector>

void
make_script_from_event (Grob *p, Context *c, SCM art_type, std::size_t index)
{
  // An association list: the key is an articulation type, the rest of the entry a list of pairs of
  // property and value.
  SCM const defs = get_property (c, "scriptDefinitions");
  // Symbols and immediate values can be compared by identity, which is cheaper. Other types, such
  // as strings, need assoc, which compares contents.
  SCM const entry = scm_is_symbol (art_type) || SCM_IMP (art_type)
                      ? scm_assq (art_type, defs)
                      : scm_assoc (art_type, defs);
  // An unknown type only warns: the item stays as it was made, without even the priority set
  // below.
  if (!scm_is_pair (entry))
    {
      warning (_ ("do not know how to interpret articulation:"));
      warning (_ (" scheme encoding: ") + vo_scm_write_string (art_type));
      return;
    }

  SCM const type_key = vo_symbol2scm ("backend-type?");
  SCM const priority_sym = vo_symbol2scm ("script-priority");
  bool priority_set = false;
  for (SCM s = SCM_CDR (entry); scm_is_pair (s); s = SCM_CDR (s))
    {
      SCM const setting = SCM_CAR (s);
      if (!scm_is_pair (setting))
        continue;
      SCM const sym = SCM_CAR (setting);
      SCM val = SCM_CDR (setting);
      if (!scm_is_symbol (sym))
        continue;
      // A setting counts only if its symbol has a type predicate registered as a backend property;
      // others are skipped silently.
      SCM const pred = scm_object_property (sym, type_key);
      if (!vo_is_procedure (pred))
        continue;
      if (scm_is_eq (sym, priority_sym))
        {
          // The index keeps articulations of equal priority in the order they were queued: with a
          // defined priority of 100, the item at index 2 gets 102. A value that is not a number is
          // passed on unchanged.
          val = scm_is_number (val) ? scm_sum (val, scm_from_size_t (index))
                                    : val;
          priority_set = true;
        }
      // A present value that satisfies the property's predicate wins over the definition. The
      // definition fills in only where that test fails, or where its own value is the empty list,
      // which is stored in any case.
      SCM const present = p->internal_get_property_data (sym);
      if (scm_is_null (val)
          || scm_is_false (call_user_procedure_1 (p, pred, present)))
        p->internal_set_property (sym, val);
    }
  // Without a priority in the definition the index itself serves: 0 for the first articulation, 1
  // for the second.
  if (!priority_set)
    set_property (p, "script-priority", scm_from_size_t (index));
}

// Makes the articulation signs of a voice's notes.
class Script_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Script_engraver);

public:
  void listen_articulation (Stream_event *ev);
  void process_music ();
  void acknowledge_rhythmic_head (Grob_info info);
  void acknowledge_stem (Grob_info info);
  void acknowledge_stem_tremolo (Grob_info info);
  void acknowledge_tie (Grob_info info);
  void acknowledge_end_tie (Grob_info info);
  void acknowledge_inline_accidental (Grob_info info);
  void acknowledge_note_column (Grob_info info);
  // Duplicates are therefore looked for within one step only.
  void stop_translation_timestep () { scripts_.clear (); }

private:
  void support_all (Grob *g);

  struct Script_tuple
  {
    // Protected by the listener for the step.
    Stream_event *event;
    // Null from the time the event is queued until process_music makes the item.
    Grob *script = nullptr;
  };
  std::vector<Script_tuple> scripts_;
};

Script_engraver::Script_engraver (Context *c) : Engraver (c) {}

void
Script_engraver::boot ()
{
  VO_ADD_LISTENER (Script_engraver, articulation);
  VO_ADD_ACKNOWLEDGER (Script_engraver, rhythmic_head);
  VO_ADD_ACKNOWLEDGER (Script_engraver, stem);
  VO_ADD_ACKNOWLEDGER (Script_engraver, tie);
  VO_ADD_END_ACKNOWLEDGER (Script_engraver, tie);
  VO_ADD_ACKNOWLEDGER (Script_engraver, note_column);
  VO_ADD_ACKNOWLEDGER (Script_engraver, stem_tremolo);
  VO_ADD_ACKNOWLEDGER (Script_engraver, inline_accidental);
}

void
Script_engraver::listen_articulation (Stream_event *ev)
{
  SCM const type = get_property (ev, "articulation-type");
  // An articulation type is taken once per step; the first event wins and later equal ones are
  // dropped without a warning.
  for (Script_tuple const &t : scripts_)
    if (scm_is_true (scm_equal_p (type, get_property (t.event,
                                                      "articulation-type"))))
      return;
  scripts_.push_back ({ev});
}

void
Script_engraver::process_music ()
{
  for (std::size_t i = 0; i < scripts_.size (); i++)
    {
      Stream_event *ev = scripts_[i].event;
      Grob *p = make_item ("Script", ev->self_cell ());
      make_script_from_event (p, context (),
                              get_property (ev, "articulation-type"), i);
      scripts_[i].script = p;
      SCM const d = get_property (ev, "direction");
      // Only -1 and 1 are passed on. Zero, or a value that is no such integer, leaves the
      // direction to the item's other settings.
      if (scm_is_exact_integer (d) && scm_is_signed_integer (d, -1, 1)
          && scm_to_int (d))
        set_property (p, "direction", d);
    }
}

// Registers an object as support of every script of the step, whatever the script's axis.
void
Script_engraver::support_all (Grob *g)
{
  for (Script_tuple const &t : scripts_)
    Side_position_interface::add_support (t.script, g);
}

void
Script_engraver::acknowledge_stem (Grob_info info)
{
  for (Script_tuple const &t : scripts_)
    {
      // A script whose side is defined relative to the stem, by -1 or 1, must be able to find that
      // stem, so it is recorded as the source of the direction.
      SCM const r = get_property (t.script, "side-relative-direction");
      if (scm_is_exact_integer (r) && scm_is_signed_integer (r, -1, 1)
          && scm_to_int (r))
        set_object (t.script, "direction-source", info.grob ()->self_cell ());
      Side_position_interface::add_support (t.script, info.grob ());
    }
}

void
Script_engraver::acknowledge_stem_tremolo (Grob_info info)
{
  support_all (info.grob ());
}

void
Script_engraver::acknowledge_tie (Grob_info info)
{
  support_all (info.grob ());
}

void
Script_engraver::acknowledge_end_tie (Grob_info info)
{
  support_all (info.grob ());
}

void
Script_engraver::acknowledge_inline_accidental (Grob_info info)
{
  support_all (info.grob ());
}

void
Script_engraver::acknowledge_rhythmic_head (Grob_info info)
{
  // Heads that no event caused are ignored.
  if (!info.event_cause ())
    return;
  for (Script_tuple const &t : scripts_)
    {
      // A script beside the notes takes its vertical reference from a head. The first head to
      // arrive becomes the parent; later ones only add support.
      if (Side_position_interface::get_axis (t.script) == X
          && !t.script->get_parent (Y))
        t.script->set_parent (info.grob (), Y);
      Side_position_interface::add_support (t.script, info.grob ());
    }
}

void
Script_engraver::acknowledge_note_column (Grob_info info)
{
  // The counterpart for scripts above or below: they take their horizontal reference from the note
  // column, unless they already have a parent in X.
  for (Script_tuple const &t : scripts_)
    if (!t.script->get_parent (X)
        && Side_position_interface::get_axis (t.script) == Y)
      t.script->set_parent (info.grob (), X);
}

VO_ADD_TRANSLATOR (Script_engraver,
                   /* create */ "Script ",
                   /* doc */ "Handle note scripted articulations.",
                   /* read */ "scriptDefinitions ",
                   /* write */ "");
