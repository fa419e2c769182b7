/*
 * Collects beams and possible obstacles while the music is read, and matches them once at the end.
 * The acknowledgers only store a grob with the context that announced it. finalize sorts both
 * lists by left rank and sweeps them together, adding to a beam's covered-grobs the candidates
 * that overlap it in rank, lie within its staves and pass its filters. The matching waits for
 * finalize because an obstacle may be announced after the beam it concerns.
 */
#include "context.hh"
#include "engraver.hh"
#include "grob-interface.hh"
#include "pointer-group-interface.hh"

#include <algorithm>
#include <set>
#include <vector>

// Tells each beam what of the other voices of its staves lies in its way.
class Beam_collision_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Beam_collision_engraver);

public:
  void acknowledge_note_head (Grob_info i) { add_candidate (i); }
  void acknowledge_stem (Grob_info i) { add_candidate (i); }
  void acknowledge_accidental (Grob_info i);
  void acknowledge_clef (Grob_info i) { add_candidate (i); }
  void acknowledge_key_signature (Grob_info i) { add_candidate (i); }
  void acknowledge_time_signature (Grob_info i) { add_candidate (i); }
  void acknowledge_clef_modifier (Grob_info i) { add_candidate (i); }
  void acknowledge_flag (Grob_info i) { add_candidate (i); }
  void acknowledge_beam (Grob_info i);
  void finalize () override;

  // A grob and the context that announced it.
  struct Entry
  {
    Grob *grob;
    Context *context;
  };

private:
  Entry remember (Grob_info i);
  void add_candidate (Grob_info i) { candidates_.push_back (remember (i)); }

  // Grobs stay reachable from their system.  The contexts of the voices,
  // which may end before the staff, are kept in contexts_.
  std::vector<Entry> beams_;
  std::vector<Entry> candidates_;
  std::set<Context *> seen_;
  SCM contexts_ = SCM_EOL;
};

Beam_collision_engraver::Beam_collision_engraver (Context *c) : Engraver (c) {}

void
Beam_collision_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Beam_collision_engraver, note_head);
  VO_ADD_ACKNOWLEDGER (Beam_collision_engraver, stem);
  VO_ADD_ACKNOWLEDGER (Beam_collision_engraver, accidental);
  VO_ADD_ACKNOWLEDGER (Beam_collision_engraver, clef);
  VO_ADD_ACKNOWLEDGER (Beam_collision_engraver, key_signature);
  VO_ADD_ACKNOWLEDGER (Beam_collision_engraver, time_signature);
  VO_ADD_ACKNOWLEDGER (Beam_collision_engraver, clef_modifier);
  VO_ADD_ACKNOWLEDGER (Beam_collision_engraver, flag);
  VO_ADD_ACKNOWLEDGER (Beam_collision_engraver, beam);
}

Beam_collision_engraver::Entry
Beam_collision_engraver::remember (Grob_info i)
{
  Context *c = i.context ();
  // The set lets a context be consed once, however many grobs it announces. The list is what holds
  // the contexts, since finalize still compares their pointers.
  if (c && seen_.insert (c).second)
    contexts_ = scm_cons (c->self_cell (), contexts_);
  return {i.grob (), c};
}

void
Beam_collision_engraver::acknowledge_accidental (Grob_info i)
{
  if (i.grob ()->internal_has_interface (
        vo_symbol2scm ("inline-accidental-interface")))
    add_candidate (i);
}

void
Beam_collision_engraver::acknowledge_beam (Grob_info i)
{
  // A beam goes into both lists, since it can be an obstacle for another beam.
  Entry const e = remember (i);
  beams_.push_back (e);
  candidates_.push_back (e);
}

