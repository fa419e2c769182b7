// The set-up of a quanting run: parameters, per-stem data, obstacles and
// the first unquantised line.

#include "beam-quanting.hh"

#include "directional-element-interface.hh"
#include "grob.hh"
#include "item.hh"
#include "international.hh"
#include "least-squares.hh"
#include "interval-minefield.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "staff-symbol-referencer.hh"
#include "stem.hh"
#include "warn.hh"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
double const infinity = std::numeric_limits<double>::infinity ();

bool
has_interface (Grob *g, SCM iface)
{
  return g->internal_has_interface (iface);
}

SCM
align_interface_sym ()
{
  return vo_symbol2scm ("align-interface");
}
SCM
beam_interface_sym ()
{
  return vo_symbol2scm ("beam-interface");
}
SCM
stem_interface_sym ()
{
  return vo_symbol2scm ("stem-interface");
}

// A region beyond this many staff spaces asks for a grid whose size the
// score would choose.
constexpr double max_region_size = 32.0;
} // namespace

Drul_array<double>
real_pair_or (SCM s, Drul_array<double> fallback)
{
  if (!is_scm<Offset> (s))
    return fallback;
  Offset const o = from_scm<Offset> (s);
  return Drul_array<double> (o[X], o[Y]);
}

double
get_detail (SCM alist, SCM key, double def)
{
  SCM entry = robust_assq (key, alist);
  if (scm_is_pair (entry) && scm_is_real (scm_cdr (entry)))
    return scm_to_double (scm_cdr (entry));
  return def;
}

void
Beam_quant_parameters::fill (Grob *him)
{
  // A new field needs a row here to be read from the details. The names are spelled out because
  // they do not all follow the fields: horizontal_inter_quant_penalty is read from
  // horizontal-inter-quant.
  struct Key
  {
    double Beam_quant_parameters::*field;
    char const *name;
  };
  static Key const keys[] = {
    {&Beam_quant_parameters::secondary_beam_demerit, "secondary-beam-demerit"},
    {&Beam_quant_parameters::stem_length_demerit_factor,
     "stem-length-demerit-factor"},
    {&Beam_quant_parameters::region_size, "region-size"},
    {&Beam_quant_parameters::beam_eps, "beam-eps"},
    {&Beam_quant_parameters::stem_length_limit_penalty,
     "stem-length-limit-penalty"},
    {&Beam_quant_parameters::damping_direction_penalty,
     "damping-direction-penalty"},
    {&Beam_quant_parameters::musical_direction_factor,
     "musical-direction-factor"},
    {&Beam_quant_parameters::hint_direction_penalty, "hint-direction-penalty"},
    {&Beam_quant_parameters::ideal_slope_factor, "ideal-slope-factor"},
    {&Beam_quant_parameters::round_to_zero_slope, "round-to-zero-slope"},
    {&Beam_quant_parameters::collision_penalty, "collision-penalty"},
    {&Beam_quant_parameters::collision_padding, "collision-padding"},
    {&Beam_quant_parameters::horizontal_inter_quant_penalty,
     "horizontal-inter-quant"},
    {&Beam_quant_parameters::stem_collision_factor, "stem-collision-factor"},
  };
  // The built-in values are those of a fresh record.
  Beam_quant_parameters const defaults;
  // Interned once: every beam asks for all of them.
  static std::vector<SCM> const symbols = [] {
    // The collector does not scan this vector's storage, so the symbols are protected by hand;
    // their order matches keys, which the loop below relies on.
    std::vector<SCM> v;
    for (Key const &k : keys)
      v.push_back (scm_gc_protect_object (scm_from_utf8_symbol (k.name)));
    return v;
  }();
  SCM details = get_property (him, "details");
  for (vsize i = 0; i < symbols.size (); i++)
    this->*keys[i].field
      = get_detail (details, symbols[i], defaults.*keys[i].field);

  // The grid grows with the square of the region: keep it bounded.
  region_size = std::trunc (region_size);
  // Written so that NaN also ends as 0; -1 gives 0, 2.7 has become 2 and 50 gives 32. At 0 the
  // grid is empty unless a knee or a collision widens it.
  if (!(region_size >= 0))
    region_size = 0;
  else if (region_size > max_region_size)
    {
      him->warning (_f ("beam quanting region reduced to %d",
                        int (max_region_size)));
      region_size = max_region_size;
    }

  SCM lf = get_property (him, "length-fraction");
  if (scm_is_real (lf))
    {
      // A fraction of 0.75 multiplies the secondary demerit by exp (-2), from 10 to about 1.35,
      // and shrinks the padding from 0.5 to about 0.28.
      double const f = scm_to_double (lf);
      secondary_beam_demerit *= std::exp (-8 * std::fabs (1.0 - f));
      collision_padding *= f * f;
    }
}

