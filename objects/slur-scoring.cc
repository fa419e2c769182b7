/*
 * Finds the shape of a slur by trying many pairs of end points and keeping the cheapest curve.
 * Slur::calc_control_points drives it: fill gathers the ends, the note columns and the objects in
 * the way and enumerates candidates, generate_curves shapes them, and get_best_curve or
 * get_forced_configuration picks one. Coordinates are relative to the common reference points in
 * `common` until the chosen curve is moved back to the slur's own origin. Most steps work for both
 * directions by multiplying with `dir`, so that a larger product means further out from the notes.
 */
#include "slur-scoring.hh"

#include "accidental.hh"
#include "axis-group-interface.hh"
#include "beam.hh"
#include "direction-arithmetic.hh"
#include "directional-element-interface.hh"
#include "dots.hh"
#include "grob.hh"
#include "guarded-callback.hh"
#include "international.hh"
#include "item.hh"
#include "key-signature-interface.hh"
#include "note-column.hh"
#include "note-head.hh"
#include "output-def.hh"
#include "paper-column.hh"
#include "pitch.hh"
#include "pointer-group-interface.hh"
#include "separation-item.hh"
#include "slur-configuration.hh"
#include "slur.hh"
#include "spanner.hh"
#include "staff-symbol-referencer.hh"
#include "stem.hh"
#include "string-convert.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <algorithm>
#include <cmath>

namespace
{
// How far, in staff spaces, an end's candidates may reach beyond its
// base attachment.
constexpr double max_end_reach = 32.0;

// The space, in staff spaces, between a piece's end cut by a line break
// and the clef, signature or bar line there.
constexpr double broken_end_clearance = 0.2;

bool
has_interface_named (Grob *g, char const *name)
{
  return g && g->internal_has_interface (scm_from_utf8_symbol (name));
}

double
real_or (SCM x, double fallback)
{
  return scm_is_real (x) ? scm_to_double (x) : fallback;
}

bool
is_true_value (SCM x)
{
  return scm_is_eq (x, SCM_BOOL_T);
}
} // namespace

// `idx` says where across the X extent the object is measured, from -1 at the left to 1 at the
// right. The avoid-slur value is read here once, and the scorers compare this copy.
Extra_collision_info::Extra_collision_info (Grob *g, double idx,
                                            Interval x_extent,
                                            Interval y_extent, double p)
  : index (idx), extents (x_extent, y_extent), penalty (p), grob (g),
    avoid_type (get_property (g, "avoid-slur"))
{
}

// The state owns its candidates, so a pointer from get_best_curve or get_forced_configuration must
// not outlive it.
Slur_score_state::~Slur_score_state ()
{
  for (Slur_configuration *c : configurations)
    delete c;
}

// True when A lies within B by column rank and the two do not span the same columns: 3 to 5 is
// less than 3 to 8, but 3 to 8 is not less than itself. A missing bound or column counts as rank
// 0.
bool
spanner_less (Spanner *a, Spanner *b)
{
  Drul_array<int> ra, rb;
  for (Direction d : {LEFT, RIGHT})
    {
      Item *ba = a->get_bound (d);
      Item *bb = b->get_bound (d);
      Paper_column *ca = ba ? ba->get_column () : nullptr;
      Paper_column *cb = bb ? bb->get_column () : nullptr;
      ra[d] = ca ? ca->get_rank () : 0;
      rb[d] = cb ? cb->get_rank () : 0;
    }
  return rb[LEFT] <= ra[LEFT] && rb[RIGHT] >= ra[RIGHT]
         && !(rb[LEFT] == ra[LEFT] && rb[RIGHT] == ra[RIGHT]);
}

