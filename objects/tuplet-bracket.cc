/*
 * Chooses the side of a tuplet bracket, finds its ends and slope, and draws it as a bracket or a
 * slur. The note columns, scripts and inner brackets are registered first, and the callbacks read
 * them later. Printing asks for the X-positions and positions, whose callbacks both depend on the
 * direction. The height is found by collecting points the bracket has to clear, in the frame of
 * common reference points, and moving a line with the chosen slope outwards until it passes them.
 * A missing bound or reference point ends a calculation early with a neutral result.
 */
#include "tuplet-bracket.hh"

#include "axis-group-interface.hh"
#include "beam.hh"
#include "bezier.hh"
#include "bracket.hh"
#include "directional-element-interface.hh"
#include "font-interface.hh"
#include "grob-interface.hh"
#include "guarded-callback.hh"
#include "item.hh"
#include "lookup.hh"
#include "moment.hh"
#include "note-column.hh"
#include "output-def.hh"
#include "paper-column.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "staff-symbol-referencer.hh"
#include "stem.hh"
#include "stencil.hh"
#include "text-interface.hh"
#include "warn.hh"

#include <cmath>
#include <limits>

namespace
{
constexpr double inf = std::numeric_limits<double>::infinity ();

// This function and the next three each take the single argument of the callbacks they are
// registered with and return a harmless value: an empty list, UP, false, or a level pair at 0.
SCM
no_value (SCM)
{
  return SCM_EOL;
}

SCM
up_direction (SCM)
{
  return scm_from_int (UP);
}

SCM
not_cross_staff (SCM)
{
  return SCM_BOOL_F;
}

SCM
level_positions (SCM)
{
  return scm_cons (vo_from_double (0.0), vo_from_double (0.0));
}

bool
is_number_pair_value (SCM x)
{
  return scm_is_pair (x) && scm_is_real (scm_car (x))
         && scm_is_real (scm_cdr (x));
}

// A pair of numbers may hold infinities (pairs are let through for
// extents): one here would make an endless bracket.
Drul_array<double>
number_pair_or (SCM x, Drul_array<double> fallback)
{
  if (!is_number_pair_value (x))
    return fallback;
  Drul_array<double> const p (scm_to_double (scm_car (x)),
                              scm_to_double (scm_cdr (x)));
  // One infinite or undefined side discards the whole pair: (0.5 . +inf.0) yields the fallback for
  // both sides, so a result does not mix the two sources.
  return std::isfinite (p[LEFT]) && std::isfinite (p[RIGHT]) ? p : fallback;
}

Drul_array<bool>
boolean_pair (SCM x)
{
  // Both halves must be booleans, so (#t . 3) counts as false on both sides. So does the empty
  // list by which calc_connect_to_neighbors reports that nothing is connected.
  Drul_array<bool> r (false, false);
  if (scm_is_pair (x) && scm_is_bool (scm_car (x)) && scm_is_bool (scm_cdr (x)))
    {
      r[LEFT] = scm_is_eq (scm_car (x), SCM_BOOL_T);
      r[RIGHT] = scm_is_eq (scm_cdr (x), SCM_BOOL_T);
    }
  return r;
}

double
real_or (SCM x, double fallback)
{
  // An unset property reads as the empty list, which is no real number, and so gives the fallback.
  return scm_is_real (x) ? scm_to_double (x) : fallback;
}

// Only UP and DOWN place a bracket; anything else counts as UP.
Direction
bracket_direction (Grob *me)
{
  return get_grob_direction (me) == DOWN ? DOWN : UP;
}

Spanner *
spanner_arg (SCM smob, char const *name)
{
  return to_spanner (vo_smob_arg<Grob> (smob, 1, name));
}

// The bound on SIDE, or its stem when the bracket is on the stem side of
// a visibly stemmed column: a bracket there ends at the stem.
Item *
get_x_bound_item (Spanner *me, Direction side, Direction dir)
{
  Item *g = me->get_bound (side);
  // For a bracket above, a column with a visible stem up gives the stem, while one with its stem
  // down gives the column. The stencil is checked too, because a stem that prints nothing has no
  // edge for the bracket to line up with.
  if (g && has_interface<Note_column> (g))
    if (Item *stem = Note_column::get_stem (g))
      if (Note_column::dir (g) == dir && !Stem::is_invisible (stem)
          && unsmob<Stencil> (get_property (stem, "stencil")))
        return stem;
  return g;
}

Grob *
common_y_of (Grob *me, std::vector<Grob *> const &columns,
             std::vector<Grob *> const &inner)
{
  Grob *commony = common_refpoint_of_array (columns, me, Y);
  commony = common_refpoint_of_array (inner, commony, Y);
  // The staff symbol is included so that its extent can be measured in the same frame as the
  // columns and the inner brackets.
  if (Grob *st = Staff_symbol_referencer::get_staff_symbol (me))
    commony = st->common_refpoint (commony, Y);
  return commony;
}

int
sign_of (double x)
{
  return x > 0 ? 1 : x < 0 ? -1 : 0;
}

Stencil
make_tuplet_slur (Grob *me, Offset start, Offset end,
                  Drul_array<double> shorten)
{
  Offset dz = end - start;
  double const length = dz.length ();
  // Without length there is no direction to shorten along, and the divisions below would be by
  // zero. The negated test also catches a length that is not a number.
  if (!(length > 0))
    return Stencil ();
  // Shortening goes along the line between the ends, not along X: from (0, 0) to (10, 0) with (1,
  // 2) the slur runs from 1 to 8 and its run is 7.
  start += dz * (shorten[LEFT] / length);
  end -= dz * (shorten[RIGHT] / length);
  dz = end - start;
  double const run = dz.length ();
  if (!(run > 0))
    return Stencil ();

  Bezier curve = slur_shape (run, 1.5, 0.33);
  Direction const dir = bracket_direction (me);
  // The flip to the chosen side comes before the rotation, while the curve still lies along the X
  // axis; done afterwards it would mirror the slope as well.
  curve.scale (1, dir);
  // The curve runs along dz: its ends are the end points.
  curve.rotate (std::atan2 (dz[Y], dz[X]) * 180.0 / M_PI);
  // The first control point is read after the rotation and brought to the start point, which puts
  // the other end at the end point.
  curve.translate (start - curve.control_[0]);

  double const t
    = grob_layout_dimension (me, vo_symbol2scm ("line-thickness"), 0.0);
  Stencil stil
    = Lookup::slur (curve, t, t, get_property (me, "dash-definition"));
  // When there is a number, the slur moves away from the notes by the number's padding, or by 0.3
  // if that is unset.
  if (Grob *number = unsmob<Grob> (get_object (me, "tuplet-number")))
    stil.translate_axis (double (dir) * real_or (get_property (number, "padding"), 0.3),
                         Y);
  return stil;
}
} // namespace