Beam_scoring_problem::Beam_scoring_problem ()
{
  quant_range_[LEFT].set_full ();
  quant_range_[RIGHT].set_full ();
}

// The parameters come first because the set-up weighs stem collisions with them. When an end of ys
// is not finite, a line is worked out in three steps whose order matters: the fit, the damping of
// its slope, and a shift that keeps the damped slope.
Beam_scoring_problem::Beam_scoring_problem (Grob *me, Drul_array<double> ys,
                                            bool align_broken_intos)
{
  parameters_.fill (me);
  init_instance_variables (me, ys, align_broken_intos);
  if (do_initial_slope_calculations_)
    {
      least_squares_positions ();
      slope_damping ();
      shift_region_to_valid ();
    }
}

// Takes y in layout units and stores it in staff spaces. segments_ must already hold the current
// piece, sorted and moved to beam-wide x.
void
Beam_scoring_problem::add_collision (double x, Interval y, double factor)
{
  Interval beam_y;
  for (Beam_segment const &s : segments_)
    {
      if (s.horizontal[LEFT] > x)
        break;
      if (s.horizontal.contains (x))
        beam_y.add_point (s.vertical_count * beam_translation_);
    }
  // The counts give centre lines: 0 and -1 at a translation of 0.8 span -0.8 to 0, and half a
  // thickness of 0.48 makes that -1.04 to 0.24.
  if (!beam_y.is_empty ())
    beam_y.widen (0.5 * beam_thickness_);
  if (!y.is_empty ())
    {
      Interval scaled (y[LEFT] / staff_space_, y[RIGHT] / staff_space_);
      if (scaled[LEFT] > scaled[RIGHT])
        scaled.swap ();
      y = scaled;
    }
  collisions_.push_back (Beam_collision {x, y, factor, beam_y});
}