// The order of steps matters: the direction and the common reference points come before the ends,
// the ends before the base attachments, and these before the ranges and candidates. Early returns
// leave `valid` untouched, which the caller tests.
void
Slur_score_state::fill (Grob *me)
{
  slur = dynamic_cast<Spanner *> (me);
  columns = extract_grob_array (me, "note-columns");
  if (columns.empty ())
    {
      // A slur without note columns has nothing to span and is removed.
      me->suicide ();
      return;
    }
  if (!slur)
    return;

  Slur::replace_breakable_encompass_objects (me);
  staff_space = Staff_symbol_referencer::staff_space (me);
  line_thickness
    = grob_layout_dimension (me, vo_symbol2scm ("line-thickness"), 0.0);
  thickness = real_or (get_property (me, "thickness"), 1.0) * line_thickness;

  dir = slur_direction ();
  // A slur without a direction is treated as DOWN, so that later products with `dir` never vanish.
  if (dir != UP)
    dir = DOWN;
  parameters.fill (me);

  std::vector<Grob *> const &extra = extract_grob_array (me, "encompass-objects");
  // The reference points must cover columns, extra objects and bounds, or their coordinates could
  // not be compared.
  common[X] = common_refpoint_of_array (columns, me, X);
  common[X] = common_refpoint_of_array (extra, common[X], X);
  common[Y] = common_refpoint_of_array (columns, me, Y);
  common[Y] = common_refpoint_of_array (extra, common[Y], Y);
  for (Direction d : {LEFT, RIGHT})
    if (Item *b = slur->get_bound (d))
      common[X] = common[X]->common_refpoint (b, X);
  if (!common[X] || !common[Y])
    return;

  ends = get_bound_info ();
  broken = false;
  // An end with neither note column nor head was cut by a line break.
  for (Direction d : {LEFT, RIGHT})
    if (!ends[d].note_column && !ends[d].slur_head)
      broken = true;
  // Two stems without beams compare equal as well, so get_base_attachments tests for a beam before
  // it reads this flag.
  ends_share_beam = ends[LEFT].stem && ends[RIGHT].stem
                    && Stem::get_beam (ends[LEFT].stem)
                         == Stem::get_beam (ends[RIGHT].stem);

  for (Direction d : {LEFT, RIGHT})
    {
      Grob *stem = ends[d].stem;
      stem_toward_slur[d]
        = stem && !Stem::is_invisible (stem) && ends[d].stem_dir == dir;
      // -d is the side that faces the other end of the slur.
      beamed_inward[d] = stem && Stem::get_beaming (stem, -d);
    }
  base_attachments = get_base_attachments ();
  Drul_array<double> end_ys = get_y_attachment_range ();
  extra_encompass_infos = get_extra_encompass_infos ();
  // Needs the collision infos and base attachments found above, and must run before the ranges are
  // used to enumerate.
  raise_end_ys_past_inside_objects (&end_ys);

  for (Slur_configuration *c : configurations)
    delete c;
  configurations = enumerate_attachments (end_ys);

  encompass_infos.clear ();
  // Entries follow the order of `columns`: generate_avoid_offsets looks them up by column index,
  // and score_encompass takes the first and last as the edges.
  for (Grob *c : columns)
    encompass_infos.push_back (get_encompass_info (c));

  valid = true;
  heads_dy = 0;
  // Right height minus left height, since LEFT counts as -1: heads at 1 and 3 give 2.
  if (!broken)
    for (Direction d : {LEFT, RIGHT})
      if (ends[d].slur_head)
        heads_dy += d * ends[d].slur_head->relative_coordinate (common[Y], Y);

  end_beamed = false;
  for (Direction d : {LEFT, RIGHT})
    if (ends[d].stem && Stem::get_beam (ends[d].stem))
      end_beamed = true;
}

// The pieces of a broken slur should bend the same way. A live left neighbour decides for this
// piece; otherwise the own direction holds and is also set on the right neighbour.
Direction
Slur_score_state::slur_direction () const
{
  if (Spanner *left = slur->broken_neighbor (LEFT))
    if (left->is_live ())
      return get_grob_direction (left);
  Direction d = get_grob_direction (slur);
  if (Spanner *right = slur->broken_neighbor (RIGHT))
    set_grob_direction (right, d);
  return d;
}

// Collects what stands at each end. It uses `dir` and `common`, so both must be set.
Drul_array<Slur_end_info>
Slur_score_state::get_bound_info () const
{
  Drul_array<Slur_end_info> result;
  for (Direction d : {LEFT, RIGHT})
    {
      Slur_end_info &e = result[d];
      e.bound = slur->get_bound (d);
      if (has_interface<Note_column> (e.bound))
        {
          e.note_column = e.bound;
          e.stem = Note_column::get_stem (e.bound);
          e.flag = Note_column::get_flag (e.bound);
          if (e.stem)
            {
              e.stem_dir = get_grob_direction (e.stem);
              for (Axis a : {X, Y})
                {
                  Interval s = e.stem->extent (common[a], a);
                  if (e.flag)
                    s.unite (e.flag->extent (common[a], a));
                  // A stem without extent becomes a point at its reference coordinate, so later
                  // code does not meet an empty interval's infinite ends.
                  if (s.is_empty ())
                    {
                      double const c = e.stem->relative_coordinate (common[a], a);
                      s = Interval (c, c);
                    }
                  e.stem_extent[a] = s;
                }
              // The head furthest out on the slur's side, or the rest of a column without heads.
              e.slur_head = Stem::extremal_heads (e.stem)[dir];
              if (!e.slur_head && Note_column::has_rests (e.bound))
                e.slur_head = Note_column::get_rest (e.bound);
              e.staff = Staff_symbol_referencer::get_staff_symbol (e.stem);
              e.staff_space = Staff_symbol_referencer::staff_space (e.stem);
            }
        }
      else if (has_interface<Note_head> (e.bound))
        e.slur_head = e.bound;
      if (e.slur_head)
        e.slur_head_x_extent = e.slur_head->extent (common[X], X);
    }
  return result;
}

