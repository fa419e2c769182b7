/*
 * Spaces and draws the ledger lines of a staff for the grobs in note-heads. Set_spacing_rods keeps
 * neighbouring columns far enough apart for their ledgers. Print gathers the heads by column rank
 * and side of the staff, trims neighbouring columns against each other, makes room for accidentals
 * and draws what is left. The trimming must follow the gathering, since a column's extent is known
 * only once its heads are united. Print works in the X coordinates of one common refpoint and
 * moves the result to its own at the end.
 */
#include "ledger-line-spanner.hh"

#include "grob-interface.hh"
#include "interval-set.hh"
#include "item.hh"
#include "lookup.hh"
#include "paper-column.hh"
#include "pointer-group-interface.hh"
#include "rod.hh"
#include "spanner.hh"
#include "staff-symbol-referencer.hh"
#include "staff-symbol.hh"
#include "stencil.hh"

#include <cmath>
#include <map>
#include <vector>

namespace
{
double
robust_real (SCM x, double fallback)
{
  return scm_is_real (x) ? scm_to_double (x) : fallback;
}

// One head's share, with extents in the common X coordinates of print; accidental_extent_ stays
// empty for a head without an accidental.
struct Head_data
{
  int position_ = 0;
  std::vector<double> ledger_positions_;
  Interval head_extent_;
  Interval ledger_extent_;
  Interval accidental_extent_;
};

// What the heads of one column on one side of the staff ask for together. The pieces in
// ledger_lines_ are keyed by staff position, so that heads of a chord can share a line.
struct Ledger_request
{
  Interval ledger_extent_;
  Interval head_extent_;
  // The position of the farthest head, not of a ledger. It starts at 0, the middle of the staff,
  // and stays there for a side without heads.
  int max_ledger_position_ = 0;
  std::vector<Head_data> heads_;
  std::map<double, std::vector<Interval>> ledger_lines_;
};

using Ledger_requests = std::map<int, Drul_array<Ledger_request>>;

// The column of a head; null for a head that left the score.
Paper_column *
column_of (Grob *head)
{
  Item *it = to_item (head);
  return it ? it->get_column () : nullptr;
}

// The current column is the left one and the previous column the right one. Heads from 0 to 1.3 in
// both and a min_length of 0.39 give a distance of 1.3 - 0 + 0.39 = 1.69. A side of the staff that
// is empty in either column sets no rod.
void
set_rods (Drul_array<Interval> const &current_extents,
          Drul_array<Interval> const &previous_extents, Item *current_column,
          Item *previous_column, double min_length)
{
  for (Direction d : {UP, DOWN})
    if (!current_extents[d].is_empty () && !previous_extents[d].is_empty ())
      {
        Rod rod;
        rod.distance_ = current_extents[d][RIGHT] - previous_extents[d][LEFT]
                        + min_length;
        rod.item_drul_[LEFT] = current_column;
        rod.item_drul_[RIGHT] = previous_column;
        rod.add_to_cols ();
      }
}
} // namespace

VO_MAKE_SCHEME_CALLBACK (Ledger_line_spanner, set_spacing_rods, 1);
SCM
Ledger_line_spanner::set_spacing_rods (SCM smob)
{
  Spanner *me = to_spanner (
    vo_smob_arg<Grob> (smob, 1, "Ledger_line_spanner::set_spacing_rods"));
  Grob *staff = me ? Staff_symbol_referencer::get_staff_symbol (me) : nullptr;
  if (!staff)
    {
      if (me)
        me->suicide ();
      return SCM_EOL;
    }

  double const min_length_fraction
    = robust_real (get_property (me, "minimum-length-fraction"), 0.15);

  Drul_array<Interval> current_extents;
  Drul_array<Interval> previous_extents;
  Item *previous_column = nullptr;
  Item *current_column = nullptr;
  double current_head_width = 0.0;

  std::vector<Grob *> const heads = extract_grob_array (me, "note-heads");
  // One pass from the last head back: with the heads in time order, a new column lies left of the
  // one before. Heads of one column must follow each other, as a change of column closes it.
  for (auto it = heads.rbegin (); it != heads.rend (); ++it)
    {
      Grob *h = *it;
      Item *column = column_of (h);
      if (!column)
        continue;
      int const pos = Staff_symbol_referencer::get_rounded_position (h);
      if (Staff_symbol::ledger_positions (staff, pos).empty ()
          || h->internal_has_interface (vo_symbol2scm ("ambitus-interface")))
        continue;

      if (column != current_column)
        {
          // On the first two changes previous_extents is still empty, so set_rods leaves the null
          // columns alone.
          set_rods (current_extents, previous_extents, current_column,
                    previous_column,
                    2 * current_head_width * min_length_fraction);
          previous_extents = current_extents;
          current_extents = Drul_array<Interval> ();
          current_head_width = 0.0;
          previous_column = current_column;
          current_column = column;
        }

      Interval const head_extent = h->extent (column, X);
      if (pos != 0)
        {
          Direction const vdir = pos > 0 ? UP : DOWN;
          current_extents[vdir].unite (head_extent);
          current_head_width
            = std::max (current_head_width, head_extent.length ());
        }
    }

  // The loop sets rods when it enters the next column, so the last pair remains to be done here.
  if (previous_column && current_column)
    set_rods (current_extents, previous_extents, current_column,
              previous_column, 2 * current_head_width * min_length_fraction);

  return SCM_UNSPECIFIED;
}

