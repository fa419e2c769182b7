/*
 * Collects the heads that carry a "dot" object into one DotColumn, made at the first such head of
 * a step and let go when the step ends, so that the next step starts its own.
 */
#include "dot-column.hh"
#include "engraver.hh"
#include "item.hh"

// Gathers the dotted heads of one time step.
class Dot_column_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Dot_column_engraver);

public:
  void acknowledge_rhythmic_head (Grob_info info);
  void stop_translation_timestep () { dotcol_ = nullptr; }

private:
  Grob *dotcol_ = nullptr;
};

Dot_column_engraver::Dot_column_engraver (Context *c) : Engraver (c) {}

void
Dot_column_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Dot_column_engraver, rhythmic_head);
}

void
Dot_column_engraver::acknowledge_rhythmic_head (Grob_info info)
{
  // The dot must already be attached when the head is acknowledged here; a head without one is
  // passed over, and a step without dotted heads makes no column.
  Grob *d = unsmob<Grob> (get_object (info.grob (), "dot"));
  if (!d)
    return;
  if (!dotcol_)
    dotcol_ = make_item ("DotColumn", SCM_EOL);
  Dot_column::add_head (dotcol_, info.grob ());
}

VO_ADD_TRANSLATOR (Dot_column_engraver,
                   /* create */ "DotColumn ",
                   /* doc */ "Engrave dots on dotted notes shifted to the right"
                   " of the note.  If omitted, then dots appear on top of the"
                   " notes.",
                   /* read */ "",
                   /* write */ "");
