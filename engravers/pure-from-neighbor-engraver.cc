/*
 * Sorts announced items into two lists: those that need neighbours for their height and those that
 * can serve as neighbours. Nothing is linked until finalize, when the columns of all items are
 * known. There both lists are ordered by column rank, the needy items are grouped by column, and
 * one sweep over the others adds each to the neighbors of the closest group on either side.
 */
#include "engraver.hh"
#include "grob-interface.hh"
#include "item.hh"
#include "pointer-group-interface.hh"
#include "pure-from-neighbor-interface.hh"

#include <algorithm>
#include <vector>

// Gives each item that takes its height before line breaking from its
// neighbours the other items of the nearest columns on either side.
class Pure_from_neighbor_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Pure_from_neighbor_engraver);

public:
  void acknowledge_item (Grob_info info);
  void acknowledge_pure_from_neighbor (Grob_info info);
  void finalize () override;
  static bool in_same_column (Grob *g1, Grob *g2);

private:
  // Plain pointers: the root system keeps every grob for the whole run.
  std::vector<Item *> pure_relevants_;
  // Only items are stored here; acknowledge_pure_from_neighbor reports and skips other grobs.
  std::vector<Item *> need_pure_heights_from_neighbors_;
};

Pure_from_neighbor_engraver::Pure_from_neighbor_engraver (Context *c)
  : Engraver (c)
{
}

void
Pure_from_neighbor_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Pure_from_neighbor_engraver, item);
  VO_ADD_ACKNOWLEDGER (Pure_from_neighbor_engraver, pure_from_neighbor);
}

bool
Pure_from_neighbor_engraver::in_same_column (Grob *g1, Grob *g2)
{
  Interval_t<int> const a = g1->spanned_rank_interval ();
  Interval_t<int> const b = g2->spanned_rank_interval ();
  // The last comparison demands a single column: two items with the same interval over several
  // ranks do not count as sharing one.
  return a[LEFT] == b[LEFT] && a[RIGHT] == b[RIGHT] && a[LEFT] == a[RIGHT];
}

void
Pure_from_neighbor_engraver::acknowledge_item (Grob_info info)
{
  // Such a grob is also announced to acknowledge_pure_from_neighbor. Skipping it here keeps the
  // two lists apart, so needy items never become each other's neighbours.
  if (has_interface<Pure_from_neighbor_interface> (info.grob ()))
    return;
  if (Item *it = dynamic_cast<Item *> (info.grob ()))
    pure_relevants_.push_back (it);
}

void
Pure_from_neighbor_engraver::acknowledge_pure_from_neighbor (Grob_info info)
{
  Item *it = dynamic_cast<Item *> (info.grob ());
  if (!it)
    {
      info.grob ()->programming_error (
        "only an item takes its pure height from its neighbors");
      return;
    }
  need_pure_heights_from_neighbors_.push_back (it);
}

void
Pure_from_neighbor_engraver::finalize ()
{
  if (need_pure_heights_from_neighbors_.empty ())
    return;
  // Stable: equal ranks keep the order they were acknowledged in.
  auto less = [] (Item *a, Item *b) { return Grob::less (a, b); };
  std::stable_sort (need_pure_heights_from_neighbors_.begin (),
                    need_pure_heights_from_neighbors_.end (), less);
  std::stable_sort (pure_relevants_.begin (), pure_relevants_.end (), less);

  std::vector<std::vector<Item *>> groups;
  std::vector<int> ranks;
  for (Item *it : need_pure_heights_from_neighbors_)
    {
      int const rank = it->spanned_rank_interval ()[LEFT];
      // The list is sorted, so members of one column are adjacent and comparing with the last rank
      // is enough. Ranks 4, 4, 10 give two groups.
      if (groups.empty () || ranks.back () != rank)
        {
          groups.emplace_back ();
          ranks.push_back (rank);
        }
      groups.back ().push_back (it);
    }

  SCM const sym = vo_symbol2scm ("neighbors");
  vsize const count = groups.size ();
  // The largest vsize stands for no group on the left. It fails the g < count test below, just as
  // next does once it has passed the last group.
  vsize prev = vsize (-1);
  vsize next = 0;
  for (Item *rel : pure_relevants_)
    {
      int const x = rel->spanned_rank_interval ()[LEFT];
      // With groups at ranks 4 and 10, an item at 7 moves next to 1 and prev to 0 and is added to
      // both. An item at 12 is added only to the group at 10. As the items are sorted too, next
      // never has to go back.
      while (next < count && x > ranks[next])
        {
          prev = next;
          next++;
        }
      for (vsize g : {prev, next})
        if (g < count)
          for (Item *member : groups[g])
            if (!in_same_column (rel, member))
              Pointer_group_interface::add_grob (member, sym, rel);
    }
  // The engraver lives until a collection takes it: its lists' memory
  // goes now.
  std::vector<Item *> ().swap (need_pure_heights_from_neighbors_);
  std::vector<Item *> ().swap (pure_relevants_);
}

VO_ADD_TRANSLATOR (Pure_from_neighbor_engraver,
                   /* create */ "",
                   /* doc */ "Coordinates items that get their pure heights"
                   " from their neighbors.",
                   /* read */ "",
                   /* write */ "");