// Finds where a column is judged: the X at which the curve is measured, and the outer edges of its
// head and stem there.
Encompass_info
Slur_score_state::get_encompass_info (Grob *col) const
{
  Encompass_info ei;
  // A column without height is judged at its reference point.
  auto column_edge = [this, col] () {
    double const y = col->extent (common[Y], Y)[dir];
    return std::isfinite (y) ? y : col->relative_coordinate (common[Y], Y);
  };
  Grob *stem = unsmob<Grob> (get_object (col, "stem"));
  if (!stem)
    {
      slur->programming_error ("no stem for note column");
      ei.x = col->relative_coordinate (common[X], X);
      ei.head_y = ei.stem_y = column_edge ();
      return ei;
    }
  if (Grob *h = Note_column::first_head (col))
    {
      Interval const e = h->extent (common[X], X);
      if (!e.is_empty ())
        ei.x = e.center ();
    }
  else
    {
      Interval const e = col->extent (common[X], X);
      ei.x = e.is_empty () ? col->relative_coordinate (common[X], X)
                           : e.center ();
    }
  Grob *eh = Stem::extremal_heads (stem)[dir];
  if (!eh)
    {
      ei.head_y = ei.stem_y = column_edge ();
      return ei;
    }
  ei.head_y = eh->extent (common[Y], Y)[dir];
  if (!std::isfinite (ei.head_y))
    ei.head_y = eh->relative_coordinate (common[Y], Y);
  Direction const stem_dir = get_grob_direction (stem);
  // With the stem on the slur's side, the curve must pass over the stem, so X moves from the head
  // to the stem. Otherwise the stem is no obstacle and takes the head's height.
  if (dir == stem_dir && !stem->extent (stem, Y).is_empty ())
    {
      ei.stem_y = stem->extent (common[Y], Y)[dir];
      // Half the beam's thickness lies beyond the stem's end.
      if (Spanner *beam = Stem::get_beam (stem))
        ei.stem_y += stem_dir * 0.5 * Beam::get_beam_thickness (beam);
      Interval const sx = stem->extent (common[X], X);
      ei.x = sx.is_empty () ? stem->relative_coordinate (common[X], X)
                            : sx.center ();
    }
  else
    ei.stem_y = ei.head_y;
  return ei;
}

double
Slur_score_state::move_away_from_staffline (double y, Grob *on_staff) const
{
  if (!on_staff)
    return y;
  Grob *staff_symbol = Staff_symbol_referencer::get_staff_symbol (on_staff);
  if (!staff_symbol || !(staff_space > 0))
    return y;
  double const pos
    = 2 * (y - staff_symbol->relative_coordinate (common[Y], Y)) / staff_space;
  // Keeps NaN and huge values away from the cast to int.
  if (!(std::fabs (pos) < 1e6))
    return y;
  if (std::fabs (pos - round_halfway_up (pos)) < 0.2
      && Staff_symbol_referencer::on_staff_line (on_staff,
                                                 static_cast<int> (std::rint (pos))))
    return y + 1.5 * staff_space * dir / 10;
  return y;
}

// Unites the X extents of the objects in the same column as the bound. The result is empty when
// there are none, and get_base_attachments then asks for the generic bound extent.
Interval
Slur_score_state::breakable_bound_extent (Direction d) const
{
  Interval ext;
  Item *bound = slur->get_bound (d);
  Paper_column *c = bound ? bound->get_column () : nullptr;
  if (!c)
    return ext;
  for (Grob *g : extract_grob_array (slur, "encompass-objects"))
    if (Item *it = dynamic_cast<Item *> (g))
      if (it->get_column () == c)
        ext.unite (robust_relative_extent (g, common[X], X));
  return ext;
}

