/*
 * Finds how close two neighbouring columns may come, and which items stand at the gap between
 * them. For the distance, the separation items on both sides are merged into two facing skylines,
 * and the distance between these is the answer. The other functions look up columns, note columns
 * and break-aligned items from the same grob's arrays. Where a side is a broken column, items are
 * swapped for their prebroken pieces on that side. No state is kept between calls.
 */
#include "spacing-interface.hh"

#include "grob-interface.hh"
#include "item.hh"
#include "paper-column.hh"
#include "pointer-group-interface.hh"
#include "separation-item.hh"
#include "skyline-pair.hh"
#include "system.hh"

#include <climits>

Item *
Spacing_interface::left_column (Grob *me)
{
  Item *it = dynamic_cast<Item *> (me);
  return it && it->is_live () ? it->get_column () : nullptr;
}

// The right items may lie in several columns; the one of lowest rank wins, and the result is null
// when none has a column.
Item *
Spacing_interface::right_column (Grob *me)
{
  if (!me->is_live ())
    return nullptr;
  Paper_column *mincol = nullptr;
  for (Grob *g : extract_grob_array (me, "right-items"))
    {
      Item *it = dynamic_cast<Item *> (g);
      Paper_column *c = it ? it->get_column () : nullptr;
      if (c && (!mincol || c->get_rank () < mincol->get_rank ()))
        mincol = c;
    }
  return mincol;
}

// Picks the item that reaches farthest into the gap: the greatest right edge among the left items,
// the smallest left edge among the right ones. For RIGHT, extents of 1 to 2 and 0.5 to 3 give the
// second. When nothing qualifies, the result is null and *last_ext stays empty.
Item *
Spacing_interface::extremal_break_aligned_grob (Grob *me, Direction d,
                                                Direction break_dir,
                                                Interval *last_ext)
{
  *last_ext = Interval ();
  std::vector<Grob *> const elts
    = d == LEFT ? extract_grob_array (me, "left-break-aligned")
                : extract_grob_array (me, "right-break-aligned");
  Item *last = nullptr;
  Item *col = nullptr;
  bool col_known = false;
  for (vsize i = elts.size (); i--;)
    {
      Item *g = dynamic_cast<Item *> (elts[i]);
      if (g && break_dir != CENTER && g->break_status_dir () != break_dir)
        g = g->find_prebroken_piece (break_dir);
      if (!g || !scm_is_pair (get_property (g, "space-alist")))
        continue;
      // The column of the first element is the common reference for the extents, looked up once.
      // It is swapped for its piece as the items are, so that both belong to the same side of the
      // break.
      if (!col_known)
        {
          col_known = true;
          Item *first = dynamic_cast<Item *> (elts[0]);
          col = first ? first->get_column () : nullptr;
          if (col && break_dir != CENTER)
            if (Item *piece = col->find_prebroken_piece (break_dir))
              col = piece;
        }
      if (!col)
        continue;
      Interval const ext = g->extent (col, X);
      if (ext.is_empty ())
        continue;
      // The strict comparison keeps the earlier find on a tie; as the loop runs backwards, that is
      // the later element of the array.
      if (!last || double (d) * (ext[-d] - (*last_ext)[-d]) < 0)
        {
          last = g;
          *last_ext = ext;
        }
    }
  return last;
}

