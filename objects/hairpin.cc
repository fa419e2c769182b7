/*
 * Draws a hairpin as two mirrored lines, and supplies its height estimate and the padding it keeps
 * at a line break. Print first settles whether the right end really goes on in the next line, then
 * finds the X position of both ends from what stands there. From these positions, the break state
 * and the grow direction it builds the wedge. At a break the right end is pulled in by
 * broken-bound-padding, the kind of value that broken_bound_padding computes.
 */
#include "hairpin.hh"

#include "axis-group-interface.hh"
#include "directional-element-interface.hh"
#include "grob-array.hh"
#include "grob-interface.hh"
#include "international.hh"
#include "item.hh"
#include "line-interface.hh"
#include "lookup.hh"
#include "note-column.hh"
#include "paper-column.hh"
#include "spanner.hh"
#include "staff-symbol-referencer.hh"
#include "stencil.hh"
#include "system.hh"

#include <algorithm>

namespace
{
double
real_or (SCM x, double fallback)
{
  return scm_is_real (x) ? scm_to_double (x) : fallback;
}

SCM
vo_car (SCM x)
{
  return SCM_CAR (x);
}

SCM
vo_cdr (SCM x)
{
  return SCM_CDR (x);
}

std::vector<Grob *>
grobs_of (Grob *me, char const *name)
{
  if (Grob_array *a
      = unsmob<Grob_array> (me->internal_get_object (scm_from_utf8_symbol (name))))
    return a->array ();
  return {};
}

bool
is_text (Grob *g)
{
  return g->internal_has_interface (vo_symbol2scm ("text-interface"));
}

bool
is_hairpin (Grob *g)
{
  return g->internal_has_interface (vo_symbol2scm ("hairpin-interface"));
}
} // namespace