void
Tuplet_bracket::add_column (Grob *me, Item *column)
{
  // Columns have to be added from left to right: the other methods take the front and back of this
  // array as the first and last note of the tuplet.
  Pointer_group_interface::add_grob (me, vo_symbol2scm ("note-columns"),
                                     column);
  if (Spanner *s = to_spanner (me))
    add_bound_item (s, column);
}

void
Tuplet_bracket::add_script (Grob *me, Item *script)
{
  Pointer_group_interface::add_grob (me, vo_symbol2scm ("scripts"), script);
}

void
Tuplet_bracket::add_tuplet_bracket (Grob *me, Grob *inner)
{
  // The inner bracket becomes an obstacle for this one, whose height calculation asks for the
  // inner extents and positions. Nesting must therefore not form a circle.
  Pointer_group_interface::add_grob (me, vo_symbol2scm ("tuplets"), inner);
}

Grob *
Tuplet_bracket::get_common_x (Spanner *me)
{
  std::vector<Grob *> const &columns = extract_grob_array (me, "note-columns");
  Grob *commonx = common_refpoint_of_array (columns, me, X);
  // The bounds are included because they need not be among the columns, for instance where a piece
  // ends at a line break or the bracket lasts to a later column.
  for (Direction d : {LEFT, RIGHT})
    if (commonx)
      if (Item *b = me->get_bound (d))
        commonx = commonx->common_refpoint (b, X);
  return commonx;
}