// Computes the innermost end points, from which the enumeration steps outward. Ends at notes come
// first, because a cut end may copy the height of the other one.
Drul_array<Offset>
Slur_score_state::get_base_attachments () const
{
  Drul_array<Offset> base;
  for (Direction d : {LEFT, RIGHT})
    {
      Slur_end_info const &e = ends[d];
      if (e.note_column)
        {
          Interval r;
          Spanner *beam = e.stem ? Stem::get_beam (e.stem) : nullptr;
          // The slur starts at the stem's tip when the stem points its way and is beamed toward
          // it. A beam that reaches beyond the slur does not count, unless both ends hang on it.
          bool const at_stem
            = e.stem && !Stem::is_invisible (e.stem) && e.stem_dir == dir
              && Stem::get_beaming (e.stem, -d) && beam
              && !(spanner_less (slur, beam) && !ends_share_beam);
          double ry = 0;
          if (at_stem)
            ry = e.stem_extent[Y][dir];
          else if (e.slur_head)
            ry = e.slur_head->extent (common[Y], Y)[dir];
          // Half a staff space clears the head or stem: a top edge at 3 with space 1 gives 3.5
          // before the check for a staff line.
          double y = move_away_from_staffline (ry + dir * 0.5 * staff_space,
                                               e.slur_head);
          double x;
          if (Grob *h = Note_column::first_head (e.note_column))
            x = h->extent (common[X], X).center ();
          else
            x = e.bound->extent (common[X], X).center ();
          if (!std::isfinite (x))
            x = e.note_column->extent (common[X], X).center ();
          if (!std::isfinite (y))
            y = e.note_column->extent (common[Y], Y).center ();
          base[d] = Offset (x, y);
        }
      else if (e.slur_head)
        {
          Interval const ey = e.slur_head->extent (common[Y], Y);
          // Three quarters of the way up the head for an upward slur, one quarter for a downward
          // one: a head from 0 to 1 gives 0.75 or 0.25.
          double const y
            = ((1 + dir / 2.0) * ey[UP] + (1 - dir / 2.0) * ey[DOWN]) / 2;
          double const x = e.slur_head_x_extent[-d];
          base[d] = Offset (x, y);
        }
    }

  // Ends cut by a line break start past the column's prefatory matter
  // and at the height of the notes they lead to.
  for (Direction d : {LEFT, RIGHT})
    {
      if (ends[d].note_column || ends[d].slur_head)
        continue;
      Interval ext = breakable_bound_extent (d);
      if (ext.is_empty () && ends[d].bound)
        ext = Axis_group_interface::generic_bound_extent (ends[d].bound,
                                                          common[X], X);
      // The curve's ink keeps clear of what stands there.
      double const x = ext[-d] - d * broken_end_clearance * staff_space;
      Grob *col = d == LEFT ? columns.front () : columns.back ();
      double y;
      // When the nearest column is the other end of the slur, both ends get the same height and
      // the piece starts level.
      if (col == ends[-d].bound)
        y = base[-d][Y];
      else
        {
          y = robust_relative_extent (col, common[Y], Y)[dir]
              + dir * 0.5 * staff_space;
          // With a visible stem on the slur's side the edge is the stem's, so the end goes one
          // staff space inside it: edge 6, upward, space 1 gives 6.5 and then 5.
          Grob *stem = Note_column::get_stem (col);
          if (get_grob_direction (col) == dir && stem
              && !Stem::is_invisible (stem))
            y -= dir * 1.5 * staff_space;
        }
      y = move_away_from_staffline (y, col);
      base[d] = Offset (x, y);
    }

  for (Direction d : {LEFT, RIGHT})
    for (Axis a : {X, Y})
      if (!std::isfinite (base[d][a]))
        {
          slur->programming_error ("slur attachment is inf/nan");
          base[d][a] = 0.0;
        }
  return base;
}

