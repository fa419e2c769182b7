/*
 * Moves colliding rests vertically when a rest's offset is asked for. Columns are collected by
 * add_column, which chains a callback onto the rest's Y offset; that callback puts the rest in its
 * starting place and then reads the collision's positioning-done, which leads to
 * calc_positioning_done. With no notes present the rests are spread from each other, otherwise
 * each rest is moved away from the notes. Extents are measured against a common refpoint, while
 * moves are made in half staff spaces through Rest::translate.
 */
#include "rest-collision.hh"

#include "directional-element-interface.hh"
#include "grob-interface.hh"
#include "guarded-callback.hh"
#include "international.hh"
#include "item.hh"
#include "note-column.hh"
#include "pointer-group-interface.hh"
#include "rest.hh"
#include "staff-symbol-referencer.hh"
#include "stencil.hh"
#include "unpure-pure-container.hh"
#include "vora-imports.hh"
#include "vora-modules.hh"
#include "warn.hh"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vora
{
// Defined by the data files; #f where they are not loaded.
Scm_variable pure_chain_offset_callback (module, "pure-chain-offset-callback",
                                         SCM_BOOL_F);
} // namespace Vora

namespace
{
// The shift belongs to the note column, which is the rest's X parent, so the parents are compared.
bool
rest_shift_less (Grob *const &a, Grob *const &b)
{
  return Note_column::shift_less (a->get_parent (X), b->get_parent (X));
}

// The move of a half-space count that may be huge or not finite.
int
half_spaces (double v)
{
  // NaN is the one value unequal to itself; clamp would let it through, and casting it to int is
  // undefined.
  if (!(v == v))
    return 0;
  return static_cast<int> (std::clamp (v, -1e6, 1e6));
}

// A rest's extent relative to COMMON.  The height of a half or whole
// rest depends on where it stands (a ledger); when that height is being
// worked out, which is what placed the rests, its height without the
// ledger serves.
Interval
rest_extent (Grob *rest, Grob *common)
{
  if (!scm_is_eq (get_property_data (rest, "Y-extent"),
                  calculation_in_progress_marker ()))
    return rest->extent (common, Y);
  Interval e
    = unsmob<Stencil> (Rest::brew_internal_stencil (rest, false))->extent (Y);
  if (!e.is_empty ())
    e.translate (rest->relative_coordinate (common, Y));
  return e;
}

SCM
unmoved (SCM, SCM)
{
  return vo_from_double (0.0);
}

SCM
positioning_fallback (SCM)
{
  return SCM_BOOL_T;
}

// Rests are sorted by column shift on each side, the last of each side are parted first, and the
// others are then stacked outward from them. A rest without a direction is warned about and left
// where it is; if either side is empty nothing moves.
void
rests_against_rests (Grob *me, std::vector<Grob *> const &rest_columns)
{
  Drul_array<std::vector<Grob *>> rests;
  for (Grob *col : rest_columns)
    {
      Grob *rest = Note_column::get_rest (col);
      Direction const d = get_grob_direction (rest);
      if (!d)
        {
          rest->warning (
            _ ("cannot resolve rest collision: rest direction not set"));
          continue;
        }
      rests[d].push_back (rest);
    }
  for (Direction d : {DOWN, UP})
    std::stable_sort (rests[d].begin (), rests[d].end (), rest_shift_less);

  if (rests[DOWN].empty () || rests[UP].empty ())
    {
      for (Direction d : {DOWN, UP})
        if (rests[d].size () >= 2)
          rests[d].front ()->warning (_ ("too many colliding rests"));
      return;
    }

  std::vector<Grob *> all (rests[DOWN]);
  all.insert (all.end (), rests[UP].begin (), rests[UP].end ());
  Grob *common = common_refpoint_of_array (all, me, Y);
  double const ss = Staff_symbol_referencer::staff_space (me);

  Grob *down = rests[DOWN].back ();
  Grob *up = rests[UP].back ();
  double const diff
    = (rest_extent (down, common)[UP] - rest_extent (up, common)[DOWN]) / ss;
  if (diff > 0)
    {
      // The overlap is split in whole staff spaces, the lower rest moving first. With diff 3, k is
      // 2, so down moves 4 half-spaces and up moves 2; with diff 0.5, down moves 2 and r is -0.5,
      // so up stays.
      int const k = half_spaces (std::ceil (diff / 2));
      Rest::translate (down, -2 * k);
      double const r = diff - k;
      if (r > 0)
        Rest::translate (up, 2 * half_spaces (std::ceil (r)));
    }

  for (Direction d : {DOWN, UP})
    {
      std::vector<Grob *> const &list = rests[d];
      // Goes outward from the middle pair, so n has had its move before r is measured against it.
      // Both lists hold at least one rest here, so size () - 1 can't wrap. A gap of 1.2 moves r by
      // 4 half-spaces.
      for (size_t i = list.size () - 1; i-- > 0;)
        {
          Grob *r = list[i];
          Grob *n = list[i + 1];
          double const gap
            = double (d) * (rest_extent (n, common)[d] - rest_extent (r, common)[-d]) / ss;
          if (gap > 0)
            Rest::translate (r, 2 * d * half_spaces (std::ceil (gap)));
        }
    }
}

void
rests_against_notes (Grob *me, std::vector<Grob *> const &rest_columns,
                     std::vector<Grob *> const &note_columns)
{
  Drul_array<int> counts (0, 0);
  for (Grob *rcol : rest_columns)
    {
      Grob *rest = Note_column::get_rest (rcol);
      Direction d = get_grob_direction (rest);
      if (!d)
        d = Note_column::dir (rcol);
      // Rest::translate would ignore such a rest, so it is neither measured nor counted.
      if (scm_is_number (get_property (rest, "staff-position")))
        continue;

      std::vector<Grob *> cols (note_columns);
      cols.push_back (rcol);
      Grob *common = common_refpoint_of_array (cols, rcol, Y);
      Interval const r = rest_extent (rest, common);
      if (r.is_empty ())
        continue;

      double const ss = Staff_symbol_referencer::staff_space (rcol);
      SCM md = get_property (me, "minimum-distance");
      double const gap = scm_is_real (md) ? scm_to_double (md) * ss : ss;

      Item *rest_item = to_item (rest);
      Paper_column *rest_paper = rest_item ? rest_item->get_column () : nullptr;
      Interval notes;
      for (Grob *c : note_columns)
        {
          Item *ci = to_item (c);
          Paper_column *cp = ci ? ci->get_column () : nullptr;
          // A column pointing away from the rest's side, or standing in another paper column,
          // counts with its first head only; otherwise its whole extent has to be cleared.
          if (Note_column::dir (c) == -d || cp != rest_paper)
            {
              if (Grob *head = Note_column::first_head (c))
                notes.unite (head->extent (common, Y));
              else
                c->programming_error ("Note_column without first_head()");
            }
          else
            notes.unite (c->extent (common, Y));
        }

      int shift = 0;
      if (d)
        {
          // How far the rest's near edge must go to stand gap beyond the notes, at least 0. With
          // notes reaching up to 1, an upper rest starting at 0.5, and gap and staff space both 1,
          // dist is 1.5 and shift is 3.
          double const dist
            = std::max (double (d) * (notes[d] - r[-d]) + gap, 0.0);
          shift = d * half_spaces (std::ceil (dist / (ss / 2)));
          Interval staff = Staff_symbol_referencer::staff_span (rest);
          double const target
            = Staff_symbol_referencer::get_position (rest) + shift;
          // Within one position of the staff the move is rounded up to an even count, so the rest
          // keeps its relation to the lines: 3 becomes 4, and 4 stays. Further out an odd move
          // stands.
          if (!staff.is_empty () && staff[DOWN] - 1 <= target
              && target <= staff[UP] + 1)
            shift = d * 2 * ((std::abs (shift) + 1) / 2);
          Rest::translate (rest, shift);
        }

      // A rest with no direction has not been moved, but is counted with the lower ones.
      int &count = counts[d > 0 ? UP : DOWN];
      if (count > 0)
        rest->warning (_ ("too many colliding rests"));
      count++;
    }
}
} // namespace