// Finds the beam shared by the first and last stems of an unbroken tuplet. The early returns leave
// equally_long untouched, so callers set it to false beforehand.
Grob *
Tuplet_bracket::parallel_beam (Grob *me_grob,
                               std::vector<Grob *> const &columns,
                               bool *equally_long)
{
  Spanner *me = to_spanner (me_grob);
  if (!me || columns.empty ())
    return nullptr;
  Drul_array<Item *> bounds (me->get_bound (LEFT), me->get_bound (RIGHT));
  // A bound with a break direction sits at a line break, where the bracket does not end on a note
  // of the tuplet.
  for (Direction d : {LEFT, RIGHT})
    if (!bounds[d] || bounds[d]->break_status_dir ())
      return nullptr;

  // The last stem must stand in the column of the right bound. If the bracket lasts beyond its
  // last note, it does not run parallel to the beam, even if that note is on it.
  Item *last_stem = Note_column::get_stem (columns.back ());
  Item *first_stem = Note_column::get_stem (columns.front ());
  if (!last_stem || !first_stem
      || last_stem->get_column () != bounds[RIGHT]->get_column ())
    return nullptr;

  *equally_long = false;
  Spanner *beam = Stem::get_beam (first_stem);
  if (!beam || beam != Stem::get_beam (last_stem) || me->is_broken ())
    return nullptr;

  // Equally long means that the beam starts and ends on the very stems that bound the tuplet. A
  // triplet inside a beam of six notes gets the beam but false, and by default its bracket stays
  // visible.
  std::vector<Grob *> const &stems = extract_grob_array (beam, "stems");
  if (stems.empty ())
    {
      programming_error ("beam under tuplet bracket has no stems");
      *equally_long = false;
      return nullptr;
    }
  *equally_long = stems.front () == first_stem && stems.back () == last_stem;
  return beam;
}

void
Tuplet_bracket::get_bounds (Grob *me, Grob **left, Grob **right)
{
  std::vector<Grob *> const &columns = extract_grob_array (me, "note-columns");
  // Rests are skipped from both ends but not in the middle: rest, note, rest, note, rest gives the
  // second and fourth columns. The test r > l stops the second loop when there are only rests, and
  // both results are then null.
  vsize l = 0;
  while (l < columns.size () && Note_column::has_rests (columns[l]))
    l++;
  vsize r = columns.size ();
  while (r > l && Note_column::has_rests (columns[r - 1]))
    r--;
  if (l < r)
    {
      *left = columns[l];
      *right = columns[r - 1];
    }
  else
    *left = *right = nullptr;
}

Direction
Tuplet_bracket::get_default_dir (Grob *me)
{
  std::vector<Grob *> const &columns = extract_grob_array (me, "note-columns");
  // The majority of stem directions wins, with rests left out: two up and one down give UP.
  int up = 0;
  int down = 0;
  for (Grob *c : columns)
    if (!Note_column::has_rests (c))
      {
        Direction const d = Note_column::dir (c);
        if (d == UP)
          up++;
        else if (d == DOWN)
          down++;
      }
  if (up != down)
    return up > down ? UP : DOWN;
  // The counts are equal here, so no stem up also means no stem down, as in a tuplet of rests.
  if (!up)
    return UP;
  Grob *staff = Staff_symbol_referencer::get_staff_symbol (me);
  if (!staff)
    return UP;

  // A tie: the side where the notes stick out of the staff less.
  Interval const s = staff->extent (staff, Y);
  double const half_space = Staff_symbol_referencer::staff_space (me) / 2;
  // The infinities let the first head on each side replace them. Head positions count half spaces
  // and are scaled to match the staff extent.
  double top = -inf;
  double bottom = inf;
  for (Grob *c : columns)
    {
      Interval_t<int> const hp = Note_column::head_positions_interval (c);
      if (hp.is_empty ())
        continue;
      if (Note_column::dir (c) == UP)
        top = std::max (top, hp[UP] * half_space);
      else
        bottom = std::min (bottom, hp[DOWN] * half_space);
    }
  // Both values tell how far heads reach beyond the staff. With a staff from -2 to 2, a top of 3
  // and a bottom of -2.5, below is 0.5 and above is 1, so the result is DOWN. Equal values give
  // UP.
  double const below = s[DOWN] - bottom;
  double const above = -(s[UP] - top);
  return below >= above ? UP : DOWN;
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Tuplet_bracket, calc_connect_to_neighbors, 1,
                                 no_value);