// Gives the outermost height that each end may try. An end at a column reaches the furthest of
// three: the other end's base, one unit past the column's edge, and region_size past its own base.
// Upward with own base 2, other base 5, column top 7 and region 4, these are 5, 8 and 6, so the
// limit is 8.
Drul_array<double>
Slur_score_state::get_y_attachment_range () const
{
  Drul_array<double> end_ys;
  for (Direction d : {LEFT, RIGHT})
    {
      double const own = base_attachments[d][Y];
      if (ends[d].note_column)
        {
          Interval const e = ends[d].note_column->extent (common[Y], Y);
          if (e.is_empty ())
            {
              slur->warning (_ ("slur trying to encompass an empty note column."));
              // With the limit equal to the base, this end gets one height to try.
              end_ys[d] = own;
              continue;
            }
          end_ys[d] = dir
                      * std::max ({dir * base_attachments[-d][Y],
                                   dir * (dir + e[dir]),
                                   dir * (own + dir * double (parameters.region_size))});
        }
      else if (ends[d].slur_head)
        end_ys[d] = own + 0.3 * dir;
      else
        end_ys[d] = own + dir * double (parameters.region_size);
    }
  return end_ys;
}

// Turns the encompass objects into boxes with penalties for score_extra_encompass, going through
// them from last to first.
std::vector<Extra_collision_info>
Slur_score_state::get_extra_encompass_infos () const
{
  std::vector<Extra_collision_info> infos;
  std::vector<Grob *> const &objects
    = extract_grob_array (slur, "encompass-objects");
  for (vsize i = objects.size (); i-- > 0;)
    {
      Grob *g = objects[i];
      if (has_interface<Slur> (g))
        {
          Spanner *s = dynamic_cast<Spanner *> (g);
          Bezier curve = Slur::get_curve (g);
          curve.translate (Offset (g->relative_coordinate (common[X], X),
                                   g->relative_coordinate (common[Y], Y)));
          struct Point
          {
            double t, index;
            bool shown;
          };
          // An inner slur is measured at its middle, and at an end only where it shares that bound
          // with this slur.
          Point const points[] = {
            {0.0, -1.0, s && s->get_bound (LEFT) == slur->get_bound (LEFT)},
            {0.5, 0.0, true},
            {1.0, 1.0, s && s->get_bound (RIGHT) == slur->get_bound (RIGHT)}};
          for (Point const &p : points)
            {
              if (!p.shown)
                continue;
              Offset const z = curve.curve_point (p.t);
              Interval const xe (z[X] - 2 * thickness, z[X] + 2 * thickness);
              // The box is open on the inner side, so a curve at any depth below the inner slur
              // still counts as touching it.
              Interval ye (-HUGE_VAL, HUGE_VAL);
              ye[dir] = z[Y] + dir * thickness;
              infos.emplace_back (g, p.index, xe, ye,
                                  parameters.extra_object_collision_penalty);
            }
          continue;
        }
      Interval xe = g->extent (common[X], X);
      Interval ye = g->extent (common[Y], Y);
      if (has_interface<Dots> (g))
        ye.widen (0.2);
      double penalty = parameters.extra_object_collision_penalty;
      double index = 0.0;
      if (has_interface<Accidental_interface> (g))
        {
          penalty = parameters.accidental_collision;
          SCM const alt = get_property (g, "alteration");
          // The cases below fit the outline of ordinary accidentals. Other styles, parentheses or
          // an added natural change the outline, so these are measured at the centre.
          bool const plain = !scm_is_symbol (get_property (g, "style"))
                             && !is_true_value (get_property (g, "parenthesized"))
                             && !is_true_value (get_property (g, "restore-first"));
          if (plain && is_scm<Rational> (alt))
            {
              Rational const a = from_scm<Rational> (alt);
              // A flat is measured at its left edge, a sharp at three quarters of its width for an
              // upward slur and one quarter for a downward one, and a natural at its left edge
              // upward and its right edge downward.
              if (a == FLAT_ALTERATION || a == DOUBLE_FLAT_ALTERATION)
                index = -1.0;
              else if (a == SHARP_ALTERATION)
                index = 0.5 * dir;
              else if (a == NATURAL_ALTERATION)
                index = -dir;
            }
        }
      // The boxes grow by the slur's own thickness, because the scorers compare them with a line
      // that has none.
      xe.widen (thickness);
      ye.widen (0.5 * thickness);
      infos.emplace_back (g, index, xe, ye, penalty);
    }
  return infos;
}

