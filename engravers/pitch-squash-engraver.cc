/*
 * Overwrites the staff-position of each note head announced to the engraver with the
 * squashedPosition of its context. It keeps no state: the property is read anew for each head, so
 * a change applies from the next head on.
 */
#include "context.hh"
#include "engraver.hh"
#include "grob.hh"

// Puts every note head of its context on one staff position.
class Pitch_squash_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Pitch_squash_engraver);

public:
  void acknowledge_note_head (Grob_info info);
};

Pitch_squash_engraver::Pitch_squash_engraver (Context *c) : Engraver (c) {}

void
Pitch_squash_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Pitch_squash_engraver, note_head);
}

void
Pitch_squash_engraver::acknowledge_note_head (Grob_info info)
{
  SCM newpos = get_property (context (), "squashedPosition");
  // An unset or non-numeric property leaves the head at the position it already has.
  if (scm_is_number (newpos))
    set_property (info.grob (), "staff-position", newpos);
}

VO_ADD_TRANSLATOR (Pitch_squash_engraver,
                   /* create */ "",
                   /* doc */ "Set the vertical position of note heads to"
                   " @code{squashedPosition}, if that property is set.  This"
                   " can be used to make a single-line staff demonstrating the"
                   " rhythm of a melody.",
                   /* read */ "squashedPosition ",
                   /* write */ "");