SCM
Tuplet_bracket::calc_connect_to_neighbors (SCM smob)
{
  Spanner *me
    = spanner_arg (smob, "Tuplet_bracket::calc_connect_to_neighbors");
  Direction const dir = bracket_direction (me);
  Spanner *orig = dynamic_cast<Spanner *> (me->original ());
  Drul_array<bool> connect (false, false);
  for (Direction d : {LEFT, RIGHT})
    {
      Item *bound = get_x_bound_item (me, d, dir);
      Direction const b = bound ? bound->break_status_dir () : CENTER;
      if (!b || !orig)
        continue;
      // The break direction points away from the neighbor's index: for piece 1, a bound with LEFT
      // leads to piece 2 and one with RIGHT to piece 0.
      long const n = static_cast<long> (me->get_break_index ()) - b;
      Spanner_pieces const &pieces = orig->broken_intos ();
      if (n < 0 || n >= static_cast<long> (pieces.size ()))
        continue;
      Spanner *neighbor = pieces[n];
      // The value is dropped. The read comes before is_live so that whatever the neighbor's layout
      // does to it has happened by the time it is tested.
      if (d == RIGHT)
        (void) get_property (neighbor, "positions");
      connect[d] = neighbor->is_live ();
    }
  if (connect[LEFT])
    return scm_cons (SCM_BOOL_T, scm_from_bool (connect[RIGHT]));
  if (connect[RIGHT])
    return scm_cons (SCM_BOOL_F, SCM_BOOL_T);
  return SCM_EOL;
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Tuplet_bracket, calc_x_positions, 1,
                                 no_value);
SCM
Tuplet_bracket::calc_x_positions (SCM smob)
{
  Spanner *me = spanner_arg (smob, "Tuplet_bracket::calc_x_positions");
  std::vector<Grob *> const &columns = extract_grob_array (me, "note-columns");
  Grob *commonx = get_common_x (me);
  Direction const dir = bracket_direction (me);
  Drul_array<Item *> bounds (get_x_bound_item (me, LEFT, dir),
                             get_x_bound_item (me, RIGHT, dir));
  // The empty list is not a pair, and print kills the bracket when it finds no pair here.
  if (!commonx || !bounds[LEFT] || !bounds[RIGHT] || !me->get_bound (LEFT))
    return SCM_EOL;
  Drul_array<bool> const connect
    = boolean_pair (get_property (me, "connect-to-neighbor"));

  Drul_array<double> x (0.0, 0.0);
  for (Direction d : {LEFT, RIGHT})
    {
      x[d] = Axis_group_interface::generic_bound_extent (bounds[d], commonx,
                                                         X)[d];
      if (connect[d])
        {
          Drul_array<double> const overshoot
            = number_pair_or (get_property (me, "break-overshoot"),
                              Drul_array<double> (-0.5, 0.0));
          // A positive overshoot lengthens the bracket at either end, and a negative one shortens
          // it. With (-0.5 . 1.0), a right end at 30 moves to 31, while a left item ending at 4
          // makes the bracket start at 4.5.
          if (d == RIGHT)
            x[RIGHT] += overshoot[RIGHT];
          else
            {
              Interval const e
                = bounds[LEFT]->break_status_dir ()
                    ? Axis_group_interface::generic_bound_extent (
                      bounds[LEFT], commonx, X)
                    : robust_relative_extent (bounds[LEFT], commonx, X);
              x[LEFT] = e[RIGHT] - overshoot[LEFT];
            }
        }
      else if (d == RIGHT
               && (columns.empty ()
                   || bounds[RIGHT]->get_column ()
                        != to_item (columns.back ())->get_column ()))
        {
          // The bracket lasts to a later column: it stops short of it.
          double const padding
            = bounds[RIGHT]->break_status_dir ()
                ? 0.0
                : real_or (get_property (me, "full-length-padding"), 1.0);
          // The end is measured from the left edge of the bound if full-length-to-extent is true,
          // otherwise from its reference point, which ignores whatever sticks out to the left.
          double const c
            = scm_is_eq (get_property (me, "full-length-to-extent"),
                         SCM_BOOL_T)
                ? robust_relative_extent (bounds[RIGHT], commonx, X)[LEFT]
                : bounds[RIGHT]->relative_coordinate (commonx, X);
          // The left side is computed first in this loop, so x[LEFT] is final here. With c at 20
          // and a padding of 1 the bracket ends at 19; at a line break the padding is 0.
          x[RIGHT] = std::max (c, x[LEFT]) - padding;
        }
    }
  // Positions are stored relative to the left bound itself, not to the stem that may stand in for
  // it: ends at 12 and 20 with the bound at 10 give (2 . 10).
  double const o = me->get_bound (LEFT)->relative_coordinate (commonx, X);
  return scm_cons (vo_from_double (x[LEFT] - o),
                   vo_from_double (x[RIGHT] - o));
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Tuplet_bracket, calc_direction, 1,
                                 up_direction);
