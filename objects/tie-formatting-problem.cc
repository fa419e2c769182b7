/*
 * Chooses where the ties of a chord go by trying placements and keeping the one with the lowest
 * penalty. One of the from_ functions comes first: it sets the reference points and details,
 * records the outline of the notes at either end and makes one specification per tie. Manual
 * settings may then be written into the specifications. The search builds a base placement, varies
 * it a little and scores the variants, taking single configurations from a cache. At the end
 * place_ties writes the curves and directions to the grobs.
 */
#include "tie-formatting-problem.hh"

#include "axis-group-interface.hh"
#include "directional-element-interface.hh"
#include "misc.hh"
#include "pointer-group-interface.hh"
#include "item.hh"
#include "output-def.hh"
#include "paper-column.hh"
#include "rhythmic-head.hh"
#include "semi-tie.hh"
#include "spanner.hh"
#include "staff-symbol-referencer.hh"
#include "stem.hh"
#include "tie.hh"
#include "warn.hh"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace
{
double const infinity_d = std::numeric_limits<double>::infinity ();

// A grob that is no item or has no column counts as rank 0.
int
column_rank (Grob *g)
{
  Item *i = dynamic_cast<Item *> (g);
  Paper_column *c = i ? i->get_column () : nullptr;
  return c ? c->get_rank () : 0;
}

int
sign_of (double d)
{
  return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

// Staff position to an int, for positions that came from heads.
int
truncated (double p)
{
  // The limit keeps the conversion within the range of int, where a larger double would have no
  // defined result. The cut is towards 0, so 2.5 gives 2 and -2.5 gives -2.
  if (!std::isfinite (p) || std::fabs (p) > 1e6)
    return 0;
  return int (p);
}
} // namespace

Tie_formatting_problem::Tie_formatting_problem () = default;
Tie_formatting_problem::~Tie_formatting_problem () = default;

Skyline const *
Tie_formatting_problem::chord_outline (int rank, Direction side) const
{
  auto const it = chord_outlines_.find (Column_side (rank, side));
  return it == chord_outlines_.end () ? nullptr : &it->second;
}

// Gives the X where the outlines stand at height y, before any gap is taken off. The left end is
// read from the outline of the left column and the right end from that of the right column. An end
// without an outline is reported and becomes 0.
Interval
Tie_formatting_problem::get_attachment (double y, Drul_array<int> ranks) const
{
  Interval attach;
  for (Direction d : {LEFT, RIGHT})
    {
      Skyline const *s = chord_outline (ranks[d], d);
      if (!s)
        {
          programming_error ("Cannot find chord outline");
          attach[d] = 0.0;
        }
      else
        attach[d] = s->height (y);
    }
  return attach;
}

Interval
Tie_formatting_problem::get_head_extent (int rank, Direction side, Axis a) const
{
  auto const it = head_extents_.find (Column_side (rank, side));
  return it == head_extents_.end () ? Interval () : it->second[a];
}

Interval
Tie_formatting_problem::get_stem_extent (int rank, Direction side, Axis a) const
{
  auto const it = stem_extents_.find (Column_side (rank, side));
  return it == stem_extents_.end () ? Interval () : it->second[a];
}

// An unknown rank gives an empty slice, which contains no position, so callers can test it without
// asking first.
Interval_t<int>
Tie_formatting_problem::head_positions_slice (int rank) const
{
  auto const it = head_positions_.find (rank);
  return it == head_positions_.end () ? Interval_t<int> () : it->second;
}

// Collects boxes for what a tie could run into at one end of the chord and makes a skyline of them
// that faces the tie. The bounds must lie in one column and be ordered from bottom to top, since
// the first and last head boxes are taken as the outer ones. Besides the outline it fills the head
// and stem extents, the head positions and the dots, which later steps look up by rank.
void
Tie_formatting_problem::set_column_chord_outline (
  std::vector<Item *> const &bounds, Direction side, int rank)
{
  if (bounds.empty ())
    return;
  double const ss = Staff_symbol_referencer::staff_space (bounds[0]);
  Column_side const key (rank, side);

  std::vector<Box> boxes;
  std::vector<Box> head_boxes;
  Grob *stem = nullptr;

  for (Item *b : bounds)
    {
      if (!has_named_interface (b, "note-head-interface"))
        continue;
      // The first head that has a stem decides; stems of later bounds are not looked at.
      if (!stem)
        stem = unsmob<Grob> (get_object (b, "stem"));

      double const p = Staff_symbol_referencer::get_position (b);
      // The height is one staff space around the position and not the drawn extent: position 2 at
      // a staff space of 1 gives 0.5 to 1.5.
      Interval const y ((p - 1) * 0.5 * ss, (p + 1) * 0.5 * ss);
      Box const hb (b->extent (x_refpoint_, X), y);
      boxes.push_back (hb);
      head_boxes.push_back (hb);

      // Dots stand to the right of their head, so they are in the way only where a tie starts.
      if (side == LEFT)
        if (Item *dots = Rhythmic_head::get_dots (b))
          {
            double const dp = Staff_symbol_referencer::get_position (dots);
            dot_positions_.insert (truncated (dp));
            Interval const dx = dots->extent (x_refpoint_, X);
            dot_x_.unite (dx);
            // Measured against the dots themselves and then moved to their staff position, so that
            // no vertical placement is asked for.
            Interval dy = dots->extent (dots, Y);
            dy.translate (dp * 0.5 * ss);
            boxes.push_back (Box (dx, dy));
          }
    }

  if (stem)
    {
      if (Stem::is_normal_stem (stem))
        {
          double const s = stem->relative_coordinate (x_refpoint_, X);
          // A nominal width of a tenth of a staff space stands in for the drawn thickness.
          Interval const x (s - ss / 20, s + ss / 20);
          Direction const stemdir = get_grob_direction (stem);
          double stem_end;
          // For a cross-staff stem, or a beamed one where measuring is switched off, the extent is
          // not asked for. The first is taken to go on without end, the second to stop at the
          // outermost head in its direction.
          if (Stem::is_cross_staff (stem))
            stem_end = double (stemdir) * infinity_d;
          else if (!measure_beamed_stems_ && Stem::get_beam (stem))
            stem_end = Stem::head_positions (stem)[stemdir] * ss / 2;
          else
            stem_end = stem->extent (stem, Y)[stemdir];
          Interval y;
          y.add_point (stem_end);
          Interval const hp = Stem::head_positions (stem);
          // Extends the box back to the head at the root of the stem, which for an UP stem is the
          // lowest one.
          if (!hp.is_empty ())
            y.add_point (hp[-stemdir] * ss / 2);
          Box const sb (x, y);
          boxes.push_back (sb);
          // Kept apart from the outline as well, because generate_configuration holds tips off a
          // stem by a gap of its own.
          stem_extents_[key].unite (sb);

          if (side == LEFT)
            if (Grob *flag = Stem::flag (stem))
              {
                Grob *cy = stem->common_refpoint (flag, Y);
                boxes.push_back (
                  Box (flag->extent (x_refpoint_, X), flag->extent (cy, Y)));
              }
        }
      else
        {
          // Without a normal stem, a box from the centre of the support head outwards covers the
          // full height of the heads, so that between them the outline does not fall back behind
          // that centre.
          Grob *support = Stem::support_head (stem);
          double const c
            = support ? support->extent (x_refpoint_, X).center () : 0.0;
          Interval x;
          if (side == LEFT)
            x = Interval (-infinity_d, c);
          else
            x = Interval (c, infinity_d);
          Interval y;
          for (Box const &hb : head_boxes)
            y.unite (hb[Y]);
          boxes.push_back (Box (x, y));
        }

      for (Grob *h : extract_grob_array (stem, "note-heads"))
        {
          // Heads of the chord that are not bounds have no box yet, but a tie must clear them too.
          if (std::find (bounds.begin (), bounds.end (), h) == bounds.end ())
            boxes.push_back (Box (h->extent (x_refpoint_, X),
                                  Staff_symbol_referencer::extent_in_staff (h)));
          if (Grob *acc = unsmob<Grob> (get_object (h, "accidental-grob")))
            {
              (void) get_property (acc, "after-line-breaking");
              // The property read above is there for its effect alone, and whether the accidental
              // still lives is asked only after it. Accidentals stand before their head, so they
              // matter where a tie ends.
              if (side == RIGHT && acc->is_live ())
                boxes.push_back (
                  Box (acc->extent (x_refpoint_, X),
                       Staff_symbol_referencer::extent_in_staff (acc)));
            }
          // Keyed by rank without a side, and filled from the whole chord, tied or not.
          head_positions_[rank].add_point (
            truncated (Staff_symbol_referencer::get_position (h)));
        }
    }

  // Above the top head and below the bottom one the outline steps back to the centre of the head,
  // so a tie that passes there can start over the head instead of beside it. For a left head from
  // X 0 to 1.2, the added boxes span 0 to 0.6 and go on without end in Y.
  for (Direction updowndir : {DOWN, UP})
    {
      if (head_boxes.empty ())
        break;
      Box const &b = updowndir == DOWN ? head_boxes.front () : head_boxes.back ();
      Interval x = b[X];
      x[-side] = b[X].center ();
      Interval y;
      y[-updowndir] = b[Y][updowndir];
      y[updowndir] = double (updowndir) * infinity_d;
      boxes.push_back (Box (x, y));
    }

  // Turned to the opposite side, as the outline of the left column is met from the right. The
  // padding keeps ties a little off what it encloses.
  Skyline outline = Skyline (boxes, Y, Direction (-side))
                      .padded (details_.skyline_padding_);

  // At a line break there is no head to start from, so the tie begins at the inner edge of what
  // stands on the staff there, or at the column itself if that is empty.
  if (bounds[0]->break_status_dir ())
    {
      Interval x = Axis_group_interface::staff_extent (bounds[0], x_refpoint_,
                                                       X, y_refpoint_, Y);
      if (x.is_empty ())
        {
          double const c = bounds[0]->relative_coordinate (x_refpoint_, X);
          x = Interval (c, c);
        }
      outline.set_minimum_height (x[-side]);
    }
  else
    {
      Interval x;
      for (Box const &hb : head_boxes)
        x.unite (hb[X]);
      // Gives the outline a floor at the outer edge of the heads, for heights that the boxes do
      // not reach.
      if (!x.is_empty ())
        outline.set_minimum_height (x[side]);
    }
  chord_outlines_[key] = outline;

  Box hbox;
  for (Box const &hb : head_boxes)
    hbox.unite (hb);
  head_extents_[key] = hbox;
}

// Ties of one chord may begin or end in different columns, and each column needs an outline of its
// own: ranks 4, 4 and 6 make two calls, with two bounds and one. The order of the bounds within a
// column is kept.
void
Tie_formatting_problem::set_chord_outline (std::vector<Item *> const &bounds,
                                           Direction side)
{
  std::vector<int> ranks;
  for (Item *b : bounds)
    ranks.push_back (column_rank (b));
  std::sort (ranks.begin (), ranks.end ());
  ranks.erase (std::unique (ranks.begin (), ranks.end ()), ranks.end ());

  for (int r : ranks)
    {
      std::vector<Item *> col;
      for (Item *b : bounds)
        if (column_rank (b) == r)
          col.push_back (b);
      set_column_chord_outline (col, side, r);
    }
}

void
Tie_formatting_problem::from_tie (Grob *tie)
{
  from_ties (std::vector<Grob *> (1, tie));
  // The details were read and reported on by from_ties already, so this second reading stays
  // silent.
  details_.from_grob (tie, false);
}

// Reference points come first, because the outlines are measured against them; the outlines come
// before the specifications only by arrangement. An empty list leaves the problem without
// specifications.
void
Tie_formatting_problem::from_ties (std::vector<Grob *> const &ties)
{
  if (ties.empty ())
    return;

  x_refpoint_ = ties[0];
  y_refpoint_ = ties[0];
  for (Grob *g : ties)
    {
      Spanner *tie = dynamic_cast<Spanner *> (g);
      if (!tie)
        continue;
      for (Direction d : {LEFT, RIGHT})
        if (Item *b = tie->get_bound (d))
          {
            x_refpoint_ = b->common_refpoint (x_refpoint_, X);
            // A bound at a line break has no say in the vertical reference point.
            if (!b->break_status_dir ())
              y_refpoint_ = b->common_refpoint (y_refpoint_, Y);
          }
    }

  details_.from_grob (ties[0]);

  for (Direction d : {LEFT, RIGHT})
    {
      std::vector<Item *> bounds;
      for (Grob *g : ties)
        {
          Spanner *tie = dynamic_cast<Spanner *> (g);
          Item *b = tie ? tie->get_bound (d) : nullptr;
          if (!b)
            continue;
          // The column takes the place of such a bound, so that its rank and break status decide
          // the outline.
          if (b->break_status_dir ())
            b = b->get_column ();
          if (b)
            bounds.push_back (b);
        }
      set_chord_outline (bounds, d);
    }

  for (Grob *g : ties)
    {
      Tie_specification spec;
      spec.from_grob (g);
      if (Spanner *tie = dynamic_cast<Spanner *> (g))
        for (Direction d : {LEFT, RIGHT})
          {
            spec.note_head_drul_[d] = Tie::head (tie, d);
            spec.column_ranks_[d] = Tie::get_column_rank (tie, d);
          }
      // Pushed for each grob, spanner or not, so that index i here remains index i of the ties.
      specifications_.push_back (spec);
    }
}

// Semi-ties have a head at one end only. That end gets the usual outline from the heads; the other
// gets an upright edge at a fixed distance. Both ends carry the same rank, so the column span is
// 0, and the two outlines differ only by their side.
void
Tie_formatting_problem::from_semi_ties (std::vector<Grob *> const &semi_ties,
                                        Direction head_dir)
{
  if (semi_ties.empty ())
    return;

  // Must be off before set_chord_outline runs, which reads it when it meets a beamed stem.
  measure_beamed_stems_ = false;
  details_.from_grob (semi_ties[0]);

  std::vector<Item *> heads;
  int rank = 0;
  x_refpoint_ = semi_ties[0];
  y_refpoint_ = semi_ties[0];
  for (Grob *g : semi_ties)
    {
      Item *semi = dynamic_cast<Item *> (g);
      Item *head = semi ? Semi_tie::head (semi) : nullptr;
      // The callers take headless semi-ties out first.
      if (!head)
        {
          g->programming_error ("LV tie without head?!");
          continue;
        }
      Tie_specification spec;
      spec.position_ = truncated (Staff_symbol_referencer::get_position (head));
      spec.from_grob (semi);
      spec.note_head_drul_[head_dir] = head;
      rank = Semi_tie::get_column_rank (semi);
      spec.column_ranks_ = Drul_array<int> (rank, rank);
      heads.push_back (head);
      specifications_.push_back (spec);

      x_refpoint_ = semi->common_refpoint (x_refpoint_, X);
      y_refpoint_ = semi->common_refpoint (y_refpoint_, Y);
    }
  // The heads are not among the parents of the semi-ties, so their reference points are folded in
  // separately before the outlines are made.
  for (Item *h : heads)
    {
      x_refpoint_ = h->common_refpoint (x_refpoint_, X);
      y_refpoint_ = h->common_refpoint (y_refpoint_, Y);
    }

  set_chord_outline (heads, head_dir);

  Column_side const head_key (rank, head_dir);
  double const extremal = chord_outlines_.count (head_key)
                            ? chord_outlines_[head_key].max_height ()
                            : 0.0;
  Skyline open_end ((Direction (head_dir)));
  // Lies 1.5 beyond the farthest point of the head outline. With the heads on the left and that
  // outline reaching X 2.0, the open end stands at 2.0 + 1.5 = 3.5.
  open_end.set_minimum_height (extremal - double (head_dir) * 1.5);
  chord_outlines_[Column_side (rank, -head_dir)] = open_end;
}

// Entries go to the specifications in order, as pairs of position and direction. An entry that is
// not a pair leaves its tie automatic but still uses up a place; entries beyond the last tie are
// ignored.
void
Tie_formatting_problem::set_manual_tie_configuration (SCM manual)
{
  std::size_t k = 0;
  for (SCM s = manual; scm_is_pair (s) && k < specifications_.size ();
       s = scm_cdr (s), k++)
    {
      SCM const entry = scm_car (s);
      if (!scm_is_pair (entry))
        continue;
      Tie_specification &spec = specifications_[k];
      SCM const pos = scm_car (entry);
      if (is_manual_tie_position (pos))
        {
          spec.has_manual_position_ = true;
          spec.manual_position_ = scm_to_double (pos);
          // Exactness tells two wishes apart: 3 names a staff position whose height may still be
          // tuned, while 3.0 or 2.75 fixes the height itself.
          spec.has_manual_delta_y_ = !scm_is_true (scm_exact_p (pos));
        }
      SCM const dir = scm_cdr (entry);
      if (scm_is_real (dir))
        {
          spec.has_manual_dir_ = true;
          spec.manual_dir_ = Direction (sign_of (scm_to_double (dir)));
        }
    }
}

void
Tie_formatting_problem::set_debug_scoring (Ties_configuration const &base) const
{
  Output_def *layout = x_refpoint_ ? x_refpoint_->layout () : nullptr;
  // Only a value of true turns the cards on; another value, even if it would count as true in
  // Scheme, does not.
  if (!layout
      || !scm_is_eq (layout->lookup_variable (vo_symbol2scm ("debug-tie-scoring")),
                     SCM_BOOL_T))
    return;
  for (std::size_t i = 0; i < base.size () && i < specifications_.size (); i++)
    {
      std::string const card = base.complete_tie_card (i);
      set_property (specifications_[i].tie_, "annotation",
                    scm_from_utf8_string (card.c_str ()));
    }
}

// Candidates.

Tie_configuration *
Tie_formatting_problem::generate_configuration (int pos, Direction dir,
                                                Drul_array<int> columns,
                                                bool y_tune) const
{
  // The caller owns the result. The order of steps matters: the vertical offset is settled first,
  // then the tips are read from the outlines at that height, and last they are drawn in by the
  // gaps.
  Tie_configuration *conf = new Tie_configuration;
  conf->position_ = pos;
  conf->dir_ = dir;
  conf->column_ranks_ = columns;

  double const ss = details_.staff_space_;
  Grob *ref = details_.reference_grob_;
  double const y = conf->position_ * 0.5 * ss;

  // A dot at this position pushes the tie a quarter space in its direction, and no further tuning
  // follows.
  if (dot_positions_.count (pos))
    conf->delta_y_ += double (dir) * 0.25 * ss;
  else if (y_tune)
    {
      Interval const lh = get_head_extent (columns[LEFT], LEFT, Y);
      Interval const rh = get_head_extent (columns[RIGHT], RIGHT, Y);
      // Where the outer edges of both chords lie at the tie's own height, in a space, the tie is
      // set just outside them. A head at 0 has its upper edge at 0.5; an UP tie at position 1 also
      // lies at 0.5, so with a gap of 0.15 it moves up by 0.15.
      if (!lh.is_empty () && !rh.is_empty ()
          && std::fabs (lh[dir] - y) < 0.25 && std::fabs (rh[dir] - y) < 0.25
          && !Staff_symbol_referencer::on_line (ref, pos))
        conf->delta_y_ = (lh[dir] - y) + double (dir) * details_.outer_tie_vertical_gap_;

      // A provisional reading: the height of the curve depends on its length, and the corrections
      // below need that height.
      conf->attachment_x_ = get_attachment (y + conf->delta_y_, conf->column_ranks_);
      double const h = conf->height (details_);

      Interval const span = Staff_symbol_referencer::staff_span (ref);
      // The outer lines are left out: a span of -4 to 4 admits positions -3 to 3.
      bool const within_staff = !span.is_empty () && pos >= span[DOWN] + 1
                                && pos <= span[UP] - 1;
      if (head_positions_slice (columns[LEFT]).contains (pos)
          || head_positions_slice (columns[RIGHT]).contains (pos)
          || within_staff)
        {
          // A flat tie fits into a space. On a line its tips are moved off, by 0.4 * 0.5 = 0.2 at
          // the default clearance and a staff space of 1; between lines the curve is centred in
          // the space.
          if (h < details_.intra_space_threshold_ * 0.5 * ss)
            {
              if (Staff_symbol_referencer::on_line (ref, pos))
                conf->delta_y_ += double (dir) * details_.tip_staff_line_clearance_ * 0.5 * ss;
              else if (within_staff)
                conf->center_tie_vertically (details_);
            }
          else
            {
              double const top_y = y + conf->delta_y_ + double (conf->dir_) * h;
              // A higher tie crosses lines anyway, so its apex is tested instead. An apex at
              // position 3.8 is 0.2 away from a line at 4, which is within the default clearance
              // of 0.4.
              double const top_pos = top_y / (0.5 * ss);
              double const rd = round_halfway_up (top_pos);
              int const top_pos_rounded
                = std::isfinite (rd) && std::fabs (rd) < 1e6 ? int (rd) : 0;
              double const c = details_.center_staff_line_clearance_;
              if (std::fabs (top_pos - top_pos_rounded) < c
                  && Staff_symbol_referencer::on_staff_line (ref, top_pos_rounded))
                {
                  double const new_y = (top_pos_rounded + c * double (conf->dir_)) * 0.5 * ss;
                  conf->delta_y_ = new_y - top_y;
                }
            }
        }
    }

  // Read again because the offset may have changed since, and for the first time if there was no
  // tuning.
  conf->attachment_x_ = get_attachment (y + conf->delta_y_, conf->column_ranks_);
  // A low curve stays near the height of its tips for its whole length, so the outlines are also
  // read a little farther in its direction and the narrower span wins.
  if (conf->height (details_) < details_.intra_space_threshold_ * 0.5 * ss)
    {
      Interval const close = get_attachment (
        y + conf->delta_y_ + double (conf->dir_) * details_.intra_space_threshold_ * 0.25 * ss,
        conf->column_ranks_);
      conf->attachment_x_.intersect (close);
    }
  conf->attachment_x_[LEFT] += details_.note_head_gap_;
  conf->attachment_x_[RIGHT] -= details_.note_head_gap_;

  // Draws a tip in where a stem stands at its height; the factor d turns the minimum into a
  // maximum on the left. A right tip at 4.9 before a stem whose left edge is at 5.0 moves to 4.7
  // with a gap of 0.3. A tie with both ends in one column is spared.
  if (conf->column_span_length ())
    for (Direction d : {LEFT, RIGHT})
      {
        auto const it = stem_extents_.find (Column_side (columns[d], d));
        if (it == stem_extents_.end ())
          continue;
        Box const &stem_box = it->second;
        if (!stem_box[X].is_empty ()
            && stem_box[Y].contains (conf->position_ * 0.5 * ss + conf->delta_y_))
          conf->attachment_x_[d]
            = double (d) * std::min (double (d) * conf->attachment_x_[d],
                            double (d) * (stem_box[X][-d] - double (d) * details_.stem_gap_));
      }
  return conf;
}

// The cache keeps ownership, and the pointer remains good while the entry exists. Callers copy the
// configuration before it is scored, so cached ones carry no penalties.
Tie_configuration const *
Tie_formatting_problem::get_configuration (int pos, Direction dir,
                                           Drul_array<int> columns, bool tune_y)
{
  Cache_key const key (pos, dir, columns[LEFT], columns[RIGHT]);
  auto it = configuration_cache_.find (key);
  if (it != configuration_cache_.end ())
    return it->second.get ();
  std::unique_ptr<Tie_configuration> c (
    generate_configuration (pos, dir, columns, tune_y));
  Tie_configuration const *p = c.get ();
  configuration_cache_.emplace (key, std::move (c));
  return p;
}

// Turns a rough placement, of which only position, direction and ranks are read, into one with
// tips and offsets. The result has no more ties than there are specifications.
Ties_configuration
Tie_formatting_problem::generate_ties_configuration (Ties_configuration const &ties)
{
  Ties_configuration copy;
  for (std::size_t i = 0; i < ties.size () && i < specifications_.size (); i++)
    {
      Tie_specification const &spec = specifications_[i];
      Tie_configuration const *c
        = get_configuration (ties[i].position_, ties[i].dir_,
                             ties[i].column_ranks_, !spec.has_manual_delta_y_);
      // Makes up for the rounding of a fixed height: a manual 2.75 was rounded to position 3, and
      // (2.75 - 3) * 0.5 gives an offset of -0.125 at a staff space of 1.
      if (spec.has_manual_delta_y_)
        {
          Tie_configuration *cached = const_cast<Tie_configuration *> (c);
          cached->delta_y_ = (spec.manual_position_ - ties[i].position_)
                             * 0.5 * details_.staff_space_;
        }
      copy.push_back (*c);
    }
  return copy;
}

// Scoring.

void
Tie_formatting_problem::score_configuration (Tie_configuration *conf) const
{
  // Copies carry the mark along, so a tie that a variant takes over from its base is not charged
  // again.
  if (conf->scored_)
    return;

  double const ss = details_.staff_space_;
  Grob *ref = details_.reference_grob_;
  double const length = conf->attachment_x_.length ();

  conf->add_score (details_.min_length_penalty_factor_
                     * peak_around (0.33 * details_.min_length_,
                                    details_.min_length_, length),
                   "minlength");

  // Offsets are in units of Y and two positions make one staff space: position 3 with an offset of
  // 0.25 gives 3.5 at a staff space of 1.
  double const tip_pos = conf->position_ + conf->delta_y_ / (0.5 * ss);
  double const tie_y = tip_pos * 0.5 * ss + double (conf->dir_) * conf->height (details_);
  double const top_pos = tie_y / (0.5 * ss);
  double const rt = std::nearbyint (top_pos);
  int const top_rounded = std::isfinite (rt) && std::fabs (rt) < 1e6 ? int (rt) : 0;

  Interval const span = Staff_symbol_referencer::staff_span (ref);
  if (Staff_symbol_referencer::on_line (ref, top_rounded)
      && !span.is_empty () && span[UP] * 0.5 > tie_y)
    {
      double const c = details_.center_staff_line_clearance_;
      conf->add_score (details_.staff_line_collision_penalty_
                         * peak_around (0.1 * c, c,
                                        std::fabs (top_pos - top_rounded)),
                       "line center");
    }

  double const rtip = std::nearbyint (tip_pos);
  int const tip_rounded
    = std::isfinite (rtip) && std::fabs (rtip) < 1e6 ? int (rtip) : 0;
  // A tip near a line is charged only inside the staff, or where one of the two chords reaches
  // across that position.
  if (Staff_symbol_referencer::on_line (ref, tip_rounded)
      && (head_positions_slice (conf->column_ranks_[LEFT]).contains (tip_rounded)
          || head_positions_slice (conf->column_ranks_[RIGHT]).contains (tip_rounded)
          || (!span.is_empty () && tip_rounded >= span[DOWN] + 1
              && tip_rounded <= span[UP] - 1)))
    {
      double const k = details_.tip_staff_line_clearance_;
      conf->add_score (details_.staff_line_collision_penalty_
                         * peak_around (0.1 * k, k,
                                        std::fabs (tip_pos - tip_rounded)),
                       "tipline");
    }

  // The curve is measured at the centre of all the dots together, and its height there is compared
  // with each dot position in turn. Dots outside the span of the curve cost nothing.
  if (!dot_x_.is_empty ())
    {
      double const x = dot_x_.center ();
      Bezier const b = conf->get_transformed_bezier (details_);
      if (b.control_point_extent (X).contains (x))
        {
          double const y = b.get_other_coordinate (X, x);
          for (int d : dot_positions_)
            {
              double const k = details_.dot_collision_clearance_;
              conf->add_score (details_.dot_collision_penalty_
                                 * peak_around (0.1 * k, k,
                                                std::fabs (d * 0.5 * ss - y)),
                               "dot collision");
            }
        }
    }

  conf->scored_ = true;
}

// Judges how well a tie belongs to its note, in contrast to score_configuration, which looks at
// the shape alone. With ties given, the penalties go to the set and to the card of tie i, and the
// result is 0; with null they are summed up and returned.
double
Tie_formatting_problem::score_aptitude (Tie_configuration *conf,
                                        Tie_specification const &spec,
                                        Ties_configuration *ties,
                                        std::size_t i) const
{
  double penalty = 0.0;
  double const ss = details_.staff_space_;
  double const curve_y = conf->position_ * ss * 0.5 + conf->delta_y_;
  double const tie_y = spec.position_ * ss * 0.5;

  auto charge = [&] (double amount, char const *name) {
    if (ties)
      ties->add_tie_score (amount, i, name);
    else
      penalty += amount;
  };

  // A curve level with its note has sign 0, which equals neither UP nor DOWN, so it is charged
  // too.
  if (sign_of (curve_y - tie_y) != conf->dir_)
    charge (details_.wrong_direction_offset_penalty_, "wrong dir");

  double const d = std::fabs (curve_y - tie_y);
  // The first 0.5 of the distance is taken off before the rest is weighed.
  charge (details_.vertical_distance_penalty_factor_
            * convex_amplifier (1.0, 0.9, std::max (d - 0.5, 0.0)),
          "vdist");

  for (Direction side : {LEFT, RIGHT})
    {
      Grob *head = spec.note_head_drul_[side];
      // An end without a head, as at a line break, has nothing to be distant from.
      if (!head)
        continue;
      Interval const head_x = head->extent (x_refpoint_, X);
      double const dist = head_x.distance (conf->attachment_x_[side]);
      charge (details_.horizontal_distance_penalty_factor_
                * convex_amplifier (1.25, 1.0, dist),
              side == LEFT ? "lhdist" : "rhdist");
    }

  // In a chord the directions follow from the order of the ties, so the stems are consulted for a
  // lone tie only.
  if (ties && ties->size () == 1)
    {
      Drul_array<Grob *> stems (nullptr, nullptr);
      for (Direction side : {LEFT, RIGHT})
        {
          Grob *head = spec.note_head_drul_[side];
          if (!head)
            continue;
          Grob *stem = unsmob<Grob> (get_object (head, "stem"));
          if (stem && Stem::is_normal_stem (stem))
            stems[side] = stem;
        }

      // A single stem, or two that agree, want the tie on the opposite side. With no stems, or two
      // that disagree, the tie should bend away from the middle line: a note at position 3 wants
      // UP. A note at 0 then has no preference.
      bool tie_stem_dir_ok = true;
      bool tie_position_dir_ok = true;
      if (stems[LEFT] && !stems[RIGHT])
        tie_stem_dir_ok = conf->dir_ != get_grob_direction (stems[LEFT]);
      else if (!stems[LEFT] && stems[RIGHT])
        tie_stem_dir_ok = conf->dir_ != get_grob_direction (stems[RIGHT]);
      else if (stems[LEFT] && stems[RIGHT]
               && get_grob_direction (stems[LEFT]) == get_grob_direction (stems[RIGHT]))
        tie_stem_dir_ok = conf->dir_ != get_grob_direction (stems[LEFT]);
      else if (spec.position_)
        tie_position_dir_ok = conf->dir_ == sign_of (spec.position_);

      if (!tie_stem_dir_ok)
        ties->add_score (details_.same_dir_as_stem_penalty_, "tie/stem dir");
      if (!tie_position_dir_ok)
        ties->add_score (details_.same_dir_as_stem_penalty_, "tie/pos dir");
    }
  return penalty;
}

void
Tie_formatting_problem::score_ties_aptitude (Ties_configuration *ties) const
{
  // Notes and ties are matched by index below, which needs equal counts.
  if (ties->size () != specifications_.size ())
    {
      programming_error ("Huh? Mismatch between sizes.");
      return;
    }
  for (std::size_t i = 0; i < ties->size (); i++)
    score_aptitude (&ties->at (i), specifications_[i], ties, i);
}

void
Tie_formatting_problem::score_ties_configuration (Ties_configuration *ties) const
{
  for (std::size_t i = 0; i < ties->size (); i++)
    {
      // Does nothing for a tie scored before, but its stored score still has to be added to the
      // new total.
      score_configuration (&ties->at (i));
      ties->add_tie_score (ties->at (i).score (), i, "conf");
    }

  double last_edge = 0.0;
  double last_center = 0.0;
  for (std::size_t i = 0; i < ties->size (); i++)
    {
      Bezier const b = ties->at (i).get_transformed_bezier (details_);
      double const center = b.curve_point (0.5)[Y];
      double const edge = b.curve_point (0.0)[Y];
      // The ties are ordered from bottom to top, so both tips and apexes should rise from one to
      // the next; equal heights are charged as well. The first tie has no neighbour below.
      if (i)
        {
          if (edge <= last_edge)
            ties->add_score (details_.tie_column_monotonicity_penalty_,
                             "monoton edge");
          if (center <= last_center)
            ties->add_score (details_.tie_column_monotonicity_penalty_,
                             "monoton cent");
          double const dd = details_.tie_tie_collision_distance_;
          ties->add_score (details_.tie_tie_collision_penalty_
                             * peak_around (0.1 * dd, dd,
                                            std::fabs (center - last_center)),
                           "tietie center");
          ties->add_score (details_.tie_tie_collision_penalty_
                             * peak_around (0.1 * dd, dd,
                                            std::fabs (edge - last_edge)),
                           "tietie edge");
        }
      last_edge = edge;
      last_center = center;
    }

  // Compares the lowest tie with the highest. Lengths of 3.0 and 2.5 cost 3 * 0.5 = 1.5 at the
  // default factor. The second size test keeps the lookups of specifications within bounds.
  if (ties->size () > 1 && ties->size () <= specifications_.size ())
    {
      double const ss = details_.staff_space_;
      ties->add_score (details_.outer_tie_length_symmetry_penalty_factor_
                         * std::fabs (ties->at (0).attachment_x_.length ()
                                      - ties->back ().attachment_x_.length ()),
                       "length symm");
      std::size_t const last = ties->size () - 1;
      // Distance between a note and its tie; if it is 0.5 at the bottom and 0.7 at the top, the
      // default factor of 3 charges 0.6.
      auto offset = [&] (std::size_t k) {
        return std::fabs (specifications_[k].position_ * ss * 0.5
                          - (ties->at (k).position_ * ss * 0.5
                             + ties->at (k).delta_y_));
      };
      ties->add_score (
        details_.outer_tie_vertical_distance_symmetry_penalty_factor_
          * std::fabs (offset (0) - offset (last)),
        "pos symmetry");
    }
}

void
Tie_formatting_problem::score_ties (Ties_configuration *ties) const
{
  // A changed set must go through reset_score first, or this returns with the old total.
  if (ties->scored_)
    return;
  score_ties_configuration (ties);
  score_ties_aptitude (ties);
  ties->scored_ = true;
}

// The search.

Ties_configuration
Tie_formatting_problem::generate_optimal_configuration ()
{
  // The base has to be scored before the search, because find_best_variation compares its variants
  // with that score.
  Ties_configuration base = generate_base_chord_configuration ();
  score_ties (&base);

  std::vector<Tie_configuration_variation> vars
    = specifications_.size () > 1 ? generate_collision_variations (base)
                                  : generate_single_tie_variations (base);
  Ties_configuration best = find_best_variation (base, vars);
  // Chords get a second round that starts from the winner of the first and moves just the outer
  // ties.
  if (specifications_.size () > 1)
    best = find_best_variation (best, generate_extremal_tie_variations (best));
  return best;
}

// Takes manual values where there are some and the position of the note otherwise, settles the
// directions and then builds the full configurations.
Ties_configuration
Tie_formatting_problem::generate_base_chord_configuration ()
{
  Ties_configuration ties;
  for (Tie_specification const &spec : specifications_)
    {
      Tie_configuration conf;
      if (spec.has_manual_dir_)
        conf.dir_ = spec.manual_dir_;
      if (spec.has_manual_position_)
        conf.position_ = int (round_halfway_up (spec.manual_position_));
      else
        conf.position_ = spec.position_;
      conf.column_ranks_ = spec.column_ranks_;
      ties.push_back (conf);
    }

  // Directions must be settled before the shift below, which moves a tie one position that way:
  // for a note at 0, an UP tie goes to 1.
  set_ties_config_standard_directions (&ties);
  for (std::size_t i = 0; i < ties.size (); i++)
    if (specifications_[i].manual_position_ == 0.0)
      ties[i].position_ += ties[i].dir_;

  return generate_ties_configuration (ties);
}

// Fills in directions from the outside inwards: first the two outer ties, then neighbours that lie
// close together, and last whatever is still open.
void
Tie_formatting_problem::set_ties_config_standard_directions (
  Ties_configuration *tie_configs) const
{
  if (tie_configs->empty ())
    return;
  Ties_configuration &ties = *tie_configs;

  if (!ties[0].dir_)
    {
      // A lone tie bends away from the middle line and takes the neutral direction when it lies on
      // it; the lowest of several goes down.
      if (ties.size () == 1)
        ties[0].dir_ = ties[0].position_
                         ? Direction (sign_of (ties[0].position_))
                         : details_.neutral_direction_;
      else
        ties[0].dir_ = DOWN;
    }
  if (!ties.back ().dir_)
    ties.back ().dir_ = UP;

  for (std::size_t i = 1; i < ties.size (); i++)
    {
      // Widened first, so that the difference of two extreme positions cannot overflow an int.
      long const diff = long (ties[i].position_) - ties[i - 1].position_;
      int const span_diff = specifications_[i].column_span ()
                            - specifications_[i - 1].column_span ();
      // Of two near ties with different column spans, the one with the larger span bends away from
      // the other: UP if it is the upper one, DOWN if it is the lower.
      if (span_diff && std::labs (diff) <= 2)
        {
          if (span_diff > 0)
            ties[i].dir_ = UP;
          else if (span_diff < 0)
            ties[i - 1].dir_ = DOWN;
        }
      else if (std::labs (diff) <= 1)
        {
          if (!ties[i - 1].dir_)
            ties[i - 1].dir_ = DOWN;
          if (!ties[i].dir_)
            ties[i].dir_ = UP;
        }
    }

  // Position 0 counts as low here and gives DOWN.
  for (Tie_configuration &t : ties)
    if (!t.dir_)
      t.dir_ = t.position_ > 0 ? UP : DOWN;
}

// Offers the other direction at the same position, then both directions farther and farther out.
// With a region size of 3 and a DOWN base at -1, that is UP at -1, DOWN at -2, UP at 0, DOWN at -3
// and UP at 1. A manual position leaves just the flip, and a manual direction rules out the
// opposite one.
std::vector<Tie_configuration_variation>
Tie_formatting_problem::generate_single_tie_variations (Ties_configuration const &ties)
{
  std::vector<Tie_configuration_variation> vars;
  if (ties.empty () || specifications_.empty ())
    return vars;
  Tie_specification const &spec = specifications_[0];
  int const count = spec.has_manual_position_ ? 1 : details_.single_tie_region_size_;
  for (int i = 0; i < count; i++)
    for (Direction d : {DOWN, UP})
      {
        // This would be the base itself, which is in the running anyway.
        if (i == 0 && ties[0].dir_ == d)
          continue;
        if (spec.has_manual_dir_ && spec.manual_dir_ != d)
          continue;
        Tie_configuration_variation var;
        var.add_suggestion (0, get_configuration (ties[0].position_ + i * d, d,
                                                  spec.column_ranks_,
                                                  !spec.has_manual_delta_y_));
        vars.push_back (var);
      }
  return vars;
}

// Looks for neighbours whose apexes are out of order or less than about a quarter apart, and
// suggests turning over one or the other. Each variation changes a single tie, so two flips are
// never tried together.
std::vector<Tie_configuration_variation>
Tie_formatting_problem::generate_collision_variations (Ties_configuration const &ties)
{
  std::vector<Tie_configuration_variation> vars;
  double last_center = 0.0;
  for (std::size_t i = 0; i < ties.size () && i < specifications_.size (); i++)
    {
      double const center
        = ties[i].get_transformed_bezier (details_).curve_point (0.5)[Y];
      if (i)
        {
          Tie_specification const &s = specifications_[i];
          Tie_specification const &prev = specifications_[i - 1];
          if (center <= last_center + 0.25)
            {
              if (!s.has_manual_dir_)
                {
                  Tie_configuration_variation var;
                  var.add_suggestion (
                    i, get_configuration (s.position_ - ties[i].dir_,
                                          Direction (-ties[i].dir_),
                                          ties[i].column_ranks_,
                                          !s.has_manual_delta_y_));
                  vars.push_back (var);
                }
              if (!prev.has_manual_dir_)
                {
                  Tie_configuration_variation var;
                  var.add_suggestion (
                    i - 1, get_configuration (prev.position_ - ties[i - 1].dir_,
                                              Direction (-ties[i - 1].dir_),
                                              prev.column_ranks_,
                                              !prev.has_manual_delta_y_));
                  vars.push_back (var);
                }
            }
          else if (dot_positions_.count (ties[i].position_)
                   && !s.has_manual_position_)
            {
              // There is room below, but the tie shares its position with a dot, so one position
              // farther out is offered.
              Tie_configuration_variation var;
              var.add_suggestion (
                i, get_configuration (ties[i].position_ + ties[i].dir_,
                                      ties[i].dir_, ties[i].column_ranks_,
                                      !s.has_manual_delta_y_));
              vars.push_back (var);
            }
        }
      last_center = center;
    }
  return vars;
}

// Moves the outer ties away from the chord, step by step, the lowest down and the highest up. Each
// step offers either move alone and, if both are possible, the two together, which lets a
// symmetrical placement win. Ties with a manual position stay put.
std::vector<Tie_configuration_variation>
Tie_formatting_problem::generate_extremal_tie_variations (Ties_configuration const &ties)
{
  std::vector<Tie_configuration_variation> vars;
  if (ties.empty () || specifications_.size () < ties.size ())
    return vars;
  std::size_t const top = ties.size () - 1;
  for (int i = 1; i <= details_.multi_tie_region_size_; i++)
    {
      Tie_configuration const *down = nullptr;
      Tie_configuration const *up = nullptr;
      if (ties[0].dir_ == DOWN && !specifications_[0].has_manual_position_)
        {
          down = get_configuration (ties[0].position_ - i, DOWN,
                                    ties[0].column_ranks_, true);
          Tie_configuration_variation var;
          var.add_suggestion (0, down);
          vars.push_back (var);
        }
      if (ties[top].dir_ == UP && !specifications_[top].has_manual_position_)
        {
          up = get_configuration (ties[top].position_ + i, UP,
                                  ties[top].column_ranks_, true);
          Tie_configuration_variation var;
          var.add_suggestion (top, up);
          vars.push_back (var);
        }
      if (down && up)
        {
          Tie_configuration_variation var;
          var.add_suggestion (0, down);
          var.add_suggestion (top, up);
          vars.push_back (var);
        }
    }
  return vars;
}

// Applies each variation to a fresh copy of the base, so variations do not build on one another.
// The base must be scored already. Only a strictly lower score replaces the best so far, so on
// equal scores the base or the earlier variation stays.
Ties_configuration
Tie_formatting_problem::find_best_variation (
  Ties_configuration const &base,
  std::vector<Tie_configuration_variation> const &vars)
{
  Ties_configuration best = base;
  for (Tie_configuration_variation const &var : vars)
    {
      Ties_configuration variant = base;
      for (auto const &[index, conf] : var.suggestions_)
        if (index < variant.size ())
          variant[index] = *conf;
      // The copy brings along the total and the scored mark of the base; without the reset,
      // score_ties would skip it.
      variant.reset_score ();
      score_ties (&variant);
      if (variant.score () < best.score ())
        best = variant;
    }
  return best;
}

// Writes the result back by index, so ties must be the list that the specifications were made
// from, in the same order. Besides the curve, each tie gets its chosen direction.
void
Tie_formatting_problem::place_ties (std::vector<Grob *> const &ties)
{
  Ties_configuration const base = generate_optimal_configuration ();
  for (std::size_t i = 0; i < base.size () && i < ties.size (); i++)
    {
      SCM const cp = Tie::get_control_points (ties[i], common_x_refpoint (),
                                              base[i], details_);
      set_property (ties[i], "control-points", cp);
      set_grob_direction (ties[i], base[i].dir_);
    }
  set_debug_scoring (base);
}
