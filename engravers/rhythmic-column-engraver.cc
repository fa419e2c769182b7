/*
 * Ties the heads, stem and flag of one step to a single NoteColumn item. The acknowledgers only
 * store pointers. process_acknowledged makes the column once a head is waiting and hands over what
 * has been stored, and stop_translation_timestep forgets the step's objects so that the next one
 * gets a column of its own.
 */
#include "axis-group-interface.hh"
#include "context.hh"
#include "engraver.hh"
#include "item.hh"
#include "note-column.hh"

#include <vector>

// Groups the heads, stem and flag of one voice at one moment.
class Rhythmic_column_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Rhythmic_column_engraver);

public:
  void acknowledge_stem (Grob_info info) { stem_ = info.grob (); }
  void acknowledge_flag (Grob_info info) { flag_ = info.grob (); }
  void acknowledge_rhythmic_head (Grob_info info)
  {
    rheads_.push_back (info.grob ());
  }
  void process_acknowledged ();
  void stop_translation_timestep ();

private:
  std::vector<Grob *> rheads_;
  Grob *stem_ = nullptr;
  Grob *flag_ = nullptr;
  Grob *note_column_ = nullptr;
};

Rhythmic_column_engraver::Rhythmic_column_engraver (Context *c) : Engraver (c)
{
}

void
Rhythmic_column_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Rhythmic_column_engraver, stem);
  VO_ADD_ACKNOWLEDGER (Rhythmic_column_engraver, flag);
  VO_ADD_ACKNOWLEDGER (Rhythmic_column_engraver, rhythmic_head);
}

void
Rhythmic_column_engraver::process_acknowledged ()
{
  if (!rheads_.empty ())
    {
      // Made once and then reused, so heads that turn up in a later call within the step join the
      // same column. The first head is its cause.
      if (!note_column_)
        note_column_ = make_item ("NoteColumn", rheads_[0]->self_cell ());
      for (Grob *h : rheads_)
        if (!h->get_parent (X))
          Note_column::add_head (note_column_, h);
      // Emptied so that a further call handles new heads only.
      rheads_.clear ();
    }
  // A stem or flag that comes before any head stays stored until a column exists.
  if (note_column_)
    {
      // A stem that already has a parent in X is left where it is.
      if (stem_ && !stem_->get_parent (X))
        {
          Note_column::set_stem (note_column_, stem_);
          stem_ = nullptr;
        }
      if (flag_)
        {
          Axis_group_interface::add_element (note_column_, flag_);
          flag_ = nullptr;
        }
    }
}

void
Rhythmic_column_engraver::stop_translation_timestep ()
{
  note_column_ = nullptr;
  stem_ = nullptr;
  flag_ = nullptr;
}

VO_ADD_TRANSLATOR (Rhythmic_column_engraver,
                   /* create */ "NoteColumn ",
                   /* doc */ "Generate @code{NoteColumn}, an object that"
                   " groups stems, note heads, and rests.",
                   /* read */ "",
                   /* write */ "");
