/*
 * Gathers the musical items with a side position during a step and, when there are at least two,
 * puts those placed along the Y axis into one ScriptColumn. The acknowledger fills scripts_,
 * process_acknowledged decides whether a column is needed, and stop_translation_timestep fills it
 * and resets both for the next step.
 */
#include "engraver.hh"
#include "item.hh"
#include "script-column.hh"
#include "side-position-interface.hh"

#include <vector>

// Stacks the objects placed above or below the notes of one step.
class Script_column_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Script_column_engraver);

public:
  void acknowledge_side_position (Grob_info info);
  void process_acknowledged ();
  void stop_translation_timestep ();

private:
  Grob *column_ = nullptr;
  std::vector<Grob *> scripts_;
};

Script_column_engraver::Script_column_engraver (Context *c) : Engraver (c) {}

void
Script_column_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Script_column_engraver, side_position);
}

void
Script_column_engraver::acknowledge_side_position (Grob_info info)
{
  Grob *g = info.grob ();
  // Spanners fail the cast and non-musical items the second test; neither is collected.
  if (dynamic_cast<Item *> (g) && !Item::is_non_musical (g))
    scripts_.push_back (g);
}

void
Script_column_engraver::process_acknowledged ()
{
  // A lone object has nothing to be stacked against. The axis plays no part in this count.
  if (!column_ && scripts_.size () > 1)
    column_ = make_item ("ScriptColumn", SCM_EOL);
}

void
Script_column_engraver::stop_translation_timestep ()
{
  // The axis is read only here, when the step's list is complete; objects placed along X are
  // passed over.
  if (column_)
    for (Grob *g : scripts_)
      if (Side_position_interface::get_axis (g) == Y)
        Script_column::add_side_positioned (column_, g);
  column_ = nullptr;
  scripts_.clear ();
}

VO_ADD_TRANSLATOR (Script_column_engraver,
                   /* create */ "ScriptColumn ",
                   /* doc */ "Find potentially colliding scripts and put them"
                   " into a @code{ScriptColumn} object; that will fix the"
                   " collisions.",
                   /* read */ "",
                   /* write */ "");