// Goes through the pieces of a broken beam, or just this beam, laying them end to end in x. The
// per-stem vectors grow over the pieces and share one index, so a stem must be pushed to all of
// them; segments_, the edge data and the quant ranges are replaced at each piece.
void
Beam_scoring_problem::init_instance_variables (Grob *me, Drul_array<double> ys,
                                               bool align_broken_intos)
{
  beam_ = dynamic_cast<Spanner *> (me);
  unquanted_y_ = ys;
  align_broken_intos_ = align_broken_intos;
  do_initial_slope_calculations_
    = !std::isfinite (ys[LEFT]) || !std::isfinite (ys[RIGHT]);

  staff_space_ = Staff_symbol_referencer::staff_space (beam_);
  beam_thickness_ = Beam::get_beam_thickness (beam_) / staff_space_;
  line_thickness_
    = Staff_symbol_referencer::line_thickness (beam_) / staff_space_;
  max_beam_count_ = Beam::get_beam_count (beam_);
  SCM lf = get_property (beam_, "length-fraction");
  length_fraction_ = scm_is_real (lf) ? scm_to_double (lf) : 1.0;
  SCM lsdy = get_property (beam_, "least-squares-dy");
  musical_dy_ = scm_is_real (lsdy) ? scm_to_double (lsdy) : 0.0;

  std::vector<Spanner *> pieces;
  Spanner *orig = dynamic_cast<Spanner *> (beam_->original ());
  if (align_broken_intos_ && orig && !orig->broken_intos ().empty ())
    pieces = orig->broken_intos ();
  else
    {
      // Without broken pieces there is nothing to align, and clearing the flag also stops solve ()
      // from cutting the result to a part.
      align_broken_intos_ = false;
      pieces.push_back (beam_);
    }

  x_span_ = 0.0;
  normal_stem_count_ = 0;
  is_knee_ = false;
  for (Spanner *piece : pieces)
    {
      // Copies: the reads below may run callbacks.
      std::vector<Grob *> const stems = extract_grob_array (piece, "stems");
      std::vector<Grob *> covered;
      for (Grob *c : extract_grob_array (piece, "covered-grobs"))
        if (c->get_system () == piece->get_system ())
          covered.push_back (c);

      Grob *common[2];
      common[Y] = common_refpoint_of_array (stems, piece, Y);
      common[X] = common_refpoint_of_array (stems, piece, X);
      for (Direction d : {LEFT, RIGHT})
        if (Item *b = piece->get_bound (d))
          if (Grob *c = common[X] ? common[X]->common_refpoint (static_cast<Grob *> (b), X) : nullptr)
            common[X] = c;

      Drul_array<double> const xs = real_pair_or (
        get_property (piece, "X-positions"), Drul_array<double> (0.0, 0.0));

      Drul_array<Grob *> edge_stems (Beam::first_normal_stem (piece),
                                     Beam::last_normal_stem (piece));
      double const my_y = piece->relative_coordinate (common[Y], Y);

      bool up_stem = false;
      bool down_stem = false;
      for (Grob *s : stems)
        {
          beam_multiplicity_.push_back (Stem::beam_multiplicity (s));
          head_positions_.push_back (Stem::head_positions (s));
          is_normal_.push_back (Stem::is_normal_stem (s));
          Stem_info si = Stem::get_stem_info (s);
          si.scale (1 / staff_space_);
          stem_infos_.push_back (si);
          chord_start_y_.push_back (Stem::chord_start_y (s));
          if (si.stem_direction == UP)
            up_stem = true;
          else
            down_stem = true;
          // With the beam at 0 and no feathering this leaves the part of the stem end that does
          // not depend on the beam's position; score_stem_lengths () adds the rest.
          Beam_stem_end const end
            = Beam::calc_stem_y (piece, s, common, xs[LEFT], xs[RIGHT], CENTER,
                                 Drul_array<double> (0.0, 0.0), 0);
          stem_ypositions_.push_back (end.stem_y / staff_space_);
          // Measured from the start of the first piece: after 50 units of earlier pieces, a stem 4
          // into this one is at 54.
          stem_xpositions_.push_back (s->relative_coordinate (common[X], X)
                                      - xs[LEFT] + x_span_);
          y_offsets_.push_back (s->relative_coordinate (common[Y], Y) - my_y);
        }

      edge_dirs_ = Drul_array<Direction> (CENTER, CENTER);
      normal_stem_count_ += Beam::normal_stem_count (piece);
      if (normal_stem_count_ && !stem_infos_.empty ())
        edge_dirs_ = Drul_array<Direction> (stem_infos_.front ().stem_direction,
                                            stem_infos_.back ().stem_direction);

      is_xstaff_
        = common[Y] && has_interface (common[Y], align_interface_sym ());
      is_knee_ |= up_stem && down_stem;
      staff_radius_ = Staff_symbol_referencer::staff_radius (piece);
      // A piece without stems counts one beam at each edge.
      edge_beam_counts_ = Drul_array<int> (1, 1);
      // Multiplicity spans the steps between beams, so 0..1 has length 1 and means two beams.
      if (!stems.empty ())
        edge_beam_counts_ = Drul_array<int> (
          Stem::beam_multiplicity (stems.front ()).length () + 1,
          Stem::beam_multiplicity (stems.back ()).length () + 1);
      beam_translation_ = Beam::get_beam_translation (piece) / staff_space_;

      for (Direction d : {LEFT, RIGHT})
        {
          quant_range_[d].set_full ();
          Grob *stem = edge_stems[d];
          if (!stem)
            continue;
          double const stem_offset
            = stem->relative_coordinate (common[Y], Y) - my_y;
          Interval heads = Stem::head_positions (stem);
          if (!heads.is_empty ())
            {
              // Head positions count half spaces. With a staff space of 1 and no stem offset, a
              // head at 4 lies at 2; two beams at a translation of 0.8 and a thickness of 0.48
              // widen that by 1.54, so an UP stem keeps the beam at 3.54 or above and a DOWN stem
              // at 0.46 or below.
              heads = Interval (heads[LEFT] * 0.5 * staff_space_,
                                heads[RIGHT] * 0.5 * staff_space_);
              heads.widen (0.5 * staff_space_
                           + (edge_beam_counts_[d] - 1) * beam_translation_
                           + 0.5 * beam_thickness_);
            }
          Direction const e = edge_dirs_[d];
          if (e == UP)
            quant_range_[d][LEFT] = heads[UP] + stem_offset;
          else if (e == DOWN)
            quant_range_[d][RIGHT] = heads[DOWN] + stem_offset;
          else
            quant_range_[d][LEFT] = heads[DOWN] + stem_offset;
        }

      segments_ = Beam::get_beam_segments (piece);
      // add_collision () stops at the first segment that starts past x, which needs this order.
      std::stable_sort (segments_.begin (), segments_.end (),
                        beam_segment_less);
      for (Beam_segment &s : segments_)
        s.horizontal.translate (x_span_ - xs[LEFT]);

      std::vector<Grob *> covered_stems;
      for (Grob *c : covered)
        {
          if (!c->is_live ())
            continue;
          if (has_interface (c, beam_interface_sym ()) && Beam::is_cross_staff (c))
            continue;
          Interval bx = c->extent (common[X], X);
          Interval by = c->extent (common[Y], Y);
          if (xs[LEFT] > bx[RIGHT] || bx[LEFT] > xs[RIGHT] || bx.is_empty ()
              || by.is_empty ())
            continue;
          bx.translate (x_span_ - xs[LEFT]);
          by.translate (-my_y);
          // Wide grobs weigh more, but by the square root: a width of 4 spaces gives 2. Both edges
          // are entered, as a collision is tested at a single x.
          double const width_factor = std::sqrt (bx.length () / staff_space_);
          add_collision (bx[LEFT], by, width_factor);
          add_collision (bx[RIGHT], by, width_factor);

          // Several covered grobs can lead to the same stem; the search enters it once.
          Grob *stem = unsmob<Grob> (get_object (c, "stem"));
          if (stem && has_interface (stem, stem_interface_sym ())
              && Stem::is_normal_stem (stem)
              && std::find (covered_stems.begin (), covered_stems.end (), stem)
                   == covered_stems.end ())
            covered_stems.push_back (stem);
        }
      for (Grob *s : covered_stems)
        {
          Interval x = robust_relative_extent (s, common[X], X);
          x.translate (x_span_ - xs[LEFT]);
          // A stem blocks everything from its chord onwards in its direction: an upward one from
          // start to infinity.
          Interval y;
          y.set_full ();
          double const start = Stem::chord_start_y (s)
                               + s->relative_coordinate (common[Y], Y) - my_y;
          if (get_grob_direction (s) == DOWN)
            y[UP] = start;
          else
            y[DOWN] = start;
          // A stem that has a beam of its own weighs a tenth of a free one by default.
          double const factor = unsmob<Grob> (get_object (s, "beam"))
                                  ? parameters_.stem_collision_factor
                                  : 1.0;
          add_collision (x.center (), y, factor);
        }

      // Added last, because the x values above need the length of the earlier pieces only.
      x_span_ += piece->spanner_length ();
    }
}

