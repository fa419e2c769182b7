/*
 * Gathers the musical items with a side position and the accidental placements of a step and, when
 * there are at least two objects, puts those that belong beside the notes into one ScriptRow. The
 * acknowledgers share the list scripts_, process_acknowledged makes the row, and
 * stop_translation_timestep fills it and resets the state.
 */
#include "engraver.hh"
#include "item.hh"
#include "rhythmic-head.hh"
#include "script-column.hh"
#include "side-position-interface.hh"

#include <vector>

// Orders the objects placed beside the notes of one step, with the
// step's accidental placements.
class Script_row_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Script_row_engraver);

public:
  void acknowledge_side_position (Grob_info info);
  void acknowledge_accidental_placement (Grob_info info);
  void process_acknowledged ();
  void stop_translation_timestep ();

private:
  Grob *row_ = nullptr;
  std::vector<Grob *> scripts_;
};

Script_row_engraver::Script_row_engraver (Context *c) : Engraver (c) {}

void
Script_row_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Script_row_engraver, accidental_placement);
  VO_ADD_ACKNOWLEDGER (Script_row_engraver, side_position);
}

void
Script_row_engraver::acknowledge_side_position (Grob_info info)
{
  Grob *g = info.grob ();
  // Keeps items that belong to musical columns; spanners and non-musical items are left out.
  if (dynamic_cast<Item *> (g) && !Item::is_non_musical (g))
    scripts_.push_back (g);
}

void
Script_row_engraver::acknowledge_accidental_placement (Grob_info info)
{
  // Placements enter the list without the tests applied to side-positioned objects.
  scripts_.push_back (info.grob ());
}

void
Script_row_engraver::process_acknowledged ()
{
  // The row is made at most once per step, however often this runs.
  if (!row_ && scripts_.size () > 1)
    row_ = make_item ("ScriptRow", SCM_EOL);
}

void
Script_row_engraver::stop_translation_timestep ()
{
  // An accidental placement belongs in the row by its interface alone, so its axis is not asked
  // for. Other objects must be placed along X; those along Y are skipped.
  if (row_)
    for (Grob *g : scripts_)
      if (has_named_interface (g, "accidental-placement-interface")
          || Side_position_interface::get_axis (g) == X)
        Script_column::add_side_positioned (row_, g);
  row_ = nullptr;
  scripts_.clear ();
}

VO_ADD_TRANSLATOR (Script_row_engraver,
                   /* create */ "ScriptRow ",
                   /* doc */ "Determine order in horizontal side position"
                   " elements.",
                   /* read */ "",
                   /* write */ "");
