/*
 * Spreads the fingerings beside a chord so that they neither touch the accidentals nor each other.
 * calc_positioning_done runs three steps in order: clear the accidentals sideways, spread
 * vertically, then snap nearly equal X offsets together. Each step reads the coordinates the
 * previous ones left behind, as the vertical step looks at X overlap and the snapping at final X
 * offsets. All of them work on the list that add_fingering fills.
 */
#include "fingering-column.hh"

#include "directional-element-interface.hh"
#include "grob-array.hh"
#include "grob-interface.hh"
#include "grob.hh"
#include "pointer-group-interface.hh"
#include "side-position-interface.hh"
#include "staff-symbol-referencer.hh"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Returns a new vector, so callers can sort it without reordering the column's own list. A column
// without the list gives an empty one.
std::vector<Grob *>
fingerings_of (Grob *me)
{
  std::vector<Grob *> v;
  if (Grob_array *a = unsmob<Grob_array> (get_object (me, "fingerings")))
    for (std::size_t i = 0; i < a->size (); i++)
      v.push_back (a->grob (i));
  return v;
}

double
real_or (Grob *me, char const *name, double fallback)
{
  SCM const v = me->internal_get_property (scm_from_utf8_symbol (name));
  return scm_is_real (v) ? scm_to_double (v) : fallback;
}
} // namespace

bool
fingering_and_offset_less (Fingering_and_offset const &a,
                           Fingering_and_offset const &b)
{
  return a.offset < b.offset;
}

void
Fingering_column::add_fingering (Grob *column, Grob *fingering)
{
  Pointer_group_interface::add_grob (column, vo_symbol2scm ("fingerings"),
                                     fingering);
  // With the column as X parent, the fingerings move along when it moves sideways.
  fingering->set_parent (column, X);
  set_property (fingering, "Y-offset", Grob::x_parent_positioning_proc);
}

VO_MAKE_SCHEME_CALLBACK (Fingering_column, calc_positioning_done, 1);
SCM
Fingering_column::calc_positioning_done (SCM smob)
{
  Grob *me
    = vo_smob_arg<Grob> (smob, 1, "Fingering_column::calc_positioning_done");
  if (!me->is_live ())
    return SCM_BOOL_T;
  // Set ahead of the three steps, so that asking for it while they run does not start them again.
  set_property (me, "positioning-done", SCM_BOOL_T);
  clear_accidentals (me);
  do_y_positioning (me);
  do_x_positioning (me);
  return SCM_BOOL_T;
}

void
Fingering_column::clear_accidentals (Grob *me)
{
  std::vector<Grob *> const fingerings = fingerings_of (me);
  // The first fingering's direction stands for the whole column.
  if (fingerings.empty () || get_grob_direction (fingerings[0]) != LEFT)
    return;
  // The left edge of the chord's accidentals, from every fingering's
  // supports: the accidental engraver files each sign with all of them.
  std::vector<Grob *> accidentals;
  // The same sign may be collected several times; that does no harm, as only the leftmost edge is
  // used.
  for (Grob *f : fingerings)
    for (Grob *s : Side_position_interface::get_support_set (f))
      if (s && s->is_live ()
          && s->internal_has_interface (vo_symbol2scm ("accidental-interface")))
        accidentals.push_back (s);
  if (accidentals.empty ())
    return;
  std::vector<Grob *> all = fingerings;
  all.insert (all.end (), accidentals.begin (), accidentals.end ());
  Grob *common = common_refpoint_of_array (all, me, X);
  double edge = std::numeric_limits<double>::infinity ();
  for (Grob *a : accidentals)
    {
      Interval const x = a->extent (common, X);
      if (!x.is_empty ())
        edge = std::min (edge, x[LEFT]);
    }
  // The edge is still infinite if no sign had an extent, and then there is nothing to clear.
  if (!std::isfinite (edge))
    return;
  // Each fingering keeps its own padding from the signs, so that the
  // column lines up as one left of them all.
  for (Grob *f : fingerings)
    {
      Interval const x = f->extent (common, X);
      if (x.is_empty ())
        continue;
      // With the signs' edge at -1, padding 0.5 and a staff space of 1 the limit is -1.5. A
      // fingering ending at -1.2 moves by -0.3; one already left of the limit stays.
      double const limit
        = edge - real_or (f, "padding", 0.0)
                   * Staff_symbol_referencer::staff_space (f);
      if (x[RIGHT] > limit)
        f->translate_axis (limit - x[RIGHT], X);
    }
}

