// The spring of one voice from its notes to the next column: clearance
// by outlines, ideal distance from the right edge of the head, and the
// optical correction for the stem directions of consecutive notes.

#include "note-spacing.hh"

#include "bar-line.hh"
#include "directional-element-interface.hh"
#include "grob-interface.hh"
#include "item.hh"
#include "note-column.hh"
#include "paper-column.hh"
#include "pointer-group-interface.hh"
#include "spacing-interface.hh"
#include "spanner.hh"
#include "staff-spacing.hh"
#include "staff-symbol-referencer.hh"
#include "stem.hh"
#include "warn.hh"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// An unset or non-numeric property reads as 0, which switches off the correction that is
// multiplied by it.
double
number_property (Grob *me, SCM sym)
{
  SCM const v = me->internal_get_property (sym);
  return scm_is_real (v) ? scm_to_double (v) : 0.0;
}

double
knee_correction (Grob *me, Grob *right_stem, double increment)
{
  double w = increment;
  if (Grob *head = right_stem ? Stem::support_head (right_stem) : nullptr)
    {
      Item *head_item = dynamic_cast<Item *> (head);
      Grob *col = head_item ? head_item->get_column () : nullptr;
      Interval const hext = col ? head->extent (col, X) : Interval ();
      w = (hext.is_empty () ? increment : hext[RIGHT])
          - Stem::thickness (right_stem);
    }
  return -w * double (get_grob_direction (right_stem))
         * number_property (me, vo_symbol2scm ("knee-spacing-correction"));
}

double
different_directions_correction (Grob *me, Drul_array<Interval> stem_posns,
                                 Direction left_stem_dir)
{
  Interval o = stem_posns[LEFT];
  o.intersect (stem_posns[RIGHT]);
  if (o.is_empty ())
    return 0.0;
  return std::min (std::fabs (o.length ()) / 7.0, 1.0) * double (left_stem_dir)
         * number_property (me, vo_symbol2scm ("stem-spacing-correction"));
}

// Counts only when the heads of the two sides lie more than one position apart. Left heads at -1
// to 1 and right heads at 4 to 6 leave a gap of 3 and give plus the property; a right side that
// lies lower gives minus, and a gap of exactly 1 gives 0.
double
same_direction_correction (Grob *me, Drul_array<Interval> head_posns)
{
  if (head_posns[LEFT].is_empty () || head_posns[RIGHT].is_empty ())
    return 0.0;
  Interval overlap = head_posns[LEFT];
  overlap.intersect (head_posns[RIGHT]);
  if (!overlap.is_empty ())
    return 0.0;
  double gap;
  double sign;
  if (head_posns[LEFT][DOWN] > head_posns[RIGHT][UP])
    {
      gap = head_posns[LEFT][DOWN] - head_posns[RIGHT][UP];
      sign = -1.0;
    }
  else
    {
      gap = head_posns[RIGHT][DOWN] - head_posns[LEFT][UP];
      sign = 1.0;
    }
  return gap > 1 ? sign * number_property (me, vo_symbol2scm ("same-direction-correction"))
                 : 0.0;
}

// The stem's vertical span over the whole score, in staff positions.
Interval
stem_positions (Grob *stem)
{
  Interval ext = stem->maybe_pure_extent (stem, Y, true, 0, INT_MAX);
  double const space = Staff_symbol_referencer::staff_space (stem);
  if (ext.is_empty () || space == 0.0)
    return Interval ();
  // Two staff positions make one staff space: an extent of 0.5 to 4 with a space of 1 becomes 1 to
  // 8.
  double const a = ext[DOWN] * 2 / space;
  double const b = ext[UP] * 2 / space;
  return Interval (std::min (a, b), std::max (a, b));
}
} // namespace

