/*
 * Collects the arpeggios and note columns announced during a time step and, if connectArpeggios is
 * #t and at least two arpeggios came, makes one arpeggio that takes over their stems and supports.
 * process_acknowledged creates the item and registers it with the note columns.
 * stop_translation_timestep then fills it from the collected arpeggios, hides those and empties
 * both lists for the next step.
 */
#include "context.hh"
#include "engraver.hh"
#include "grob-array.hh"
#include "item.hh"
#include "pointer-group-interface.hh"
#include "separation-item.hh"
#include "side-position-interface.hh"

#include <vector>

// Joins the arpeggios of one step on several staves into one sign.
class Span_arpeggio_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Span_arpeggio_engraver);

public:
  void acknowledge_arpeggio (Grob_info info)
  {
    arpeggios_.push_back (info.grob ());
  }
  void acknowledge_note_column (Grob_info info)
  {
    note_columns_.push_back (info.grob ());
  }
  void process_acknowledged ();
  void stop_translation_timestep ();

private:
  Item *span_arpeggio_ = nullptr;
  std::vector<Grob *> arpeggios_;
  std::vector<Grob *> note_columns_;
};

Span_arpeggio_engraver::Span_arpeggio_engraver (Context *c) : Engraver (c) {}

void
Span_arpeggio_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Span_arpeggio_engraver, arpeggio);
  VO_ADD_ACKNOWLEDGER (Span_arpeggio_engraver, note_column);
}

void
Span_arpeggio_engraver::process_acknowledged ()
{
  // An item already made in this step is reused, so a further call only registers new columns.
  // While there is none, the early returns leave both lists filled: columns that came before the
  // second arpeggio are still registered later.
  if (!span_arpeggio_)
    {
      if (arpeggios_.size () < 2)
        return;
      if (scm_is_eq (get_property (context (), "connectArpeggios"),
                     SCM_BOOL_T))
        span_arpeggio_ = make_item ("Arpeggio", SCM_EOL);
      if (!span_arpeggio_)
        return;
    }
  for (Grob *column : note_columns_)
    Separation_item::add_conditional_item (column, span_arpeggio_);
  // Only the columns are dropped here, so none is registered twice; the arpeggios are still needed
  // at the end of the step.
  note_columns_.clear ();
}

void
Span_arpeggio_engraver::stop_translation_timestep ()
{
  if (span_arpeggio_)
    {
      SCM const stems = vo_symbol2scm ("stems");
      for (Grob *a : arpeggios_)
        {
          if (Grob_array *s = unsmob<Grob_array> (get_object (a, "stems")))
            for (std::size_t i = 0; i < s->size (); i++)
              Pointer_group_interface::add_grob (span_arpeggio_, stems,
                                                 s->grob (i));
          if (Grob_array *s = unsmob<Grob_array> (
                get_object (a, "side-support-elements")))
            for (std::size_t i = 0; i < s->size (); i++)
              Side_position_interface::add_support (span_arpeggio_,
                                                    s->grob (i));
          set_property (a, "transparent", SCM_BOOL_T);
        }
      // Index 0 is valid: the item is made only with two or more arpeggios, and the list is
      // emptied only below.
      span_arpeggio_->set_parent (arpeggios_[0]->get_parent (Y), Y);
      span_arpeggio_ = nullptr;
    }
  arpeggios_.clear ();
  note_columns_.clear ();
}

VO_ADD_TRANSLATOR (Span_arpeggio_engraver,
                   /* create */ "Arpeggio ",
                   /* doc */ "Make arpeggios that span multiple staves.",
                   /* read */ "connectArpeggios ",
                   /* write */ "");
