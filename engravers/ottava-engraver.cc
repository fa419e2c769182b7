/*
 * Draws an OttavaBracket from the step where `ottavation' becomes a markup until the property
 * changes again. process_music moves the old bracket to finished_bracket_ and may start a new one,
 * acknowledge_note_column stretches the current bracket over the notes, and
 * stop_translation_timestep lets go of the finished one through typeset_all. The note columns of a
 * step reach the right bracket only if process_music has run before they are acknowledged.
 */
#include "command-column-bound.hh"
#include "context.hh"
#include "directional-element-interface.hh"
#include "engraver.hh"
#include "item.hh"
#include "side-position-interface.hh"
#include "spanner.hh"
#include "text-interface.hh"

// A text and a bracket over the notes while `ottavation' holds a markup.
class Ottava_spanner_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Ottava_spanner_engraver);

public:
  void derived_mark () const override;
  void acknowledge_note_column (Grob_info info);
  void process_music ();
  void stop_translation_timestep ();
  void finalize () override;

private:
  void typeset_all ();

  Spanner *bracket_ = nullptr;
  // Ended in this step but kept until typeset_all has seen to its bounds.
  Spanner *finished_bracket_ = nullptr;
  // The value seen last; compared by identity.
  SCM last_ottavation_ = SCM_EOL;
  // Handed by address to each bound_at_column call, so that they share one flag for the engraver's
  // whole life.
  bool reported_no_column_ = false;
};

Ottava_spanner_engraver::Ottava_spanner_engraver (Context *c) : Engraver (c)
{
}

void
Ottava_spanner_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Ottava_spanner_engraver, note_column);
}

void
Ottava_spanner_engraver::derived_mark () const
{
  // The value is compared in later steps, so it must stay alive after the property itself has
  // moved on to another one.
  scm_gc_mark (last_ottavation_);
}

// Acts only when the value is a different object from the last one. A new markup ends the old
// bracket and starts another; a value that is no markup just ends it.
void
Ottava_spanner_engraver::process_music ()
{
  SCM const ott = get_property (context (), "ottavation");
  if (!scm_is_eq (ott, last_ottavation_))
    {
      finished_bracket_ = bracket_;
      bracket_ = nullptr;
      if (Text_interface::is_markup (ott))
        {
          bracket_ = make_spanner ("OttavaBracket", SCM_EOL);
          set_property (bracket_, "text", ott);
          SCM const offset = get_property (context (), "middleCOffset");
          // A positive offset, such as 7, puts the bracket below; zero, a negative or a missing
          // one leaves the direction as it is.
          if (scm_is_real (offset) && scm_to_double (offset) > 0.0)
            set_grob_direction (bracket_, DOWN);
        }
    }
  last_ottavation_ = ott;
}

void
Ottava_spanner_engraver::acknowledge_note_column (Grob_info info)
{
  Item *it = dynamic_cast<Item *> (info.grob ());
  if (!bracket_ || !it)
    return;
  Side_position_interface::add_support (bracket_, it);
  // The left end is set once and the right end moves with each column: over columns 1, 2 and 3 the
  // bracket runs from 1 to 3.
  if (!bracket_->get_bound (LEFT))
    bracket_->set_bound (LEFT, it);
  bracket_->set_bound (RIGHT, it);
}

void
Ottava_spanner_engraver::typeset_all ()
{
  // Without a right bound no note column came under the bracket, so both ends are asked for from
  // the current musical column.
  if (finished_bracket_ && !finished_bracket_->get_bound (RIGHT))
    {
      bound_at_column (this, finished_bracket_, LEFT, "currentMusicalColumn",
                       &reported_no_column_);
      bound_at_column (this, finished_bracket_, RIGHT, "currentMusicalColumn",
                       &reported_no_column_);
    }
  finished_bracket_ = nullptr;
}

void
Ottava_spanner_engraver::stop_translation_timestep ()
{
  // A bracket that starts where no note column does gets its left end from this step, and the
  // first column to come later does not move it.
  if (bracket_ && !bracket_->get_bound (LEFT))
    bound_at_column (this, bracket_, LEFT, "currentMusicalColumn",
                     &reported_no_column_);
  typeset_all ();
}

void
Ottava_spanner_engraver::finalize ()
{
  // Deals first with a bracket that ended in the last step; otherwise the assignment below would
  // overwrite it before its bounds were checked.
  typeset_all ();
  if (bracket_)
    {
      finished_bracket_ = bracket_;
      bracket_ = nullptr;
      typeset_all ();
    }
  last_ottavation_ = SCM_EOL;
}

VO_ADD_TRANSLATOR (Ottava_spanner_engraver,
                   /* create */ "OttavaBracket ",
                   /* doc */
                   "Create a text spanner when the ottavation property"
                   " changes.",
                   /* read */ "middleCOffset ottavation currentMusicalColumn ",
                   /* write */ "");