// Zero stays zero, so a level line is not tilted. With a thickness of 0.48 and a line of 0.1 the
// least quantum is 0.19: 0.05 becomes 0.19 and -0.05 becomes -0.19.
void
set_minimum_dy (Grob *me, double *dy)
{
  if (*dy == 0)
    return;
  double const ss = Staff_symbol_referencer::staff_space (me);
  double const thickness = Beam::get_beam_thickness (me) / ss;
  double const slt = Staff_symbol_referencer::line_thickness (me) / ss;
  double const sit = (thickness - slt) / 2;
  double const inter = 0.5;
  double const hang = 1.0 - (thickness - slt) / 2;
  double const sign = *dy > 0 ? 1.0 : -1.0;
  *dy = sign * std::max (std::fabs (*dy), std::min (std::min (sit, inter), hang));
}

std::size_t
Beam_scoring_problem::first_normal_index () const
{
  for (std::size_t i = 0; i < is_normal_.size (); i++)
    if (is_normal_[i])
      return i;
  beam_->programming_error (
    "No normal stems, but asking for first normal stem index.");
  return 0;
}

std::size_t
Beam_scoring_problem::last_normal_index () const
{
  for (std::size_t i = is_normal_.size (); i--;)
    if (is_normal_[i])
      return i;
  beam_->programming_error (
    "No normal stems, but asking for last normal stem index.");
  return 0;
}

