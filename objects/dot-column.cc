/*
 * Settles where the dots of a column go, in both axes. add_head registers a head or rest and its
 * dot with the column; calc_positioning_done later reads those lists. It turns heads, stems and
 * flags into boxes, feeds the dots one by one into a Dot_configuration that pushes them off lines
 * and each other, and writes the resulting positions back. The column as a whole then moves right
 * until it clears the boxes at the occupied positions.
 */
#include "dot-column.hh"

#include "axis-group-interface.hh"
#include "directional-element-interface.hh"
#include "dot-configuration.hh"
#include "dot-formatting-problem.hh"
#include "grob-interface.hh"
#include "pointer-group-interface.hh"
#include "rhythmic-head.hh"
#include "side-position-interface.hh"
#include "staff-symbol-referencer.hh"
#include "stem.hh"
#include "warn.hh"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace
{
// Stems in the order they were made.
struct Serial_less
{
  bool operator() (Grob *a, Grob *b) const { return a->serial () < b->serial (); }
};
} // namespace

VO_MAKE_SCHEME_CALLBACK (Dot_column, calc_positioning_done, 1);
SCM
Dot_column::calc_positioning_done (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Dot_column::calc_positioning_done");

  // The value is dropped: the read is there to have the note collision settle first, since the X
  // extents taken below depend on where the heads end up.
  if (Grob *collision = unsmob<Grob> (get_object (me, "note-collision")))
    (void) get_property (collision, "positioning-done");

  // Set before the work starts, so that a request for this property made during the work finds a
  // value and does not enter the callback again.
  set_property (me, "positioning-done", SCM_BOOL_T);

  std::vector<Grob *> dots = extract_grob_array (me, "dots");

  // Holds stems, not heads: a stem enters when one of the dots belongs to its first head.
  std::vector<Grob *> main_heads;
  Grob *commonx = me;
  for (Grob *dot : dots)
    {
      Grob *head = dot->get_parent (Y);
      if (!head)
        continue;
      commonx = head->common_refpoint (commonx, X);
      if (Grob *stem = unsmob<Grob> (get_object (head, "stem")))
        {
          commonx = stem->common_refpoint (commonx, X);
          if (Stem::first_head (stem) == head)
            main_heads.push_back (stem);
        }
    }

  // Collects the extents of first heads and of rests. Its right edge becomes the least distance of
  // the column at every staff position, even where no box lies.
  Interval base_x;
  for (Grob *stem : main_heads)
    if (Grob *fh = Stem::first_head (stem))
      base_x.unite (fh->extent (commonx, X));

  // X is measured from commonx, Y in staff positions, that is half staff spaces, because the dots
  // are looked up by staff position.
  std::vector<Box> boxes;
  std::set<Grob *, Serial_less> stems;
  double ss = 0;
  for (Grob *s : extract_grob_array (me, "side-support-elements"))
    {
      if (ss == 0 && s)
        ss = Staff_symbol_referencer::staff_space (s);
      if (!s)
        programming_error ("unknown grob in dot col support");
      else if (has_named_interface (s, "rest-interface"))
        base_x.unite (s->extent (commonx, X));
      else if (has_named_interface (s, "stem-interface"))
        {
          Direction const d = get_grob_direction (s);
          Interval const hp = Stem::head_positions (s);
          if (hp.is_empty ())
            continue;
          // Starts from the head at the far end from the stem's tip and covers 7 positions towards
          // the tip. An up stem with heads at 0 and 4 gives 0 to 7; a stem without direction gives
          // just a point.
          double const p = d == DOWN ? hp[UP] : hp[DOWN];
          Interval y (p, p);
          if (d)
            y.add_point (p + 7 * d);
          y.translate (Staff_symbol_referencer::get_position (s));
          boxes.push_back (Box (s->extent (commonx, X), y));
          stems.insert (s);
        }
      else if (has_named_interface (s, "note-head-interface"))
        {
          // A head reaches a little beyond its neighbouring positions: one at 2 blocks 0.9 to 3.1,
          // so dots at 1 and 3 must clear it too.
          double const q = Staff_symbol_referencer::get_position (s);
          boxes.push_back (
            Box (s->extent (commonx, X), Interval (q - 1.1, q + 1.1)));
          if (Grob *stem = unsmob<Grob> (get_object (s, "stem")))
            stems.insert (stem);
        }
    }

  for (Grob *stem : stems)
    if (Grob *flag = Stem::flag (stem))
      {
        Grob *commony = stem->common_refpoint (flag, Y);
        Interval y = flag->extent (commony, Y);
        if (!y.is_empty () && ss != 0)
          {
            // Converts from the layout's length unit to staff positions: with a staff space of 1,
            // a flag from 1.5 to 3 covers 3 to 6. A negative staff space would reverse the ends,
            // hence the swap.
            y = Interval (y[DOWN] * 2 / ss, y[UP] * 2 / ss);
            if (y[LEFT] > y[RIGHT])
              y.swap ();
          }
        boxes.push_back (Box (flag->extent (commonx, X), y));
      }

  // The trimming below takes dots from both ends of this order, and the configuration is filled in
  // it. Equal positions keep their order.
  std::stable_sort (dots.begin (), dots.end (),
                    &Staff_symbol_referencer::pure_position_less);

  // A negative or non-integer limit leaves every dot in place.
  SCM limit = get_property (me, "chord-dots-limit");
  if (is_scm<int> (limit) && from_scm<int> (limit) >= 0)
    {
      int const l = from_scm<int> (limit);
      std::map<Grob *, std::vector<Grob *>, Serial_less> dots_each_stem;
      for (Grob *stem : main_heads)
        dots_each_stem[stem];
      for (Grob *dot : dots)
        if (Grob *head = dot->get_parent (Y))
          if (Grob *stem = unsmob<Grob> (get_object (head, "stem")))
            {
              auto it = dots_each_stem.find (stem);
              if (it != dots_each_stem.end ())
                it->second.push_back (dot);
            }
      for (auto &[stem, group] : dots_each_stem)
        {
          double const span = Stem::head_positions (stem).length ();
          // The room grows with the spread of the stem's heads. Heads spanning 4 positions with a
          // limit of 3 give (4 + 3 + 2) / 2 = 4 dots; the division rounds down.
          long const room
            = (static_cast<long> (std::min (span, 1e9)) + l + 2) / 2;
          std::vector<Grob *> left (group);
          long m = static_cast<long> (left.size ()) - room;
          while (m > 0 && !left.empty ())
            {
              // Surplus dots go alternately from the two ends, the last one always from the back.
              // With two too many, m = 2 removes the front and m = 1 the back, so the middle of
              // the chord keeps its dots.
              if (m % 2 == 0)
                {
                  left.front ()->suicide ();
                  left.erase (left.begin ());
                }
              else
                {
                  left.back ()->suicide ();
                  left.pop_back ();
                }
              m--;
            }
        }
    }

  // Dots killed above must not take up a position in the configuration.
  std::erase_if (dots, [] (Grob *d) { return !d->is_live (); });
  // Brings each dot to X coordinate 0 relative to the column, so that the single translation at
  // the end aligns them all.
  for (Grob *dot : dots)
    dot->translate_axis (-dot->relative_coordinate (me, X), X);

  // The configuration keeps a pointer to the problem, so the problem has to be declared first and
  // outlive it.
  Dot_formatting_problem problem (boxes, base_x);
  Dot_configuration cfg (problem);
  for (Grob *dot : dots)
    {
      Grob *head = dot->get_parent (Y);
      Direction dir = CENTER;
      if (has_named_interface (head, "note-head-interface"))
        {
          SCM d = get_property (dot, "direction");
          if (is_scm<Direction> (d))
            dir = from_scm<Direction> (d);
        }
      // The staff-position property is a shift added to the dot's own position, cut towards zero:
      // 1.7 adds 1 and -1.7 adds -1. Values of 1e9 or more in size, and NaN, are ignored.
      int p = Staff_symbol_referencer::pure_get_rounded_position (dot);
      SCM sp = get_property (dot, "staff-position");
      if (scm_is_real (sp))
        {
          double const t = std::trunc (scm_to_double (sp));
          if (std::abs (t) < 1e9)
            p += static_cast<int> (t);
        }
      Dot_position dp;
      dp.dir_ = dir;
      dp.pos_ = p;
      dp.dot_ = dot;
      // Empties p before the assignment, which would otherwise overwrite a dot already there. The
      // second call, after the dot is in, moves the new dot itself off a staff line; kievan dots
      // may stay on it.
      cfg.remove_collision (p);
      cfg[p] = dp;
      if (Staff_symbol_referencer::on_line (dot, p)
          && !scm_is_eq (get_property (dot, "style"), vo_symbol2scm ("kievan")))
        cfg.remove_collision (p);
    }

  // The key is the settled position, while dp.pos_ still holds the one asked for.
  for (auto const &[pos, dp] : cfg)
    Staff_symbol_referencer::pure_set_position (dp.dot_, pos);

  // x_offset is measured from commonx, so the column's present coordinate is subtracted to get the
  // distance still to go.
  me->translate_axis (cfg.x_offset () - me->relative_coordinate (commonx, X),
                      X);
  return SCM_BOOL_T;
}

// A head without a dot is not registered at all, so it does not count as support either. The dot
// of a rest is moved by the rest's width at once, whereas other dots get their X offset from a
// callback.
void
Dot_column::add_head (Grob *me, Grob *head)
{
  Grob *d = unsmob<Grob> (get_object (head, "dot"));
  if (!d)
    return;
  Side_position_interface::add_support (me, head);
  Pointer_group_interface::add_grob (me, vo_symbol2scm ("dots"), d);
  set_property (d, "Y-offset", Grob::x_parent_positioning_proc);
  if (has_named_interface (head, "rest-interface"))
    d->translate_axis (head->extent (head, X).length (), X);
  else
    set_property (d, "X-offset", Grob::x_parent_positioning_proc);
  Axis_group_interface::add_element (me, d);
}

ADD_INTERFACE (Dot_column,
               "Group dot objects so they form a column, and position dots so"
               " they do not clash with staff lines.",
               "chord-dots-limit dots positioning-done direction"
               " note-collision ");