void
Note_spacing::stem_dir_correction (Grob *me, Item *rcolumn, double increment,
                                   double *space)
{
  Drul_array<Direction> stem_dirs (CENTER, CENTER);
  Drul_array<Interval> stem_posns;
  Drul_array<Interval> head_posns;
  Drul_array<Grob *> stems (nullptr, nullptr);
  Drul_array<Grob *> beams (nullptr, nullptr);
  bool acc_right = false;

  Interval bar_posns;
  Interval ext;
  Item *bar = Spacing_interface::extremal_break_aligned_grob (
    me, RIGHT, rcolumn->break_status_dir (), &ext);
  if (bar && bar->get_column () == rcolumn)
    bar_posns = Staff_spacing::bar_y_positions (bar);

  SCM const note_column = vo_symbol2scm ("note-column-interface");
  for (Direction d : {LEFT, RIGHT})
    {
      std::vector<Grob *> const items
        = d == LEFT ? extract_grob_array (me, "left-items")
                    : extract_grob_array (me, "right-items");
      for (Grob *g : items)
        {
          Item *it = dynamic_cast<Item *> (g);
          if (!it || !it->internal_has_interface (note_column))
            continue;
          if (d == RIGHT)
            {
              if (it->get_column () != rcolumn)
                continue;
              if (Note_column::accidentals (it))
                acc_right = true;
            }
          Grob *stem = Note_column::get_stem (it);
          // This leaves the function, not just the item: one note without a visible stem drops the
          // correction for both sides, and *SPACE stays as it was. The same goes for mixed stem
          // directions on one side and for an unbeamed left stem of an eighth or shorter.
          if (!stem || !stem->is_live () || Stem::is_invisible (stem))
            return;
          stems[d] = stem;
          beams[d] = Stem::get_beam (stem);
          Direction const sd = get_grob_direction (stem);
          if (stem_dirs[d] && stem_dirs[d] != sd)
            return;
          stem_dirs[d] = sd;
          if (d == LEFT && Stem::duration_log (stem) > 2 && !beams[d])
            return;
          Interval const hp = Stem::head_positions (stem);
          if (!hp.is_empty ())
            {
              stem_posns[d] = stem_positions (stem);
              head_posns[d].unite (hp);
            }
        }
    }

  if (!bar_posns.is_empty ())
    {
      // The bar line plays a stem opposite to the left one, so the product below becomes -1 if the
      // left side has a direction. Doubling brings its span to the scale of staff positions.
      stem_posns[RIGHT] = Interval (bar_posns[DOWN] * 2, bar_posns[UP] * 2);
      stem_dirs[RIGHT] = -stem_dirs[LEFT];
    }

  double correction = 0.0;
  // Opposite stems give -1, equal ones 1, and a side without a stem 0, which matches no case and
  // corrects nothing.
  int const p = int (stem_dirs[LEFT]) * int (stem_dirs[RIGHT]);
  if (p == -1 && beams[LEFT] && beams[LEFT] == beams[RIGHT])
    correction = knee_correction (me, stems[RIGHT], increment);
  else if (p == -1)
    {
      correction = different_directions_correction (me, stem_posns,
                                                    stem_dirs[LEFT]);
      if (!bar_posns.is_empty ())
        correction *= 0.5;
    }
  else if (p == 1 && !acc_right)
    correction = same_direction_correction (me, head_posns);
  *space += correction;
}

Spring
Note_spacing::get_spacing (Grob *me, Item *right_col, Spring base,
                           double increment)
{
  double left_head_end = 0.0;
  for (Item *nc : Spacing_interface::left_note_columns (me))
    {
      Grob *g = Note_column::get_rest (nc);
      if (!g)
        g = Note_column::first_head (nc);
      if (!g)
        continue;
      // The edge is measured from the column, which makes sense only if the column is the grob's
      // ancestor in X.
      Paper_column *col = nc->get_column ();
      if (col && g->common_refpoint (col, X) == col)
        left_head_end = g->extent (col, X)[RIGHT];
      else
        programming_error ("Note_spacing::get_spacing (): Common refpoint"
                           " incorrect");
    }

  // The real right edge of the head replaces the increment: a base of 3.0, an increment of 1.2 and
  // an edge at 1.3 give 3.1.
  double ideal = base.distance () - increment + left_head_end;
  Drul_array<Skyline> const skys = Spacing_interface::skylines (me, right_col);
  SCM const pad = get_property (right_col, "skyline-vertical-padding");
  double const min = std::max (
    0.0, skys[LEFT].distance (skys[RIGHT],
                              scm_is_real (pad) ? scm_to_double (pad) : 0.0));
  base.set_min_distance (min);

  if (!Paper_column::is_musical (right_col) && !skys[RIGHT].is_empty ()
      && scm_is_eq (get_property (me, "space-to-barline"), SCM_BOOL_T))
    {
      // With a bar line, the ideal distance is measured to its left edge instead of the column's
      // origin. Without one, the column's right edge is taken off, but no further than halfway to
      // the minimum: a minimum of 2, an ideal of 4 and an edge at 1.5 give 3, not 2.5.
      Grob *bar = Pointer_group_interface::find_grob (
        right_col, vo_symbol2scm ("elements"), Bar_line::non_empty_barline);
      if (bar)
        ideal -= bar->extent (right_col, X)[LEFT];
      else
        ideal = std::max ((min + ideal) * 0.5,
                          ideal - right_col->extent (right_col, X)[RIGHT]);
    }

  stem_dir_correction (me, right_col, increment, &ideal);
  // The corrections can be negative, so the result is held at 0 or above.
  base.set_distance (std::max (ideal, 0.0));
  return base;
}

ADD_INTERFACE (Note_spacing,
               "This object calculates spacing wishes for individual voices.",
               "knee-spacing-correction left-items right-items"
               " same-direction-correction stem-spacing-correction"
               " space-to-barline ");