VO_MAKE_SCHEME_CALLBACK (Hairpin, print, 1);
SCM
Hairpin::print (SCM smob)
{
  Spanner *me = vo_smob_arg<Spanner> (smob, 1, "Hairpin::print");
  SCM const s = get_property (me, "grow-direction");
  if (!scm_is_exact_integer (s) || !scm_is_signed_integer (s, -1, 1))
    {
      me->suicide ();
      return SCM_EOL;
    }
  int const grow = scm_to_int (s);
  double const padding = real_or (get_property (me, "bound-padding"), 0.5);

  Drul_array<bool> broken;
  Drul_array<Item *> bounds;
  for (Direction d : {LEFT, RIGHT})
    {
      bounds[d] = me->get_bound (d);
      broken[d] = bounds[d] && bounds[d]->break_status_dir () != CENTER;
    }
  if (!bounds[LEFT] || !bounds[RIGHT])
    {
      me->suicide ();
      return SCM_EOL;
    }
  if (broken[RIGHT])
    {
      // Reading after-line-breaking lets the neighbour's callback run, which may remove it, so
      // is_live must be asked afterwards. Without a live piece to follow, this one closes as if it
      // ended here.
      Spanner *next = me->broken_neighbor (RIGHT);
      if (!next)
        broken[RIGHT] = false;
      else
        {
          (void) get_property (next, "after-line-breaking");
          broken[RIGHT] = next->is_live ();
        }
    }

  Grob *common = bounds[LEFT]->common_refpoint (bounds[RIGHT], X);
  SCM const ct = get_property (me, "circled-tip");
  bool const circled = !scm_is_null (ct) && scm_is_true (ct);
  double const h
    = real_or (get_property (me, "height"), 0.2)
      * Staff_symbol_referencer::staff_space (me);
  double const r = 0.525 * h;
  double const t
    = circled ? real_or (get_property (me, "thickness"), 1)
                  * Staff_symbol_referencer::line_thickness (me)
              : 1;
  Drul_array<double> shorten (0, 0);
  SCM const sp = get_property (me, "shorten-pair");
  if (is_number_pair (sp))
    shorten = Drul_array<double> (scm_to_double (SCM_CAR (sp)),
                                  scm_to_double (SCM_CDR (sp)));

  Drul_array<double> x;
  for (Direction d : {LEFT, RIGHT})
    {
      int const sd = d;
      Item *b = bounds[d];
      Interval const e
        = Axis_group_interface::generic_bound_extent (b, common, X);
      x[d] = b->relative_coordinate (common, X);
      if (broken[d])
        {
          if (d == LEFT)
            x[d] = e[RIGHT];
          else
            {
              // Concurrent hairpins that also end at a break count here, and the largest padding
              // wins: 0 on this one and 0.25 on another give 0.25.
              double bbp
                = real_or (get_property (me, "broken-bound-padding"), 0);
              for (Grob *g : grobs_of (me, "concurrent-hairpins"))
                if (Spanner *c = dynamic_cast<Spanner *> (g))
                  if (c->get_bound (RIGHT)
                      && c->get_bound (RIGHT)->break_status_dir () == LEFT)
                    bbp = std::max (
                      bbp, real_or (get_property (c, "broken-bound-padding"),
                                    0));
              x[d] -= bbp;
            }
        }
      else if (is_text (b))
        {
          // The wedge stops short of the text by the padding: a text from 3 to 5 at the right end
          // with padding 0.5 gives 3 - 0.5 = 2.5. An empty text leaves the bound's own coordinate.
          if (!e.is_empty ())
            x[d] = e[-d] - sd * padding;
        }
      else
        {
          Spanner *adjacent = nullptr;
          // A spanner is adjacent at this end when its opposite bound is in the same column; the
          // first such one decides.
          for (Grob *g : grobs_of (me, "adjacent-spanners"))
            if (Spanner *a = dynamic_cast<Spanner *> (g))
              if (a->get_bound (-d)
                  && a->get_bound (-d)->get_column () == b->get_column ())
                {
                  adjacent = a;
                  break;
                }
          if (adjacent && is_hairpin (adjacent))
            {
              if (circled && grow != d)
                {
                  // The end goes past the middle of the column so that the circle, 2r wide, sits
                  // almost centred on it: with r 0.5 and t 0.1 a left end lies 0.45 before the
                  // middle. The shortening is cleared because it would pull the circle away from
                  // there.
                  x[d] = e.center () + sd * (r - t / 2);
                  shorten[d] = 0;
                }
              else
                x[d] = e.center () - sd * padding / 3;
            }
          else if (adjacent)
            {
              if (d == RIGHT)
                x[d] = e[LEFT] - padding;
            }
          else
            {
              if (d == RIGHT && has_interface<Note_column> (b)
                  && Note_column::has_rests (b))
                x[d] = e[LEFT];
              else
                x[d] = e[d];
              // On notes the wedge runs to the outer edge of the bound; at a non-musical bound it
              // keeps the padding off.
              if (Item::is_non_musical (b))
                x[d] -= sd * padding;
            }
        }
      // As sd is -1 on the left and 1 on the right, a positive shortening moves either end inward.
      x[d] -= sd * shorten[d];
    }

  double width = x[RIGHT] - x[LEFT];
  if (width < 0)
    {
      me->warning (grow < 0 ? _ ("decrescendo too small")
                            : _ ("crescendo too small"));
      width = 0;
    }

  // A broken side neither closes nor opens fully, so that the pieces read as one wedge. With h
  // 0.6, a crescendo over one break goes from 0 to 0.4 on the first line and from 0.2 to 0.6 on
  // the second.
  Direction const tip = grow ? static_cast<Direction> (-grow) : LEFT;
  Direction const open = grow ? static_cast<Direction> (grow) : LEFT;
  bool const continued = broken[tip];
  bool const continuing = broken[open];
  double start, end;
  if (grow < 0)
    {
      start = continuing ? 2 * h / 3 : h;
      end = continued ? h / 3 : 0;
    }
  else
    {
      start = continued ? h / 3 : 0;
      end = continuing ? 2 * h / 3 : h;
    }

  double x0 = 0;
  // The circle is 2r wide and takes its room on the tip side: a crescendo starts its lines at 2r,
  // a decrescendo ends them 2r earlier.
  if (circled && !broken[tip])
    {
      if (grow > 0)
        x0 = 2 * r;
      else if (grow < 0)
        width -= 2 * r;
    }

  Stencil mol = Line_interface::line (me, Offset (x0, start), Offset (width, end));
  mol.add_stencil (
    Line_interface::line (me, Offset (x0, -start), Offset (width, -end)));

  // A circled tip needs a side to sit on: none when the wedge opens nowhere.
  if (circled && grow && !broken[tip])
    {
      Box const box (Interval (-r, r), Interval (-r, r));
      Stencil const circle (box, Lookup::circle (r, t, false).expr ());
      mol.add_at_edge (X, tip, circle, 0);
    }

  // The wedge was built from 0, but the stencil is relative to the left bound, so it moves by the
  // distance from that bound to the left end.
  mol.translate_axis (x[LEFT] - bounds[LEFT]->relative_coordinate (common, X),
                      X);
  return mol.smobbed_copy ();
}