// The entry for LEFT is the right-facing outline of the left column's items, and the entry for
// RIGHT the left-facing outline of the right column's.
Drul_array<Skyline>
Spacing_interface::skylines (Grob *me, Grob *right_col)
{
  // Broken wishes keep no items: the unbroken one has them, and its
  // separation items give their pieces for our sides.
  Grob *orig = me->original () ? me->original () : me;
  Item *me_item = dynamic_cast<Item *> (me);
  Item *rc_item = dynamic_cast<Item *> (right_col);
  Drul_array<Direction> const break_dirs (
    me_item ? me_item->break_status_dir () : CENTER,
    rc_item ? rc_item->break_status_dir () : CENTER);
  Drul_array<Skyline> result {Skyline (RIGHT), Skyline (LEFT)};
  Drul_array<std::vector<Grob *>> const items (
    extract_grob_array (orig, "left-items"),
    extract_grob_array (orig, "right-items"));
  Grob *system = me->get_system ();
  Drul_array<Grob *> const columns (me_item ? me_item->get_column () : nullptr,
                                    right_col);
  SCM const separation = vo_symbol2scm ("separation-item-interface");
  for (Direction d : {LEFT, RIGHT})
    for (Grob *found : items[d])
      {
        Item *g = dynamic_cast<Item *> (found);
        if (g && break_dirs[d] != CENTER)
          if (Item *piece = g->find_prebroken_piece (break_dirs[d]))
            g = piece;
        // This comes after the swap for a piece, since it is the piece's column that has to match.
        // Right items that lie in other columns than right_col drop out here.
        if (!g || !g->internal_has_interface (separation)
            || !columns[d] || g->get_column () != columns[d])
          continue;
        Skyline_pair const *sp
          = unsmob<Skyline_pair> (get_property (g, "horizontal-skylines"));
        Grob *ycommon
          = common_refpoint_of_array (extract_grob_array (g, "elements"), g, Y);
        double const shift
          = ycommon->pure_relative_y_coordinate (system, 0, INT_MAX);
        // The item's skyline is relative to ycommon, the result to the system. The result is moved
        // into the item's frame for the merges and back afterwards: with a shift of 3, what lay at
        // 5 is merged at 2 and returns to 5, while the item's own 1 ends at 4. The two shifts must
        // stay paired around both merges.
        result[d].shift (-shift);
        if (sp)
          result[d].merge ((*sp)[-d]);
        else
          g->programming_error ("separation item has no skyline");
        // Asks with the unbroken item found, not its piece g, against the first of the left items;
        // with no left items there is nothing to ask about.
        if (d == RIGHT && !items[LEFT].empty ())
          result[d].merge (
            Separation_item::conditional_skyline (found, items[LEFT][0]));
        result[d].shift (shift);
      }
  return result;
}

// A negative distance, where the outlines would let the columns overlap, counts as 0.
double
Spacing_interface::minimum_distance (Grob *me, Grob *right_col)
{
  Drul_array<Skyline> const s = skylines (me, right_col);
  return std::max (0.0, s[LEFT].distance (s[RIGHT]));
}

namespace
{
// Walks depth first, so the output follows the order of the arrays. A note column is taken whole
// and not searched further, even if it is a separation item too; one reached by two ways is listed
// twice.
void
get_note_columns (std::vector<Grob *> const &elts, std::vector<Item *> *out,
                  int depth)
{
  // Separation items nest only a level or two; a deeper chain is a cycle.
  if (depth > 100)
    return;
  SCM const note_column = vo_symbol2scm ("note-column-interface");
  SCM const separation = vo_symbol2scm ("separation-item-interface");
  for (Grob *g : elts)
    {
      if (!g)
        continue;
      if (g->internal_has_interface (note_column))
        {
          if (Item *it = dynamic_cast<Item *> (g))
            out->push_back (it);
        }
      else if (g->internal_has_interface (separation))
        get_note_columns (extract_grob_array (g, "elements"), out, depth + 1);
    }
}
} // namespace

std::vector<Item *>
Spacing_interface::left_note_columns (Grob *me)
{
  std::vector<Item *> out;
  get_note_columns (extract_grob_array (me, "left-items"), &out, 0);
  return out;
}

// No column is compared here, so the result may mix note columns of several columns, unlike what
// skylines merges for one right column.
std::vector<Item *>
Spacing_interface::right_note_columns (Grob *me)
{
  std::vector<Item *> out;
  get_note_columns (extract_grob_array (me, "right-items"), &out, 0);
  return out;
}

ADD_INTERFACE (Spacing_interface,
               "This object calculates the desired and minimum distances"
               " between two columns.",
               "left-items right-items ");