void
Beam_scoring_problem::no_visible_stem_positions ()
{
  if (head_positions_.empty ())
    {
      unquanted_y_ = Drul_array<double> (0.0, 0.0);
      return;
    }
  Interval heads;
  Interval_t<int> multiplicity;
  for (std::size_t i = 0; i < head_positions_.size (); i++)
    {
      heads.unite (head_positions_[i]);
      multiplicity.unite (beam_multiplicity_[i]);
    }
  // Stems without heads: the middle line.
  if (heads.is_empty ())
    heads = Interval (0.0, 0.0);
  Direction dir = get_grob_direction (beam_);
  if (!dir)
    programming_error ("The beam should have a direction by now.");
  // Upwards, with a staff space of 1, heads up to position 4 give 2, and two beams at 0.8 add 1.6,
  // so the beam lies at 3.6. Without a direction the middle of the heads is used and nothing is
  // added.
  double const y
    = ((1 - dir) * heads[LEFT] + (1 + dir) * heads[RIGHT]) * 0.25 * staff_space_
      + double (dir) * beam_translation_ * (multiplicity.length () + 1);
  unquanted_y_ = Drul_array<double> (y, y);
}

void
Beam_scoring_problem::least_squares_positions ()
{
  if (!normal_stem_count_)
    {
      no_visible_stem_positions ();
      return;
    }
  if (stem_infos_.empty ())
    return;

  std::size_t const fi = first_normal_index ();
  std::size_t const li = last_normal_index ();
  auto ideal = [this] (std::size_t i) {
    return stem_infos_[i].ideal_end + y_offsets_[i];
  };

  double dy = 0.0;
  // Only the outer normal stems decide whether a fit is made: when their ideals agree the line is
  // level, save for the two-stem case below, whatever the inner stems want.
  if (ideal (li) - ideal (fi) != 0)
    {
      std::vector<Offset> points;
      for (std::size_t i = 0; i < stem_infos_.size (); i++)
        if (is_normal_[i])
          points.push_back (Offset (stem_xpositions_[i], ideal (i)));
      double slope = 0.0;
      double y = 0.0;
      // The fit gives y at x 0, the left end, so the right end lies span times slope higher: 10 at
      // 0.1 is 1.
      minimise_least_squares (&slope, &y, points);
      dy = x_span_ * slope;
      set_minimum_dy (beam_, &dy);
      unquanted_y_ = Drul_array<double> (y, y + dy);
    }
  else if (ideal (fi) != 0)
    unquanted_y_ = Drul_array<double> (ideal (fi), ideal (li));
  else
    {
      // Two stems whose ideals are both 0 but whose chords differ still get a tilt of one beam
      // thickness towards the higher chord.
      double const c = chord_start_y_.back () - chord_start_y_.front ();
      if (c == 0 || stem_infos_.size () != 2)
        unquanted_y_ = Drul_array<double> (0.0, 0.0);
      else
        {
          double const t = 0.5 * Beam::get_beam_thickness (beam_);
          unquanted_y_
            = c > 0 ? Drul_array<double> (-t, t) : Drul_array<double> (t, -t);
          dy = unquanted_y_[RIGHT] - unquanted_y_[LEFT];
        }
    }

  // Kept before damping, so score_slope_musical () allows the undamped rise. The property carries
  // it to a later run that starts from finite positions.
  musical_dy_ = dy;
  set_property (beam_, "least-squares-dy", vo_from_double (dy));
}

