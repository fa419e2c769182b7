/*
 * Collects the note events of a step and makes a NoteHead for each in process_music, then refines
 * it from the drum type's entry in drumStyleTable. An entry is a list of style, script and staff
 * position, and a named script becomes a Script item kept for the rest of the step. Stems and note
 * columns acknowledged after that are attached to these scripts, which are forgotten with the
 * events when the step ends.
 */
#include "context.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "script-engraver.hh"
#include "side-position-interface.hh"
#include "stream-event.hh"

#include <vector>

// Makes drum note heads: place, style and articulation come from the
// drum type's entry in drumStyleTable.
class Drum_notes_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Drum_notes_engraver);

public:
  void derived_mark () const override;
  void listen_note (Stream_event *ev) { events_.push_back (ev); }
  void process_music ();
  void acknowledge_stem (Grob_info info);
  void acknowledge_note_column (Grob_info info);
  void stop_translation_timestep ();

private:
  void warn_entry (Stream_event *ev, SCM type);

  // Held for the step only: the listener protects the events.
  std::vector<Stream_event *> events_;
  std::vector<Item *> scripts_;
  // The drum types whose entry was reported as invalid.
  std::vector<SCM> warned_;
};

Drum_notes_engraver::Drum_notes_engraver (Context *c) : Engraver (c) {}

void
Drum_notes_engraver::boot ()
{
  VO_ADD_LISTENER (Drum_notes_engraver, note);
  VO_ADD_ACKNOWLEDGER (Drum_notes_engraver, stem);
  VO_ADD_ACKNOWLEDGER (Drum_notes_engraver, note_column);
}

// The symbols in warned_ are compared by identity over many steps, so they are marked here to stay
// alive as long as the engraver refers to them.
void
Drum_notes_engraver::derived_mark () const
{
  for (SCM t : warned_)
    scm_gc_mark (t);
}

// Once per drum type and engraver.
void
Drum_notes_engraver::warn_entry (Stream_event *ev, SCM type)
{
  for (SCM t : warned_)
    if (scm_is_eq (t, type))
      return;
  // Only symbols are remembered, as the identity test above finds them again; an entry reached
  // through another kind of key is reported each time.
  if (scm_is_symbol (type))
    warned_.push_back (type);
  ev->warning (_f ("invalid drumStyleTable entry for `%s'",
                   print_scm_val (type).c_str ()));
}

void
Drum_notes_engraver::process_music ()
{
  if (events_.empty ())
    return;
  SCM const table = get_property (context (), "drumStyleTable");
  bool const is_table = scm_is_true (scm_hash_table_p (table));
  for (Stream_event *ev : events_)
    {
      // Made before the table is consulted, so a note still gets a plain head when there is no
      // table or no entry for its type.
      Item *const note = make_item ("NoteHead", ev->self_cell ());
      if (!is_table)
        continue;
      SCM const type = get_property (ev, "drum-type");
      // Looked up by identity, which suits symbol keys; a missing type yields the empty list and
      // is skipped without a warning.
      SCM const entry = scm_hashq_ref (table, type, SCM_EOL);
      if (!scm_is_pair (entry))
        continue;
      // The reads below need three elements. An improper list has length -1 and is refused here
      // too.
      if (scm_ilength (entry) < 3)
        {
          warn_entry (ev, type);
          continue;
        }
      SCM const style = scm_car (entry);
      SCM const script = scm_cadr (entry);
      SCM const pos = scm_caddr (entry);
      // Each element is applied only if it has the expected type, so (cross #f 3) sets the style
      // cross and staff position 3 and makes no script.
      if (scm_is_exact_integer (pos))
        set_property (note, "staff-position", pos);
      if (scm_is_symbol (style))
        set_property (note, "style", style);
      if (scm_is_string (script))
        {
          Item *const p = make_item ("Script", ev->self_cell ());
          make_script_from_event (p, context (), script, 0);
          p->set_parent (note, Y);
          Side_position_interface::add_support (p, note);
          scripts_.push_back (p);
        }
    }
}

void
Drum_notes_engraver::acknowledge_stem (Grob_info info)
{
  for (Item *script : scripts_)
    {
      SCM const d = get_property (script, "side-relative-direction");
      // A script with no side of its own, or a centred one, takes no direction from the stem, but
      // the stem is still added to its support.
      if (is_scm<Direction> (d) && from_scm<Direction> (d) != CENTER)
        set_object (script, "direction-source", info.grob ()->self_cell ());
      Side_position_interface::add_support (script, info.grob ());
    }
}

void
Drum_notes_engraver::acknowledge_note_column (Grob_info info)
{
  for (Item *script : scripts_)
    {
      // Only a script placed above or below the note is aligned on the column, and the first
      // column acknowledged keeps it. A script that sits beside the note gets no horizontal parent
      // here.
      if (!script->get_parent (X)
          && Side_position_interface::get_axis (script) == Y)
        script->set_parent (info.grob (), X);
      Side_position_interface::add_support (script, info.grob ());
    }
}

void
Drum_notes_engraver::stop_translation_timestep ()
{
  events_.clear ();
  scripts_.clear ();
}

VO_ADD_TRANSLATOR (Drum_notes_engraver,
                   /* create */ "NoteHead Script ",
                   /* doc */ "Generate drum note heads.",
                   /* read */ "drumStyleTable ",
                   /* write */ "");
