#include "context.hh"
#include "engraver.hh"
#include "grob-interface.hh"
#include "moment.hh"
#include "paper-column.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "vora-guile.hh"

// The spacing options of a run of grace notes: its properties live on the
// GraceSpacing grob; this class only registers them.
class Grace_spacing
{
};

ADD_INTERFACE (Grace_spacing, "The spacing options of a run of grace notes.",
               "columns common-shortest-duration shortest-duration-space"
               " spacing-increment ");

// Puts the musical columns of a run of grace steps, with the main column
// after them, under one GraceSpacing.
class Grace_spacing_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Grace_spacing_engraver);

public:
  void process_music ();
  void stop_translation_timestep ();
  void finalize () override;

private:
  Moment last_moment_;
  // The run's spanner; the root system keeps it alive.
  Spanner *grace_spacing_ = nullptr;
  // The last run made, which may end with the score.
  Spanner *last_run_ = nullptr;
};

Grace_spacing_engraver::Grace_spacing_engraver (Context *c) : Engraver (c) {}

void
Grace_spacing_engraver::boot ()
{
}

void
Grace_spacing_engraver::process_music ()
{
  Moment const now = now_mom ();
  if (!last_moment_.grace_part_.sign ())
    {
      if (!now.grace_part_.sign ())
        return;
      grace_spacing_ = make_spanner ("GraceSpacing", SCM_EOL);
      last_run_ = grace_spacing_;
    }
  if (!grace_spacing_)
    return;
  Item *column = unsmob<Item> (get_property (context (), "currentMusicalColumn"));
  if (!column)
    return;
  Pointer_group_interface::add_grob (grace_spacing_, vo_symbol2scm ("columns"),
                                     column);
  set_object (column, "grace-spacing", grace_spacing_->self_cell ());
  grace_spacing_->set_bound (grace_spacing_->get_bound (LEFT) ? RIGHT : LEFT,
                             column);
}

void
Grace_spacing_engraver::stop_translation_timestep ()
{
  last_moment_ = now_mom ();
  if (!last_moment_.grace_part_.sign ())
    grace_spacing_ = nullptr;
}

void
Grace_spacing_engraver::finalize ()
{
  // A run that ends with the score: the last musical column lies past the
  // system's end, whose command column closes the run instead.
  Item *musical
    = unsmob<Item> (get_property (context (), "currentMusicalColumn"));
  if (last_run_ && musical && last_run_->get_bound (RIGHT) == musical)
    if (Item *command
        = unsmob<Item> (get_property (context (), "currentCommandColumn")))
      last_run_->set_bound (RIGHT, command);
}

VO_ADD_TRANSLATOR (Grace_spacing_engraver,
                   /* grobs */ "GraceSpacing ",
                   /* desc */
                   "Bookkeeping of shortest starting and playing notes in"
                   " grace note runs.",
                   /* read */ "currentMusicalColumn ",
                   /* write */ "");