// Widens the ranges where an object that belongs inside the slur reaches past the line between the
// two limits.
void
Slur_score_state::raise_end_ys_past_inside_objects (
  Drul_array<double> *end_ys) const
{
  Drul_array<double> adjust (0.0, 0.0);
  SCM const inside = vo_symbol2scm ("inside");
  for (Extra_collision_info const &e : extra_encompass_infos)
    {
      if (e.extents[X].is_empty () || !scm_is_eq (e.avoid_type, inside))
        continue;
      double const xc = e.extents[X].center ();
      // k is 1 at the left base and 0 at the right, and y_place is the height of that line above
      // or below the object's centre.
      double const k = (xc - base_attachments[RIGHT][X])
                       / (base_attachments[LEFT][X] - base_attachments[RIGHT][X]);
      double const y_place = k * (*end_ys)[LEFT] + (1 - k) * (*end_ys)[RIGHT];
      double const enc = e.extents[Y][dir];
      bool const reaches = dir == UP ? y_place <= enc : enc <= y_place;
      if (!reaches || std::isnan (enc))
        continue;
      // Signatures and clefs do not widen the range.
      if (has_interface<Key_signature_interface> (e.grob)
          || has_interface_named (e.grob, "clef-interface")
          || has_interface_named (e.grob, "time-signature-interface"))
        continue;
      double const c = dir == DOWN ? 0.0 : -1.0;
      // Upward with limits 2 and 4, k = 0.25 gives y_place 3.5. An object edge at 5.5 and an
      // overshoot of 0.5 yield 0.5 + (-2) * (-0.75) = 2, so the limits become 4 and 6.
      double const v
        = dir * (parameters.encompass_object_range_overshoot
                 + (y_place - enc) * (k + c));
      for (Direction d : {LEFT, RIGHT})
        {
          if (std::isnan (v))
            continue;
          // Several objects do not add up: the largest widening wins.
          adjust[d] = dir == UP ? std::max (adjust[d], v)
                                : std::min (adjust[d], v);
        }
    }
  for (Direction d : {LEFT, RIGHT})
    (*end_ys)[d] += adjust[d];
}

// Pairs each height of the left end with each height of the right, in steps of half a staff space
// outward from the base. The caller takes over the new objects. Without a usable staff space there
// are no steps, and the result is empty.
std::vector<Slur_configuration *>
Slur_score_state::enumerate_attachments (Drul_array<double> end_ys) const
{
  std::vector<Slur_configuration *> result;
  if (!(staff_space > 0) || !std::isfinite (staff_space))
    return result;
  double const min_len
    = real_or (get_property (slur, "minimum-length"), 2.0) * staff_space;
  double const step = dir * 0.5 * staff_space;
  // Each end's range stops a fixed distance past its base attachment.
  int const max_steps = static_cast<int> (2 * max_end_reach) + 1;
  Drul_array<double> limit;
  for (Direction d : {LEFT, RIGHT})
    {
      double const cap = base_attachments[d][Y] + dir * max_end_reach * staff_space;
      limit[d] = dir * end_ys[d] > dir * cap ? cap : end_ys[d];
    }

  double lh = base_attachments[LEFT][Y];
  for (int i = 0; i < max_steps && dir * limit[LEFT] >= dir * lh;
       i++, lh += step)
    {
      double rh = base_attachments[RIGHT][Y];
      for (int j = 0; j < max_steps && dir * limit[RIGHT] >= dir * rh;
           j++, rh += step)
        {
          Drul_array<Offset> os (Offset (base_attachments[LEFT][X], lh),
                                 Offset (base_attachments[RIGHT][X], rh));
          Drul_array<bool> stem_attached (false, false);
          for (Direction d : {LEFT, RIGHT})
            {
              Slur_end_info const &e = ends[d];
              if (!stem_toward_slur[d])
                continue;
              // Beside the stem, with a margin of a quarter staff space, the end stands 0.3 off
              // the stem on the side facing the slur. Beyond the stem's tip it is centred over the
              // stem.
              Interval sy = e.stem_extent[Y];
              sy.widen (0.25 * staff_space);
              if (sy.contains (os[d][Y]))
                {
                  os[d][X] = e.stem_extent[X][-d] - d * 0.3;
                  stem_attached[d] = true;
                }
              else if (dir * os[d][Y] > dir * e.stem_extent[Y][dir]
                       && !e.stem_extent[X].is_empty ())
                os[d][X] = e.stem_extent[X].center ();
            }
          Offset dz = os[RIGHT] - os[LEFT];
          // Ends pulled toward each other by their stems can make the slur too short or too steep.
          // They then go back to the centres of their heads, which lie further apart.
          if (dz[X] < min_len
              || std::fabs (dz[Y] / dz[X]) > parameters.max_slope)
            {
              for (Direction d : {LEFT, RIGHT})
                if (ends[d].slur_head && !ends[d].slur_head_x_extent.is_empty ())
                  {
                    os[d][X] = ends[d].slur_head_x_extent.center ();
                    stem_attached[d] = false;
                  }
              dz = os[RIGHT] - os[LEFT];
            }
          // Ends at the same point have no direction, so the chord counts as level.
          Offset const u = dz.length () > 0 ? dz.direction () : Offset (1, 0);
          for (Direction d : {LEFT, RIGHT})
            if (ends[d].slur_head && !stem_attached[d])
              {
                double const w = ends[d].slur_head_x_extent.length ();
                // Tilted slurs shift a little sideways at the heads: width 1.2 and a unit slope
                // component of 0.5 move an upward slur 0.2 to the left.
                os[d][X] -= dir * w * u[Y] / 3;
              }
          Slur_configuration *c
            = Slur_configuration::new_config (os, result.size ());
          c->keeps_card = keeps_cards;
          result.push_back (c);
        }
    }
  return result;
}