VO_MAKE_SCHEME_CALLBACK (Ledger_line_spanner, print, 1);
SCM
Ledger_line_spanner::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Ledger_line_spanner::print");
  std::vector<Grob *> heads = extract_grob_array (me, "note-heads");
  Grob *staff = Staff_symbol_referencer::get_staff_symbol (me);
  if (heads.empty () || !staff)
    return SCM_EOL;

  double const halfspace = Staff_symbol::staff_space (staff) * 0.5;
  Interval staff_extent = staff->extent (staff, Y);
  if (!staff_extent.is_empty () && halfspace != 0)
    {
      // The extent is turned into staff positions: -2.05 to 2.05 with a halfspace of 0.5 becomes
      // -4.1 to 4.1, so position 4 is inside and 5 outside.
      staff_extent = Interval (staff_extent[DOWN] / halfspace,
                               staff_extent[UP] / halfspace);
      if (staff_extent[LEFT] > staff_extent[RIGHT])
        staff_extent.swap ();
    }

  double const length_fraction
    = robust_real (get_property (me, "length-fraction"), 0.25);

  // Heads that left the score (no column) take no part.
  std::erase_if (heads, [] (Grob *h) { return !column_of (h); });
  if (heads.empty ())
    return SCM_EOL;

  // The refpoint must cover the accidentals too, as their extents are compared with those of the
  // heads below.
  Grob *common_x = common_refpoint_of_array (heads, me, X);
  for (Grob *h : heads)
    if (Grob *g = unsmob<Grob> (get_object (h, "accidental-grob")))
      if (common_x)
        common_x = common_x->common_refpoint (g, X);

  Ledger_requests reqs;
  for (auto it = heads.rbegin (); it != heads.rend (); ++it)
    {
      Grob *h = *it;
      int const pos = Staff_symbol_referencer::get_rounded_position (h);
      std::vector<double> ledger_positions
        = Staff_symbol::ledger_positions (staff, pos, h);
      // A head outside the staff but without ledgers is kept, since its extent still limits the
      // ledgers of neighbouring columns.
      if (ledger_positions.empty () && staff_extent.contains (pos))
        continue;

      Interval const head_extent = h->extent (common_x, X);
      Interval ledger_extent = head_extent;
      ledger_extent.widen (length_fraction * head_extent.length ());

      Direction const vdir = pos < 0 ? DOWN : UP;
      // The column is not null here because heads without one were erased above.
      int const rank = column_of (h)->get_rank ();
      Ledger_request &lr = reqs[rank][vdir];
      lr.ledger_extent_.unite (ledger_extent);
      lr.head_extent_.unite (head_extent);
      if (vdir * pos > vdir * lr.max_ledger_position_)
        lr.max_ledger_position_ = pos;

      Head_data hd;
      hd.position_ = pos;
      hd.ledger_positions_ = ledger_positions;
      hd.head_extent_ = head_extent;
      hd.ledger_extent_ = ledger_extent;
      if (Grob *g = unsmob<Grob> (get_object (h, "accidental-grob")))
        hd.accidental_extent_ = g->extent (common_x, X);
      lr.heads_.push_back (hd);
    }

  // The loop over pairs steps on from the first element, so there must be one.
  if (reqs.empty ())
    return SCM_EOL;

  double const gap = robust_real (get_property (me, "gap"), 0.1);
  for (Direction d : {DOWN, UP})
    for (auto i = reqs.begin (), j = std::next (i); j != reqs.end ();
         i = j, ++j)
      {
        Ledger_request &lr_i = i->second[d];
        Ledger_request &lr_j = j->second[d];
        if (staff_extent.contains (lr_i.max_ledger_position_)
            || staff_extent.contains (lr_j.max_ledger_position_))
          continue;
        double const center
          = (lr_i.head_extent_[RIGHT] + lr_j.head_extent_[LEFT]) / 2;
        auto toward_staff = [] (int p) { return p > 0 ? p - 1 : p + 1; };
        // If either farthest head is just one step outside the staff, both extents may reach the
        // center; otherwise the gap is kept free around it. Head edges at 1.3 and 1.5 put the
        // center at 1.4, and a gap of 0.1 then gives the limits 1.35 and 1.45.
        if (staff_extent.contains (toward_staff (lr_i.max_ledger_position_))
            || staff_extent.contains (toward_staff (lr_j.max_ledger_position_)))
          {
            lr_i.ledger_extent_[RIGHT]
              = std::min (lr_i.ledger_extent_[RIGHT], center);
            lr_j.ledger_extent_[LEFT]
              = std::max (lr_j.ledger_extent_[LEFT], center);
          }
        else
          {
            lr_i.ledger_extent_[RIGHT]
              = std::min (lr_i.ledger_extent_[RIGHT], center - gap / 2);
            lr_j.ledger_extent_[LEFT]
              = std::max (lr_j.ledger_extent_[LEFT], center + gap / 2);
          }
      }

  for (auto &[rank, pair] : reqs)
    for (Direction d : {DOWN, UP})
      {
        Ledger_request &lr = pair[d];
        for (Head_data &h : lr.heads_)
          {
            if (!lr.ledger_extent_.is_empty ())
              h.ledger_extent_.intersect (lr.ledger_extent_);
            bool first = true;
            for (double y : h.ledger_positions_)
              {
                Interval x = h.ledger_extent_;
                // The first ledger position gives way to the accidental and starts no further left
                // than midway between it and the head: an accidental ending at -0.2 and a head
                // starting at 0 give -0.1.
                if (first && !h.accidental_extent_.is_empty ())
                  x[LEFT] = std::max (x[LEFT],
                                      (h.accidental_extent_[RIGHT]
                                       + h.head_extent_[LEFT])
                                        / 2);
                first = false;
                if (!x.is_empty ())
                  lr.ledger_lines_[y].push_back (x);
              }
          }
      }

  double const thick = Staff_symbol::get_ledger_line_thickness (staff);
  Stencil ledgers;
  // Overlapping pieces at one height are merged before drawing, so that heads of a chord do not
  // print the same line twice.
  for (auto &[rank, pair] : reqs)
    for (Direction d : {DOWN, UP})
      for (auto &[y, pieces] : pair[d].ledger_lines_)
        for (Interval const &x : Interval_set::interval_union (pieces).intervals_)
          {
            Stencil line = Lookup::round_filled_box (
              Box (x, Interval (-thick / 2, thick / 2)), thick, me);
            line.translate_axis (y * halfspace, Y);
            ledgers.add_stencil (line);
          }

  ledgers.translate_axis (-me->relative_coordinate (common_x, X), X);
  return ledgers.smobbed_copy ();
}

ADD_INTERFACE (Ledger_line_spanner,
               "This spanner draws the ledger lines of a staff.  This is a"
               " separate grob because it has to process all potential"
               " collisions between all note heads.  The thickness of ledger"
               " lines is controlled by the @code{ledger-line-thickness}"
               " property of the @ref{StaffSymbol} grob.",
               "gap length-fraction minimum-length-fraction note-heads ");

ADD_INTERFACE (Ledgered_interface,
               "Objects that need ledger lines, typically note heads.  See"
               " also @ref{ledger-line-spanner-interface}.",
               "no-ledgers ");
