/*
 * Keeps a list of the running spanners that are not marked breakable, and sets forbidBreak on the
 * score context whenever process_music finds the list filled. The start and end announcements
 * maintain the list.
 */
#include "context.hh"
#include "engraver.hh"
#include "spanner.hh"
#include "vora-guile.hh"

#include <algorithm>
#include <vector>

// Forbids breaks while an unbreakable spanner runs.
class Spanner_break_forbid_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Spanner_break_forbid_engraver);

public:
  void process_music ();
  void acknowledge_unbreakable_spanner (Grob_info info);
  void acknowledge_end_unbreakable_spanner (Grob_info info);

private:
  std::vector<Spanner *> running_spanners_;
};

Spanner_break_forbid_engraver::Spanner_break_forbid_engraver (Context *c)
  : Engraver (c)
{
}

void
Spanner_break_forbid_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Spanner_break_forbid_engraver, unbreakable_spanner);
  VO_ADD_END_ACKNOWLEDGER (Spanner_break_forbid_engraver, unbreakable_spanner);
}

void
Spanner_break_forbid_engraver::acknowledge_unbreakable_spanner (Grob_info info)
{
  Spanner *s = dynamic_cast<Spanner *> (info.grob ());
  // The property is read once, when the spanner starts. Only #t keeps a spanner off the list; an
  // unset value counts as unbreakable.
  if (s && !scm_is_eq (get_property (s, "breakable"), SCM_BOOL_T))
    running_spanners_.push_back (s);
}

void
Spanner_break_forbid_engraver::acknowledge_end_unbreakable_spanner (
  Grob_info info)
{
  // The end of a breakable spanner is heard too, though it was never listed, so the search may
  // find nothing.
  auto const i = std::find (running_spanners_.begin (), running_spanners_.end (),
                            info.grob ());
  if (i != running_spanners_.end ())
    running_spanners_.erase (i);
}

void
Spanner_break_forbid_engraver::process_music ()
{
  // The flag goes to the score context, not to this engraver's own, and this class does not take
  // it back.
  if (!running_spanners_.empty ())
    if (Context *score = find_score_context ())
      set_property (score, "forbidBreak", SCM_BOOL_T);
}

VO_ADD_TRANSLATOR (Spanner_break_forbid_engraver,
                   /* grobs */ "",
                   /* desc */ "Forbid breaks in certain spanners.",
                   /* read */ "",
                   /* write */ "");
