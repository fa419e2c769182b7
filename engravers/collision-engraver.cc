/*
 * Puts the note columns that sound together in a staff under one NoteCollision item, which can
 * then shift them apart. Columns are collected as they are acknowledged, the item is made once two
 * are present, and both are forgotten at the end of the step.
 */
#include "engraver.hh"
#include "grob-interface.hh"
#include "item.hh"
#include "note-collision.hh"
#include "note-column.hh"

#include <vector>

// Gathers the note columns of the voices of one staff at one moment.
class Collision_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Collision_engraver);

public:
  void acknowledge_note_column (Grob_info info);
  void process_acknowledged ();
  void stop_translation_timestep ();

private:
  std::vector<Grob *> columns_;
  Item *collision_ = nullptr;
};

Collision_engraver::Collision_engraver (Context *c) : Engraver (c) {}

void
Collision_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Collision_engraver, note_column);
}

void
Collision_engraver::acknowledge_note_column (Grob_info info)
{
  Grob *col = info.grob ();
  // A column that already has a horizontal parent is placed by another object, so it is left out,
  // as are columns with rests.
  if (!has_interface<Note_column> (col) || Note_column::has_rests (col)
      || col->get_parent (X)
      || scm_is_eq (get_property (col, "ignore-collision"), SCM_BOOL_T))
    return;
  columns_.push_back (col);
}

void
Collision_engraver::process_acknowledged ()
{
  // A lone column cannot collide. The test of collision_ keeps a later pass in the same step from
  // making a second item.
  if (collision_ || columns_.size () < 2)
    return;
  collision_ = make_item ("NoteCollision", SCM_EOL);
  for (Grob *col : columns_)
    Note_collision_interface::add_column (collision_, col);
}

void
Collision_engraver::stop_translation_timestep ()
{
  collision_ = nullptr;
  columns_.clear ();
}

VO_ADD_TRANSLATOR (Collision_engraver,
                   /* create */ "NoteCollision ",
                   /* doc */ "Collect @code{NoteColumns}, and as soon as there"
                   " are two or more, put them in a @code{NoteCollision}"
                   " object.",
                   /* read */ "",
                   /* write */ "");
