/*
 * Engraves notes that may be longer than the room left in the measure as a chain of tied heads.
 * Completion_split decides which part is due in a step and supplies its events; this engraver
 * makes the heads, ties them to those of the part before and groups the ties in a column. The
 * heads of the last part are carried over between steps until the notes have ended.
 */
#include "completion-split.hh"
#include "context.hh"
#include "engraver.hh"
#include "item.hh"
#include "pitch.hh"
#include "spanner.hh"
#include "stream-event.hh"
#include "tie-column.hh"
#include "tie.hh"

#include <cmath>
#include <vector>

namespace
{
// The middle-C offset as an integer, 0 when it is no number.
long
middle_c_offset (Context *c)
{
  SCM c0 = get_property (c, "middleCPosition");
  if (!scm_is_real (c0))
    return 0;
  // Rounds to a whole position. The limit keeps the cast in range, and a NaN fails the test and
  // gives 0.
  double const d = std::nearbyint (scm_to_double (c0));
  return std::abs (d) <= 1e6 ? static_cast<long> (d) : 0;
}

long
pitch_steps (Stream_event *ev)
{
  Pitch const *p = unsmob<Pitch> (get_property (ev, "pitch"));
  return p ? p->steps () : 0;
}
} // namespace

// Note heads that split at bar lines, the parts tied together.
class Completion_heads_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Completion_heads_engraver);

public:
  void derived_mark () const override { split_.mark (); }
  void listen_note (Stream_event *ev) { split_.listen (this, ev); }
  void start_translation_timestep ();
  void process_music ();
  void stop_translation_timestep ();

private:
  Completion_split split_{false};
  Completion_split::Part part_;
  // Grobs live through their system.
  std::vector<Item *> heads_;
  std::vector<Item *> previous_heads_;
  std::vector<Spanner *> ties_;
  Spanner *tie_column_ = nullptr;
};

Completion_heads_engraver::Completion_heads_engraver (Context *c)
  : Engraver (c)
{
}

void
Completion_heads_engraver::boot ()
{
  VO_ADD_LISTENER (Completion_heads_engraver, note);
}

void
Completion_heads_engraver::start_translation_timestep ()
{
  bool const busy = split_.start_step (this);
  // Once the notes have ended, the next ones must not be tied to their heads.
  if (!busy)
    previous_heads_.clear ();
  set_property (context (), "completionBusy", scm_from_bool (busy));
}

void
Completion_heads_engraver::process_music ()
{
  if (!split_.process (this, &part_))
    return;
  long const middle_c = middle_c_offset (context ());
  for (std::size_t i = 0; i < part_.events.size (); i++)
    {
      Stream_event *ev = part_.events[i];
      Item *head = make_item ("NoteHead", ev->self_cell ());
      // The head now holds the event as its cause, so the protection that came with the copy can
      // go.
      if (part_.cloned[i])
        ev->unprotect_self ();
      set_property (head, "staff-position",
                    scm_from_long (pitch_steps (ev) + middle_c));
      // Events outside the split have no later part. Leaving them out keeps the indices of heads_
      // equal from part to part.
      if (!part_.whole[i])
        heads_.push_back (head);
    }

  // Heads are paired by index, which works because the split delivers events in the order heard. A
  // first part finds no previous heads and gets no ties.
  if (previous_heads_.size () == heads_.size ())
    for (std::size_t i = 0; i < heads_.size (); i++)
      {
        Spanner *tie = make_spanner ("Tie", SCM_EOL);
        // Both ends are known at once, so the tie is announced as ended right after it is made.
        announce_end_grob (tie, SCM_EOL);
        Tie::set_head (tie, LEFT, previous_heads_[i]);
        Tie::set_head (tie, RIGHT, heads_[i]);
        ties_.push_back (tie);
      }
  if (!ties_.empty () && !tie_column_)
    tie_column_ = make_spanner ("TieColumn", ties_[0]->self_cell ());
  if (tie_column_)
    for (auto t = ties_.rbegin (); t != ties_.rend (); ++t)
      Tie_column::add_tie (tie_column_, *t);
}

void
Completion_heads_engraver::stop_translation_timestep ()
{
  ties_.clear ();
  tie_column_ = nullptr;
  // Steps without a new part leave previous_heads_ alone, so the next part can still be tied
  // across them.
  if (!heads_.empty ())
    previous_heads_.swap (heads_);
  heads_.clear ();
}

VO_ADD_TRANSLATOR (
  Completion_heads_engraver,
  /* create */ "NoteHead Tie TieColumn ",
  /* doc */
  "This engraver replaces @code{Note_heads_engraver}.  It plays some trickery"
  " to break long notes and automatically tie them into the next measure.",
  /* read */
  "completionFactor completionUnit measureLength measurePosition"
  " middleCPosition timing ",
  /* write */ "completionBusy ");