// Judges the notes between the outer two; with fewer than three there are none. dir turns
// positions so that larger means nearer the beam.
bool
is_concave_single_notes (std::vector<int> const &p, Direction dir)
{
  std::size_t const n = p.size ();
  if (n < 3)
    return false;
  int const lo = std::min (p.front (), p.back ());
  int const hi = std::max (p.front (), p.back ());
  bool above = false;
  bool below = false;
  for (std::size_t i = 1; i + 1 < n; i++)
    {
      // Inner notes on both sides of the outer ones settle it: 0, 3, -2, 1 has 3 above and -2
      // below.
      above |= p[i] > hi;
      below |= p[i] < lo;
    }
  bool concave = above && below;

  int const m = std::max (dir * p.front (), dir * p.back ());
  // Next, two inner neighbours that step against the outer trend count if one reaches the outer
  // note nearest the beam. For an UP beam, 0, 4, 3, 2 has m 2, and 4 to 3 falls while the ends
  // rise. Equal neighbours count too unless the ends are level.
  for (std::size_t i = 2; !concave && i + 1 < n; i++)
    {
      bool const reaches = dir * p[i] >= m || dir * p[i - 1] >= m;
      if (p.front () == p.back ())
        concave = p[i - 1] != p[i] && reaches;
      else if (p.back () > p.front ())
        concave = p[i] <= p[i - 1] && reaches;
      else
        concave = p[i] >= p[i - 1] && reaches;
    }

  // Last, inner notes that are all past both outer ones towards the beam: 0, 2, 1 under an UP
  // beam.
  bool all_beyond = true;
  for (std::size_t i = 1; i + 1 < n; i++)
    all_beyond &= dir * p[i] > m;
  return concave || all_beyond;
}

// Sums how far inner notes stick out towards the beam from the line between the outer ones, per
// note and per step of the outer interval. For 0, 3, 2 upwards the line expects 1, the excess 2
// over 3 notes is 0.67, and over a rise of 2 it is 0.33.
double
calc_positions_concaveness (std::vector<int> const &p, Direction dir)
{
  std::size_t const n = p.size ();
  if (n < 3)
    return 0.0;
  double const delta = p.back () - p.front ();
  double const step = delta / double (n - 1);
  double dist = 0.0;
  for (std::size_t i = 1; i + 1 < n; i++)
    dist += std::max (0.0, double (dir) * (p[i] - (p.front () + double (i) * step)));
  dist /= double (n);
  if (delta != 0)
    dist /= std::fabs (delta);
  return dist;
}

double
Beam_scoring_problem::calc_concaveness () const
{
  // A value set on the beam wins over the calculation, even for knees.
  SCM conc = get_property (beam_, "concaveness");
  if (scm_is_real (conc))
    return scm_to_double (conc);
  if (is_knee_ || is_xstaff_ || normal_stem_count_ <= 2)
    return 0.0;

  Direction beam_dir = CENTER;
  for (std::size_t i = 0; i < is_normal_.size (); i++)
    if (is_normal_[i] && stem_infos_[i].stem_direction)
      {
        beam_dir = stem_infos_[i].stem_direction;
        break;
      }

  std::vector<int> close;
  std::vector<int> far;
  for (std::size_t i = 0; i < is_normal_.size (); i++)
    if (is_normal_[i])
      {
        Interval const hp = head_positions_[i];
        close.push_back (
          rounded_staff_position (beam_dir == UP ? hp[UP] : hp[DOWN]));
        far.push_back (
          rounded_staff_position (beam_dir == DOWN ? hp[UP] : hp[DOWN]));
      }

  // Large enough to meet the test in slope_damping (), which then makes the beam level.
  if (is_concave_single_notes (beam_dir == UP ? close : far, beam_dir))
    return 10000.0;
  return (calc_positions_concaveness (far, beam_dir)
          + calc_positions_concaveness (close, beam_dir))
         / 2;
}