SCM
Tuplet_bracket::calc_direction (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Tuplet_bracket::calc_direction");
  return scm_from_int (get_default_dir (me));
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Tuplet_bracket, calc_positions, 1,
                                 level_positions);
SCM
Tuplet_bracket::calc_positions (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Tuplet_bracket::calc_positions");
  // The calculation may return early and leave these untouched, so they start as a level bracket
  // at 0. An offset of 2 with a dy of 0.5 becomes (2 . 2.5).
  double offset = 0.0;
  double dy = 0.0;
  calc_position_and_height (me, &offset, &dy);
  return scm_cons (vo_from_double (offset), vo_from_double (offset + dy));
}

void
Tuplet_bracket::calc_position_and_height (Grob *me_grob, double *offset,
                                          double *dy)
{
  Spanner *me = to_spanner (me_grob);
  if (!me)
    return;
  std::vector<Grob *> const &columns = extract_grob_array (me, "note-columns");
  std::vector<Grob *> const &inner = extract_grob_array (me, "tuplets");
  Grob *commony = common_y_of (me, columns, inner);
  Grob *commonx = get_common_x (me);
  if (!commony || !commonx)
    return;
  // The inner brackets join the X reference as well, since their horizontal extents are measured
  // against it below.
  commonx = common_refpoint_of_array (inner, commonx, X);
  if (!commonx)
    return;
  double const my = me->relative_coordinate (commony, Y);

  // The interval stays empty for a tuplet across staves or when staff-padding is unset or
  // negative. Uniting with it then changes nothing, and the staff adds no points.
  Interval staff;
  Grob *st = Staff_symbol_referencer::get_staff_symbol (me);
  SCM const staff_padding = get_property (me, "staff-padding");
  if (st && !scm_is_eq (get_property (me, "cross-staff"), SCM_BOOL_T)
      && scm_is_real (staff_padding) && scm_to_double (staff_padding) >= 0)
    {
      staff = st->extent (commony, Y);
      staff -= my;
      staff.widen (scm_to_double (staff_padding));
    }

  Direction const dir = bracket_direction (me);
  bool equally_long = false;
  Grob *beam = parallel_beam (me, columns, &equally_long);
  Drul_array<Item *> bounds (get_x_bound_item (me, LEFT, dir),
                             get_x_bound_item (me, RIGHT, dir));
  if (!bounds[LEFT] || !bounds[RIGHT])
    return;
  // The outer edges of the bounds; x0 is the origin for the X values of the points collected
  // below.
  double const x0 = robust_relative_extent (bounds[LEFT], commonx, X)[LEFT];
  double const x1 = robust_relative_extent (bounds[RIGHT], commonx, X)[RIGHT];

  // The slope is copied from the beam only when the beam lies on the bracket's side and is no
  // knee, whose stems point both ways.
  bool const follow
    = beam && get_grob_direction (beam) == dir && !Beam::is_knee (beam);

  std::vector<Offset> points;
  Item *first_stem = columns.empty () ? nullptr
                                      : Note_column::get_stem (columns.front ());
  Item *last_stem = columns.empty () ? nullptr
                                     : Note_column::get_stem (columns.back ());
  if (follow && first_stem && last_stem)
    {
      Drul_array<double> y (0.0, 0.0);
      Drul_array<Item *> stems (first_stem, last_stem);
      for (Direction d : {LEFT, RIGHT})
        {
          Item *stem = stems[d];
          // The beam has to be quantized first, since that settles the stem lengths read below;
          // the value itself is not used.
          if (Spanner *b = Stem::get_beam (stem))
            (void) get_property (b, "quantized-positions");
          Direction const sd = get_grob_direction (stem);
          Interval const se = stem->extent (stem, Y);
          // The tip is taken on the stem's own side. Tips at 3.0 and 3.5 give a dy of 0.5, so the
          // bracket runs parallel to the beam.
          y[d] = (sd == UP ? se[UP] : se[DOWN])
                 + (stem->get_parent (Y) ? stem->get_parent (Y)->relative_coordinate (commony, Y) : 0.0);
          points.emplace_back (stem->relative_coordinate (commonx, X) - x0,
                               y[d]);
        }
      *dy = y[RIGHT] - y[LEFT];
    }
  else
    {
      Grob *l = nullptr;
      Grob *r = nullptr;
      get_bounds (me, &l, &r);
      if (l && r)
        {
          Interval rv = Note_column::cross_staff_extent (r, commony);
          Interval lv = Note_column::cross_staff_extent (l, commony);
          rv.unite (staff);
          lv.unite (staff);
          double const g = rv[dir] - lv[dir];
          Interval_t<int> const lp = Note_column::head_positions_interval (l);
          Interval_t<int> const rp = Note_column::head_positions_interval (r);
          // The bracket slopes only if the top heads, the bottom heads and the outer edges all
          // move the same way. Heads rising by 2 at top and bottom with edges going from 3 to 3.5
          // give 0.5; if the bottom head falls instead, the bracket is level. Because the padded
          // staff was united in, notes inside it give equal edges and no slope.
          int const mu = rp[UP] - lp[UP];
          int const md = rp[DOWN] - lp[DOWN];
          *dy = (sign_of (mu) == sign_of (md) && sign_of (md) == sign_of (g))
                  ? g
                  : 0.0;
        }
      for (Grob *c : columns)
        {
          double const y = Note_column::cross_staff_extent (c, commony)[dir];
          // A column without extent has an infinite edge, which would push the bracket out of
          // reach.
          if (std::isfinite (y))
            points.emplace_back (c->relative_coordinate (commonx, X) - x0, y);
        }
      if (!follow && !staff.is_empty ())
        {
          // One point at each end keeps the bracket outside the padded staff along its full width.
          points.emplace_back (0.0, staff[dir]);
          points.emplace_back (x1 - x0, staff[dir]);
        }
    }

  for (Grob *t : inner)
    {
      if (!t->is_live ())
        continue;
      Interval const tx = t->extent (commonx, X);
      Interval const ty = t->extent (commony, Y);
      if (!tx.is_empty () && !ty.is_empty ())
        {
          Drul_array<double> const tp
            = number_pair_or (get_property (t, "positions"),
                              Drul_array<double> (0.0, 0.0));
          // The corners follow the slope of the inner bracket. With a height from 2 to 4, a rising
          // one gives 2 at the left and 4 at the right, a falling one the reverse, and a level one
          // the middle, 3, at both ends.
          int const s = sign_of (tp[RIGHT] - tp[LEFT]);
          for (Direction d : {LEFT, RIGHT})
            {
              int const k = d * s;
              points.emplace_back (tx[d] - x0, ((1 - k) * ty[DOWN]
                                                + (1 + k) * ty[UP])
                                                 / 2);
            }
        }
      // The number may stick out beyond its bracket, so it adds a point of its own at its center.
      if (Grob *n = unsmob<Grob> (get_object (t, "tuplet-number")))
        {
          Interval const nx = robust_relative_extent (n, commonx, X);
          Interval const ny = robust_relative_extent (n, commony, Y);
          if (!nx.is_empty () && !ny.is_empty ())
            points.emplace_back (nx.center () - x0, ny[dir]);
        }
    }

  // Scripts count only if neither they nor the bracket have an outside-staff-priority, which
  // places grobs by other means. Scripts tied to a slur are passed over too.
  if (scm_is_eq (get_property (me, "avoid-scripts"), SCM_BOOL_T)
      && !scm_is_real (get_property (me, "outside-staff-priority")))
    for (Grob *s : extract_grob_array (me, "scripts"))
      {
        if (!s->is_live ()
            || scm_is_real (get_property (s, "outside-staff-priority"))
            || unsmob<Grob> (get_object (s, "slur")))
          continue;
        Interval const sx = robust_relative_extent (s, commonx, X);
        Interval const sy = robust_relative_extent (s, commony, Y);
        if (!sx.is_empty () && !sy.is_empty ())
          points.emplace_back (sx.center () - x0, sy[dir]);
      }

  double const sd = dir;
  // Starting infinitely far on the notes' side lets the first point set the offset, and later
  // points can only push it further out.
  double off = -sd * inf;
  double const width = x1 - x0;
  // Points are measured from x0, so this turns X into a fraction of the width; the value 1.0
  // avoids a division by zero.
  double const factor = columns.size () > 1 && width != 0 ? 1 / width : 1.0;
  for (Offset const &p : points)
    {
      // For UP with dy 0.5, width 10 and my 0, the point (0, 2) sets the offset to 2. At (10, 3)
      // the line adds 0.5, and since 3 exceeds 2.5 the offset becomes 2.5. The bracket then runs
      // from 2.5 to 3.
      double const line = *dy * p[X] * factor + my;
      if (p[Y] * sd > (off + line) * sd)
        off = p[Y] - line;
    }
  // Without points the offset is still infinite, and the bracket goes to 0 before padding.
  if (!std::isfinite (off))
    off = 0.0;
  off += real_or (get_property (me, "padding"), 0.0) * sd;

  // A level bracket inside the staff is kept off the lines. With a staff space of 1, an offset of
  // 0.9 is position 1.8, which rounds to 2; if a line lies there, UP moves it to 3 and the offset
  // becomes 1.5. Sloped brackets cross lines anyway and are left alone.
  if (*dy == 0)
    {
      double const half_space = Staff_symbol_referencer::staff_space (me) / 2;
      double q = off / half_space;
      Interval const span = Staff_symbol_referencer::staff_span (me);
      if (!span.is_empty () && q >= span[DOWN] && q <= span[UP])
        {
          q = std::nearbyint (q);
          if (Staff_symbol_referencer::on_line (me, static_cast<int> (q)))
            q += sd;
          off = q * half_space;
        }
    }
  *offset = off;
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Tuplet_bracket, calc_cross_staff, 1,
                                 not_cross_staff);