// Lists the points that fit_factor raises the curves over. They are the same for all candidates,
// so they are computed once.
std::vector<Offset>
Slur_score_state::generate_avoid_offsets () const
{
  std::vector<Offset> avoid;
  for (vsize i = 0; i < columns.size (); i++)
    {
      Grob *c = columns[i];
      // The end columns are where the curve lands, so it need not rise over them. A cut end has no
      // note column, and the columns near it stay in the list.
      if (c == ends[LEFT].note_column || c == ends[RIGHT].note_column)
        continue;
      Encompass_info const &ei = i < encompass_infos.size ()
                                   ? encompass_infos[i]
                                   : get_encompass_info (c);
      // The outer one of stem and head, plus the free distance.
      double const y = dir * std::max (dir * ei.stem_y, dir * ei.head_y);
      avoid.emplace_back (ei.x, y + dir * parameters.free_head_distance);
    }
  SCM const inside = vo_symbol2scm ("inside");
  for (Grob *g : extract_grob_array (slur, "encompass-objects"))
    {
      if (has_interface<Slur> (g))
        {
          Offset p = Slur::get_curve (g).curve_point (0.5);
          p += Offset (g->relative_coordinate (common[X], X),
                       g->relative_coordinate (common[Y], Y));
          avoid.emplace_back (p[X], p[Y] + dir * parameters.free_slur_distance);
        }
      else if (scm_is_eq (get_property (g, "avoid-slur"), inside))
        {
          Interval const xe = g->extent (common[X], X);
          Interval const ye = g->extent (common[Y], Y);
          // An object without extent has no edge, and its infinite bounds would ruin the fit.
          if (!xe.is_empty () && !ye.is_empty ())
            avoid.emplace_back (xe.center (), ye[dir]);
        }
    }
  return avoid;
}

// Must run after fill, which sets up the candidates and encompass_infos, and before the scorers
// that read `curve`.
void
Slur_score_state::generate_curves ()
{
  eccentricity = real_or (get_property (slur, "eccentricity"), 0.0);
  double const r_0 = real_or (get_property (slur, "ratio"), 0.33);
  double const h_inf
    = real_or (get_property (slur, "height-limit"), 2.0) * staff_space;
  std::vector<Offset> const avoid = generate_avoid_offsets ();
  for (Slur_configuration *c : configurations)
    c->generate_curve (*this, r_0, h_inf, avoid);
}

namespace
{
// The project's array heap: the cheapest on top; a push passes parents
// with strictly greater scores; a removal sinks the hole at the root to
// a leaf through the cheaper child (the second on equal scores), puts the
// last entry there and lets it rise.
class Slur_configuration_heap
{
  std::vector<Slur_configuration *> e_;

  void rise (vsize i)
  {
    while (i > 0)
      {
        vsize const p = (i - 1) / 2;
        if (!(e_[p]->score > e_[i]->score))
          break;
        std::swap (e_[p], e_[i]);
        i = p;
      }
  }

public:
  void reserve (vsize n) { e_.reserve (n); }
  Slur_configuration *top () const { return e_.front (); }
  void push (Slur_configuration *c)
  {
    e_.push_back (c);
    rise (e_.size () - 1);
  }
  void pop ()
  {
    Slur_configuration *last = e_.back ();
    e_.pop_back ();
    vsize const n = e_.size ();
    if (!n)
      return;
    vsize hole = 0;
    for (;;)
      {
        vsize const l = 2 * hole + 1;
        if (l >= n)
          break;
        vsize const r = l + 1;
        vsize const c = r < n && e_[r]->score <= e_[l]->score ? r : l;
        e_[hole] = e_[c];
        hole = c;
      }
    e_[hole] = last;
    rise (hole);
  }
};
} // namespace