void
Beam_scoring_problem::slope_damping ()
{
  if (normal_stem_count_ <= 1)
    return;
  SCM s = get_property (beam_, "damping");
  double const damping = scm_is_real (s) ? scm_to_double (s) : 1.0;
  double const concaveness = calc_concaveness ();

  // Level at the height of the right end; with a musical rise of 0, score_slope_musical () then
  // charges a candidate for its full rise.
  if (concaveness >= 10000 || damping >= 10000)
    {
      unquanted_y_[LEFT] = unquanted_y_[RIGHT];
      musical_dy_ = 0.0;
      return;
    }
  // A damping of 0 turns damping off; the sum is tested as well because it divides below.
  if (damping == 0 || damping + concaveness == 0)
    return;

  double const dy = unquanted_y_[RIGHT] - unquanted_y_[LEFT];
  // tanh keeps the slope under 0.6 before the division. A rise of 10 over 10 gives 0.457, so 4.57
  // at a damping of 1 without concaveness; both ends then move by half the difference, about 2.7,
  // and the middle stays where it was.
  double slope = dy != 0 && x_span_ != 0 ? 0.6 * std::tanh (dy / x_span_) : 0.0;
  slope /= damping + concaveness;
  double damped_dy = slope * x_span_;
  set_minimum_dy (beam_, &damped_dy);
  unquanted_y_[LEFT] += (dy - damped_dy) / 2;
  unquanted_y_[RIGHT] -= (dy - damped_dy) / 2;
}

void
Beam_scoring_problem::shift_region_to_valid ()
{
  if (!normal_stem_count_)
    return;

  double const beam_dy = unquanted_y_[RIGHT] - unquanted_y_[LEFT];
  double const slope = x_span_ != 0 ? beam_dy / x_span_ : 0.0;

  // Gathers the heights of the left end at which stems reach their shortest allowed length. An UP
  // stem at x 10 with shortest_end 3, slope 0.1 and no offset needs the left end at 2 or above; a
  // DOWN stem gives an upper limit, so a knee can leave nothing.
  Interval feasible;
  feasible.set_full ();
  for (std::size_t i = 0; i < stem_infos_.size (); i++)
    {
      double const left_y = stem_infos_[i].shortest_end
                            - slope * stem_xpositions_[i] + y_offsets_[i];
      Interval limit;
      limit.set_full ();
      if (stem_infos_[i].stem_direction == DOWN)
        limit[RIGHT] = left_y;
      else
        limit[LEFT] = left_y;
      feasible.intersect (limit);
    }

  std::vector<Interval> forbidden;
  // Only obstacles of two spaces or more within the span move the start; smaller ones are left to
  // score_collisions ().
  for (Beam_collision const &c : collisions_)
    if (c.x_ >= 0 && c.x_ <= x_span_ && c.y_.length () >= 2.0)
      {
        Interval y = c.y_;
        y.translate (-slope * c.x_);
        forbidden.push_back (y);
      }
  std::stable_sort (forbidden.begin (), forbidden.end (),
                    Interval::left_less);

  double const left = unquanted_y_[LEFT];
  Interval_minefield minefield (Interval (left, left), 0.0);
  for (Interval const &f : forbidden)
    minefield.add_forbidden_interval (f);
  minefield.solve ();
  Interval const placements = minefield.feasible_placements ();
  double down = placements[DOWN];
  double up = placements[UP];
  // A placement that breaks a stem limit becomes infinite and so loses the comparison below.
  if (!feasible.contains (down))
    down = -infinity;
  if (!feasible.contains (up))
    up = infinity;

  double new_left = left;
  // With no feasible height the line stays. Otherwise the nearer placement wins, the lower one on
  // a tie: from 1, 0.5 beats 2. Failing both, the middle of the feasible range is taken, or 2
  // inside its only finite limit.
  if (feasible.is_empty ())
    beam_->warning (
      _ ("no viable initial configuration found: may not find good beam slope"));
  else if (std::isfinite (down) || std::isfinite (up))
    new_left = std::fabs (left - down) <= std::fabs (up - left) ? down : up;
  else if (std::isfinite (feasible[LEFT]) && std::isfinite (feasible[RIGHT]))
    new_left = feasible.center ();
  else if (!std::isfinite (feasible[LEFT]))
    new_left = feasible[RIGHT] - 2.0;
  else
    new_left = feasible[LEFT] + 2.0;

  // Obstacles everywhere leave no finite choice: keep the line.
  if (!std::isfinite (new_left))
    new_left = left;
  // Both ends move together, so the damped rise is kept.
  unquanted_y_ = Drul_array<double> (new_left, new_left + beam_dy);
}