void
Fingering_column::do_y_positioning (Grob *me)
{
  std::vector<Grob *> fingerings = fingerings_of (me);
  if (fingerings.size () < 2)
    {
      me->programming_error (
        "This FingeringColumn should have never been created.");
      return;
    }
  Grob *common[2] = {common_refpoint_of_array (fingerings, me, X),
                     common_refpoint_of_array (fingerings, me, Y)};
  double const padding = real_or (me, "padding", 0.2);

  // Equal positions keep the order of `fingerings'.
  std::stable_sort (fingerings.begin (), fingerings.end (),
                    Staff_symbol_referencer::pure_position_less);
  std::size_t const n = fingerings.size ();
  std::vector<double> shift (n, 0.0);
  std::vector<Interval> xs (n), ys (n);
  std::vector<double> refs (n);
  for (std::size_t i = 0; i < n; i++)
    {
      Grob *f = fingerings[i];
      xs[i] = f->extent (common[X], X);
      ys[i] = f->extent (f, Y);
      Grob *parent = f->get_parent (Y);
      // The height each fingering would like to be centred on.
      refs[i] = parent ? parent->relative_coordinate (common[Y], Y) : 0.0;
    }

  auto overlaps = [] (Interval a, Interval const &b) {
    a.intersect (b);
    return !a.is_empty ();
  };

  // Two passes, one stacking upwards and one downwards, each contribute half of the shift, which
  // balances the stack around the wanted heights. Take two overlapping fingerings from 0 to 1,
  // wanted at 0 and 0.5, with padding 0.2. The upward pass gives -0.5 and -0.15, the downward one
  // adds -0.35 and 0. They end at -0.85 to 0.15 and 0.35 to 1.35, exactly 0.2 apart.
  double limit = -std::numeric_limits<double>::infinity ();
  Interval prev;
  for (std::size_t i = 0; i < n; i++)
    {
      // Only the neighbour handled just before is tested. prev starts empty, so the first
      // fingering never counts as overlapping.
      if (overlaps (xs[i], prev))
        limit += ys[i].length () + padding;
      limit = std::max (limit, refs[i]);
      // Here limit is where the top edge goes; in the second pass it is the bottom edge.
      shift[i] += (limit - ys[i][UP] - refs[i]) / 2;
      prev = xs[i];
    }

  limit = std::numeric_limits<double>::infinity ();
  prev = Interval ();
  for (std::size_t i = n; i-- > 0;)
    {
      if (overlaps (xs[i], prev))
        limit -= ys[i].length () + padding;
      limit = std::min (limit, refs[i]);
      shift[i] += (limit - ys[i][DOWN] - refs[i]) / 2;
      prev = xs[i];
    }

  for (std::size_t i = 0; i < n; i++)
    fingerings[i]->translate_axis (shift[i], Y);
}

void
Fingering_column::do_x_positioning (Grob *me)
{
  std::vector<Grob *> const fingerings = fingerings_of (me);
  if (fingerings.empty ())
    return;
  Grob *common = common_refpoint_of_array (fingerings, me, X);
  double const snap = real_or (me, "snap-radius", 0.3);

  std::vector<Fingering_and_offset> records;
  for (Grob *f : fingerings)
    records.emplace_back (f, f->relative_coordinate (common, X));
  std::stable_sort (records.begin (), records.end (),
                    fingering_and_offset_less);
  // Snapping takes over the offset of the record before, so the first record is the anchor: the
  // rightmost for a column on the right, otherwise the leftmost.
  if (get_grob_direction (fingerings[0]) == RIGHT)
    std::reverse (records.begin (), records.end ());

  for (std::size_t i = 1; i < records.size (); i++)
    {
      double const d = std::fabs (records[i].offset - records[i - 1].offset);
      // The comparison uses the predecessor's offset after its own snapping, so a long row cannot
      // creep together. Offsets 0, 0.2 and 0.4 with radius 0.3 become 0, 0 and 0.4.
      if (d < snap && d > 0.00001)
        records[i].offset = records[i - 1].offset;
    }

  for (Fingering_and_offset const &r : records)
    r.fingering->translate_axis (
      r.offset - r.fingering->relative_coordinate (common, X), X);
}

ADD_INTERFACE (Fingering_column,
               "Makes sure that fingerings placed laterally do not collide"
               " and that they are flush if necessary.",
               "padding positioning-done snap-radius ");