// Best-first search: the cheapest candidate so far gets one more scorer and goes back into the
// heap. Since scores never fall, a fully scored candidate on top cannot be beaten by the others,
// whose partial scores are already as high. Needs at least one candidate; calc_control_points
// returns early without any.
Slur_configuration *
Slur_score_state::get_best_curve () const
{
  Slur_configuration_heap heap;
  heap.reserve (configurations.size ());
  for (Slur_configuration *c : configurations)
    heap.push (c);
  for (;;)
    {
      Slur_configuration *top = heap.top ();
      if (top->done ())
        return top;
      heap.pop ();
      top->run_next_scorer (*this);
      heap.push (top);
    }
}

Slur_configuration *
Slur_score_state::get_forced_configuration (Interval ys) const
{
  Slur_configuration *best = nullptr;
  double mindist = 1e6;
  for (Slur_configuration *c : configurations)
    {
      double const d = std::fabs (c->attachments[LEFT][Y] - ys[LEFT])
                       + std::fabs (c->attachments[RIGHT][Y] - ys[RIGHT]);
      // The nearest is always taken, also far away or without a finite
      // distance: the first of equals.
      if (!best || d < mindist)
        {
          best = c;
          mindist = d;
        }
    }
  // The choice is made already; the scorers run so that the annotation shows the complete score.
  while (!best->done ())
    best->run_next_scorer (*this);
  if (!(mindist <= 100000))
    slur->programming_error ("cannot find quant");
  return best;
}

namespace
{
SCM
no_control_points (SCM)
{
  return SCM_EOL;
}

bool
is_real_pair (SCM x)
{
  return scm_is_pair (x) && scm_is_real (scm_car (x))
         && scm_is_real (scm_cdr (x));
}
} // namespace

VO_MAKE_GUARDED_SCHEME_CALLBACK (Slur, calc_control_points, 1,
                                 no_control_points);
// Returns the four control points as a list of offsets from the slur's own origin, or an empty
// list when there is nothing to draw.
SCM
Slur::calc_control_points (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Slur::calc_control_points");

  SCM const inspect = get_property (me, "inspect-quants");
  SCM const positions = get_property (me, "positions");
  Output_def *layout = me->layout ();
  bool const debug
    = layout
      && scm_is_eq (layout->lookup_variable (vo_symbol2scm ("debug-slur-scoring")),
                    SCM_BOOL_T);
  SCM forced = positions;
  bool annotate = debug;
  // A pair in inspect-quants overrides `positions` and turns the annotation on even without the
  // debug setting.
  if (is_real_pair (inspect))
    {
      forced = inspect;
      annotate = true;
    }

  Slur_score_state state;
  // Set before fill, because the candidates copy the flag when they are created.
  state.keeps_cards = annotate;
  state.fill (me);
  if (!state.valid)
    return SCM_EOL;
  // Both ways of choosing a candidate below rely on this test.
  if (state.configurations.empty ())
    {
      me->warning (_ ("no viable slur configuration found"));
      return SCM_EOL;
    }
  state.generate_curves ();

  Slur_configuration *best
    = is_real_pair (forced)
        ? state.get_forced_configuration (
            Interval (scm_to_double (scm_car (forced)),
                      scm_to_double (scm_cdr (forced))))
        : state.get_best_curve ();

  if (annotate)
    set_property (me, "annotation",
                  vo_string2scm (best->score_card
                                 + String_convert::form_string (
                                   " TOTAL=%.2f idx=%zu", best->score,
                                   best->index)));

  // The curve was computed relative to `common`, while the stored points are relative to the slur
  // itself.
  Offset const origin (me->relative_coordinate (state.common[X], X),
                       me->relative_coordinate (state.common[Y], Y));
  SCM points = SCM_EOL;
  // Runs from the last point to the first, since scm_cons adds at the front and the list must
  // start with the left end.
  for (int i = 4; i-- > 0;)
    {
      Offset p = best->curve.control_[i] - origin;
      for (Axis a : {X, Y})
        if (!std::isfinite (p[a]))
          p[a] = 0.0;
      points = scm_cons (to_scm (p), points);
    }
  return points;
}