namespace
{
bool
covered_grob_has_interface (Grob *candidate, Grob *beam)
{
  // One shared interface is enough; a beam whose list is empty covers nothing.
  for (SCM s = get_property (beam, "collision-interfaces"); scm_is_pair (s);
       s = scm_cdr (s))
    if (scm_is_symbol (scm_car (s))
        && candidate->internal_has_interface (scm_car (s)))
      return true;
  return false;
}

// ENTRIES in the order of their left ranks, stably: each rank is found
// once (through the parents) rather than at every comparison.
void
sort_by_left_rank (std::vector<Beam_collision_engraver::Entry> &entries)
{
  std::vector<std::pair<int, vsize>> keyed;
  keyed.reserve (entries.size ());
  for (vsize i = 0; i < entries.size (); i++)
    keyed.emplace_back (entries[i].grob->spanned_rank_interval ()[LEFT], i);
  std::stable_sort (keyed.begin (), keyed.end (),
                    [] (auto const &a, auto const &b) {
                      return a.first < b.first;
                    });
  std::vector<Beam_collision_engraver::Entry> sorted;
  sorted.reserve (entries.size ());
  for (auto const &k : keyed)
    sorted.push_back (entries[k.second]);
  entries.swap (sorted);
}
} // namespace

void
Beam_collision_engraver::finalize ()
{
  // Beams are candidates too, so no candidates also means no beams.
  if (candidates_.empty ())
    return;
  // Stable, so that equal ranks keep the order announced in every run.
  sort_by_left_rank (candidates_);
  sort_by_left_rank (beams_);

  // Never moves back: beams come by rising left rank, so a candidate that ended before this beam
  // also ended before the later ones.
  size_t start = 0;
  for (Entry const &bi : beams_)
    {
      Grob *beam = bi.grob;
      // The interval closes gaps: stems in groups 1 and 3 also take in group 2. Stems with a
      // negative index add nothing, and a beam left without a staff is skipped.
      Interval_t<int> staves;
      for (Grob *stem : extract_grob_array (beam, "normal-stems"))
        {
          int const idx = Grob::get_vertical_axis_group_index (stem);
          if (idx >= 0)
            staves.add_point (idx);
        }
      if (staves.is_empty ())
        continue;
      Context *beam_context = bi.context;
      Interval_t<int> const span = beam->spanned_rank_interval ();
      bool const voice_only
        = scm_is_eq (get_property (beam, "collision-voice-only"), SCM_BOOL_T);

      // Stops at the first candidate that reaches the beam, though shorter ones may hide behind
      // it. For a beam from rank 20, [2,5] is passed, [6,30] stops the loop, and [8,9] is left to
      // the test of the right end below.
      while (start < candidates_.size ()
             && candidates_[start].grob->spanned_rank_interval ()[RIGHT]
                  < span[LEFT])
        start++;

      for (size_t i = start; i < candidates_.size (); i++)
        {
          Entry const &ci = candidates_[i];
          Grob *c = ci.grob;
          if (!staves.contains (Grob::get_vertical_axis_group_index (c)))
            continue;
          Interval_t<int> const cs = c->spanned_rank_interval ();
          // The candidates are sorted by left rank, so the later ones start beyond the beam as
          // well.
          if (cs[LEFT] > span[RIGHT])
            break;
          if (cs[RIGHT] < span[LEFT])
            continue;
          if (voice_only && ci.context != beam_context)
            continue;
          // Drops the beam itself and makes avoidance one-way: of beams starting at ranks 4 and 6,
          // the first may cover the second but not the reverse. Beams with the same left rank do
          // not cover each other.
          if (c->internal_has_interface (vo_symbol2scm ("beam-interface"))
              && cs[LEFT] <= span[LEFT])
            continue;
          if (!covered_grob_has_interface (c, beam))
            continue;
          // Only stems without a beam count as obstacles.
          if (c->internal_has_interface (vo_symbol2scm ("stem-interface"))
              && unsmob<Grob> (get_object (c, "beam")))
            continue;
          // Leaves out what hangs on the beam's own stems, found through the grob's stem object.
          if (Grob *stem = unsmob<Grob> (get_object (c, "stem")))
            if (unsmob<Grob> (get_object (stem, "beam")) == beam)
              continue;
          Pointer_group_interface::add_grob (beam,
                                             vo_symbol2scm ("covered-grobs"), c);
        }
    }
  // The engraver lives until a collection takes it: its lists' memory
  // goes now.
  std::vector<Entry> ().swap (beams_);
  std::vector<Entry> ().swap (candidates_);
}

VO_ADD_TRANSLATOR (Beam_collision_engraver,
                   /* create */ "",
                   /* doc */ "Help beams avoid colliding with notes and clefs"
                   " in other voices.",
                   /* read */ "",
                   /* write */ "");
