/*
 * Links hairpins that sound together, so that each can find the others through its
 * concurrent-hairpins property. Starts and ends are only collected while a step runs; the end of
 * the step brings the list of open hairpins up to date and makes the links.
 */
#include "engraver.hh"
#include "pointer-group-interface.hh"

#include <algorithm>
#include <vector>

// Tells each hairpin the others that run at the same time.
class Concurrent_hairpin_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Concurrent_hairpin_engraver);

public:
  void acknowledge_hairpin (Grob_info info);
  void acknowledge_end_hairpin (Grob_info info);
  void stop_translation_timestep ();
  void finalize () override;

private:
  std::vector<Grob *> started_hairpins_;
  std::vector<Grob *> ended_hairpins_;
  std::vector<Grob *> open_hairpins_;
};

Concurrent_hairpin_engraver::Concurrent_hairpin_engraver (Context *c)
  : Engraver (c)
{
}

void
Concurrent_hairpin_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Concurrent_hairpin_engraver, hairpin);
  VO_ADD_END_ACKNOWLEDGER (Concurrent_hairpin_engraver, hairpin);
}

void
Concurrent_hairpin_engraver::acknowledge_hairpin (Grob_info info)
{
  started_hairpins_.push_back (info.grob ());
}

void
Concurrent_hairpin_engraver::acknowledge_end_hairpin (Grob_info info)
{
  ended_hairpins_.push_back (info.grob ());
}

namespace
{
// Enters the relation on both sides, so callers pass a pair once and in either order.
void
link (Grob *a, Grob *b)
{
  SCM const sym = vo_symbol2scm ("concurrent-hairpins");
  Pointer_group_interface::add_grob (a, sym, b);
  Pointer_group_interface::add_grob (b, sym, a);
}
} // namespace

void
Concurrent_hairpin_engraver::stop_translation_timestep ()
{
  if (started_hairpins_.empty () && ended_hairpins_.empty ())
    return;
  // Ended hairpins leave the list before links are made, so one that stops where another starts is
  // not linked to it.
  for (Grob *g : ended_hairpins_)
    {
      auto const it = std::find (open_hairpins_.begin (), open_hairpins_.end (), g);
      if (it != open_hairpins_.end ())
        open_hairpins_.erase (it);
    }
  // Starting j after i takes a pair once and no hairpin with itself: three starts give the pairs
  // 0-1, 0-2 and 1-2.
  for (std::size_t i = 0; i < started_hairpins_.size (); i++)
    for (std::size_t j = i + 1; j < started_hairpins_.size (); j++)
      link (started_hairpins_[i], started_hairpins_[j]);
  for (Grob *s : started_hairpins_)
    for (Grob *o : open_hairpins_)
      link (s, o);
  // Added after the loop above; earlier, the new hairpins would meet themselves in open_hairpins_.
  open_hairpins_.insert (open_hairpins_.end (), started_hairpins_.begin (),
                         started_hairpins_.end ());
  started_hairpins_.clear ();
  ended_hairpins_.clear ();
}

void
Concurrent_hairpin_engraver::finalize ()
{
  open_hairpins_.clear ();
}

VO_ADD_TRANSLATOR (Concurrent_hairpin_engraver,
                   /* create */ "",
                   /* doc */ "Collect concurrent hairpins.",
                   /* read */ "",
                   /* write */ "");