// Must not ask for positions, because their calculation reads cross-staff itself. It looks at the
// reference points first, then at the shared beam, then at the stem of each column.
SCM
Tuplet_bracket::calc_cross_staff (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Tuplet_bracket::calc_cross_staff");
  std::vector<Grob *> const &columns = extract_grob_array (me, "note-columns");
  std::vector<Grob *> const &inner = extract_grob_array (me, "tuplets");
  Grob *commony = common_y_of (me, columns, inner);
  if (commony && me->check_cross_staff (commony))
    return SCM_BOOL_T;
  bool equally_long = false;
  if (Grob *beam = parallel_beam (me, columns, &equally_long))
    if (scm_is_eq (get_property (beam, "cross-staff"), SCM_BOOL_T))
      return SCM_BOOL_T;
  for (Grob *c : columns)
    if (Grob *stem = unsmob<Grob> (get_object (c, "stem")))
      if (scm_is_eq (get_property (stem, "cross-staff"), SCM_BOOL_T))
        return SCM_BOOL_T;
  return SCM_BOOL_F;
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Tuplet_bracket, print, 1, no_value);
SCM
Tuplet_bracket::print (SCM smob)
{
  Spanner *me = spanner_arg (smob, "Tuplet_bracket::print");
  std::vector<Grob *> const &columns = extract_grob_array (me, "note-columns");
  SCM const slur = get_property (me, "tuplet-slur");
  bool equally_long = false;
  Grob *beam = parallel_beam (me, columns, &equally_long);
  // By default the bracket is hidden only when a beam of the same length already shows the group.
  // A boolean bracket-visibility overrides this, and if-no-beam hides it under a longer beam too.
  bool visible = !(beam && equally_long);

  SCM const visibility = get_property (me, "bracket-visibility");
  if (scm_is_bool (visibility))
    visible = scm_is_eq (visibility, SCM_BOOL_T);
  else if (scm_is_eq (visibility, vo_symbol2scm ("if-no-beam")))
    visible = !beam;

  SCM const scm_x = get_property (me, "X-positions");
  SCM const scm_p = get_property (me, "positions");
  if (!scm_is_pair (scm_x) || !scm_is_pair (scm_p))
    {
      me->suicide ();
      return SCM_EOL;
    }

  if (!scm_is_eq (visibility, SCM_BOOL_T))
    {
      // A tuplet that begins and ends at the same moment is hidden unless visibility was forced to
      // true. A missing column or time counts as 0, so two missing ones are equal as well.
      Drul_array<Moment> when;
      for (Direction d : {LEFT, RIGHT})
        {
          Item *b = me->get_bound (d);
          Item *col = b ? b->get_column () : nullptr;
          when[d] = robust_scm2moment (
            col ? get_property (col, "when") : SCM_EOL, Moment (0));
        }
      if (when[LEFT] == when[RIGHT])
        visible = false;
    }

  Drul_array<double> const x
    = number_pair_or (scm_x, Drul_array<double> (0.0, 0.0));
  Drul_array<double> const p
    = number_pair_or (scm_p, Drul_array<double> (0.0, 0.0));
  Drul_array<Offset> points (Offset (x[LEFT], p[LEFT]),
                             Offset (x[RIGHT], p[RIGHT]));

  double gap = 0.0;
  if (visible)
    if (Grob *n = unsmob<Grob> (get_object (me, "tuplet-number")))
      {
        Interval const ext = n->extent (n, X);
        // The opening is one unit wider than the number: a width of 1.4 gives 2.4.
        if (!ext.is_empty ())
          gap = ext.length () + 1.0;
      }
  // A hidden bracket stays alive with an empty stencil, unlike one without usable positions, which
  // was killed above.
  if (!visible)
    return Stencil ().smobbed_copy ();

  double const ss = Staff_symbol_referencer::staff_space (me);
  Drul_array<double> shorten = number_pair_or (
    get_property (me, "shorten-pair"), Drul_array<double> (0.0, 0.0));
  for (Direction d : {LEFT, RIGHT})
    shorten[d] *= ss;

  if (!scm_is_eq (slur, SCM_BOOL_F))
    {
      Stencil m;
      m.add_stencil (make_tuplet_slur (me, points[LEFT], points[RIGHT],
                                       shorten));
      return m.smobbed_copy ();
    }

  Direction const dir = bracket_direction (me);
  Drul_array<double> height = number_pair_or (
    get_property (me, "edge-height"), Drul_array<double> (0.0, 0.0));
  Drul_array<double> flare = number_pair_or (
    get_property (me, "bracket-flare"), Drul_array<double> (0.0, 0.0));
  for (Direction d : {LEFT, RIGHT})
    {
      // The hooks point back to the notes, hence the minus sign: 0.7 with a staff space of 1
      // becomes -0.7 for UP and 0.7 for DOWN.
      height[d] *= -ss * double (dir);
      flare[d] *= ss;
    }

  Drul_array<bool> const connect
    = boolean_pair (get_property (me, "connect-to-neighbor"));
  SCM const edge_text = get_property (me, "edge-text");
  Drul_array<Stencil> edge_stencils;
  for (Direction d : {LEFT, RIGHT})
    if (connect[d])
      {
        // Toward a neighboring piece the bracket stays open, with no hook, flare or shortening,
        // and the edge text may take their place.
        height[d] = flare[d] = shorten[d] = 0.0;
        if (!scm_is_pair (edge_text))
          continue;
        SCM const text = d == LEFT ? scm_car (edge_text) : scm_cdr (edge_text);
        if (!Text_interface::is_markup (text))
          continue;
        SCM const t = Text_interface::interpret_markup (
          me->layout ()->self_cell (), Font_interface::text_font_alist_chain (me),
          text);
        if (Stencil *s = unsmob<Stencil> (t))
          {
            edge_stencils[d] = *s;
            // The bracket is built with its left end at 0 and moved afterwards, so the left text
            // is not shifted and the right one moves by the width, 8 for ends at 2 and 10.
            edge_stencils[d].translate_axis (x[d] - x[LEFT], X);
          }
      }

  // The opening sits 0.1 to the right of the middle: a gap of 2.4 runs from -1.1 to 1.3. Without a
  // number it has no width.
  Interval const gap_iv (-gap / 2 + 0.1, gap / 2 + 0.1);
  Stencil brack = Bracket::make_bracket (me, Y, points[RIGHT] - points[LEFT],
                                         height, gap_iv, flare, shorten);
  for (Direction d : {LEFT, RIGHT})
    if (!edge_stencils[d].is_empty ())
      brack.add_stencil (edge_stencils[d]);

  Stencil m;
  // The move comes after the edge texts were added, so that they travel along with the bracket.
  brack.translate (points[LEFT]);
  m.add_stencil (brack);
  return m.smobbed_copy ();
}

ADD_INTERFACE (Tuplet_bracket,
               "A bracket with a number in the middle, used for tuplets.  When"
               " the bracket spans a line break, the value of"
               " @code{break-overshoot} determines how far it extends beyond"
               " the staff.  At a line break, the markups in the"
               " @code{edge-text} are printed at the edges.",
               "avoid-scripts bracket-flare bracket-visibility break-overshoot"
               " connect-to-neighbor dashed-edge direction edge-height"
               " edge-text full-length-padding full-length-to-extent gap"
               " positions note-columns padding tuplet-number scripts"
               " shorten-pair staff-padding thickness tuplets tuplet-slur"
               " X-positions ");