void
Rest_collision::add_column (Grob *me, Grob *ncol)
{
  Pointer_group_interface::add_grob (me, vo_symbol2scm ("elements"), ncol);
  // This link is how the offset callback gets from a rest's column back to the collision.
  set_object (ncol, "rest-collision", me->self_cell ());
  if (Grob *rest = unsmob<Grob> (get_object (ncol, "rest")))
    chain_offset_callback (
      rest,
      Unpure_pure_container::make_smob (force_shift_callback_rest_proc,
                                        Vora::pure_chain_offset_callback),
      Y);
}

VO_MAKE_GUARDED_SCHEME_CALLBACK_WITH_OPTARGS (Rest_collision,
                                              force_shift_callback_rest, 1, 1,
                                              unmoved);
SCM
Rest_collision::force_shift_callback_rest (SCM smob, SCM offset)
{
  Grob *rest = vo_smob_arg<Grob> (smob, 1,
                                  "Rest_collision::force_shift_callback_rest");
  // The offset handed in is applied at once, because the collision measures rests where they
  // stand; the 0 returned below keeps it from being counted twice.
  if (scm_is_real (offset))
    rest->translate_axis (scm_to_double (offset), Y);
  Grob *parent = rest->get_parent (X);
  if (parent && has_interface<Note_column> (parent)
      && Note_column::has_rests (parent))
    if (Grob *collision = unsmob<Grob> (get_object (parent, "rest-collision")))
      (void) get_property (collision, "positioning-done");
  return vo_from_double (0.0);
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Rest_collision, calc_positioning_done, 1,
                                 positioning_fallback);
SCM
Rest_collision::calc_positioning_done (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1,
                                "Rest_collision::calc_positioning_done");
  // Set before any work, since measuring a rest can run its offset callback, which reads this
  // property again.
  set_property (me, "positioning-done", SCM_BOOL_T);

  std::vector<Grob *> rest_columns, note_columns;
  for (Grob *col : extract_grob_array (me, "elements"))
    {
      if (!col || !has_interface<Note_column> (col))
        continue;
      if (unsmob<Grob> (get_object (col, "rest")))
        rest_columns.push_back (col);
      else
        note_columns.push_back (col);
    }
  if (rest_columns.size () + note_columns.size () < 2)
    return SCM_BOOL_T;

  if (note_columns.empty ())
    rests_against_rests (me, rest_columns);
  else
    rests_against_notes (me, rest_columns, note_columns);
  return SCM_BOOL_T;
}

ADD_INTERFACE (Rest_collision,
               "Move ordinary rests (not multi-measure nor pitched rests) to"
               " avoid conflicts.",
               "minimum-distance positioning-done elements ");