VO_MAKE_SCHEME_CALLBACK (Hairpin, pure_height, 3);
SCM
Hairpin::pure_height (SCM smob, SCM, SCM)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Hairpin::pure_height");
  // The estimate needs no X positions: height 0.5, staff space 1, line thickness 0.1 and thickness
  // 1 give 0.5 + 0.05, so the result is (-0.55 . 0.55).
  double const y
    = real_or (get_property (me, "height"), 0)
        * Staff_symbol_referencer::staff_space (me)
      + Staff_symbol_referencer::line_thickness (me)
          * real_or (get_property (me, "thickness"), 1) / 2;
  return scm_cons (vo_from_double (-y), vo_from_double (y));
}

// Gives half the bound-padding when one span bar joins this staff at the break to its neighbour on
// the side that the Y parent's direction names, and 0 in the other cases, a missing neighbour or
// bar line included.
VO_MAKE_SCHEME_CALLBACK (Hairpin, broken_bound_padding, 1);
SCM
Hairpin::broken_bound_padding (SCM smob)
{
  Spanner *me = vo_smob_arg<Spanner> (smob, 1, "Hairpin::broken_bound_padding");
  Item *r_bound = me->get_bound (RIGHT);
  if (!r_bound || r_bound->break_status_dir () != LEFT)
    {
      me->warning (_ ("Asking for broken bound padding at a non-broken bound."));
      return vo_from_double (0);
    }
  Grob *parent = me->get_parent (Y);
  Direction const dir = parent ? get_grob_direction (parent) : CENTER;
  if (!dir)
    return vo_from_double (0);
  Grob *own = Grob::get_vertical_axis_group (me);
  System *sys = me->get_system ();
  Grob *other = own && sys ? sys->get_neighboring_staff (
                               dir, own, me->spanned_rank_interval ())
                           : nullptr;
  if (!other)
    return vo_from_double (0);
  Drul_array<Grob *> staffs = dir == DOWN ? Drul_array<Grob *> (other, own)
                                          : Drul_array<Grob *> (own, other);
  Drul_array<Grob *> span_bars (nullptr, nullptr);
  for (Direction d : {DOWN, UP})
    {
      std::vector<Grob *> const elts = grobs_of (staffs[d], "elements");
      Grob *bar = nullptr;
      for (auto it = elts.rbegin (); it != elts.rend (); ++it)
        {
          Item *i = dynamic_cast<Item *> (*it);
          if (i && i->internal_has_interface (vo_symbol2scm ("bar-line-interface"))
              && i->break_status_dir () == LEFT)
            {
              bar = i;
              break;
            }
        }
      if (!bar)
        return vo_from_double (0);
      SCM const sb = get_object (bar, "has-span-bar");
      if (!scm_is_pair (sb))
        return vo_from_double (0);
      // The pair holds a staff's span bars on its two sides. The lower staff is read by cdr and
      // the upper by car, so that both name the gap between them.
      Grob *g = unsmob<Grob> (d == DOWN ? vo_cdr (sb) : vo_car (sb));
      if (!g)
        return vo_from_double (0);
      span_bars[d] = g;
    }
  if (span_bars[DOWN] != span_bars[UP])
    return vo_from_double (0);
  return vo_from_double (
    real_or (get_property (me, "bound-padding"), 0.5) / 2);
}

ADD_INTERFACE (Hairpin, "A hairpin crescendo or decrescendo.",
               "adjacent-spanners circled-tip concurrent-hairpins"
               " broken-bound-padding bound-padding grow-direction height"
               " shorten-pair ");
