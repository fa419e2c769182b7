// Beam quanting: a best-first search over quantised end positions, each
// candidate scored lazily by seven scorers.

#include "beam-quanting.hh"

#include "grob.hh"
#include "guarded-callback.hh"
#include "international.hh"
#include "output-def.hh"
#include "spanner.hh"
#include "warn.hh"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace
{
// Single scorer steps since start-up.
std::int64_t score_count = 0;

// " NAME VALUE" with two decimals, whatever the locale.
void
append_card_entry (std::string *card, char const *name, double value)
{
  char buf[64];
  auto const res
    = std::to_chars (buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
  *card += ' ';
  *card += name;
  *card += ' ';
  if (res.ec == std::errc ())
    card->append (buf, res.ptr);
  else
    *card += "inf";
}

double
sign_of (double x)
{
  return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0;
}
} // namespace

std::int64_t
Beam_scoring_problem::score_count ()
{
  return ::score_count;
}

// The grid begins at the start value cut towards zero, so an end at -1.7 with offset 0.5 becomes
// -0.5. The offsets themselves cost a thousandth of their size, for example 0.003 for (-2, 1):
// enough to rank otherwise equal candidates by nearness to the start.
Beam_configuration
Beam_configuration::new_config (Drul_array<double> start,
                                Drul_array<double> offset)
{
  Beam_configuration c;
  for (Direction d : {LEFT, RIGHT})
    c.y[d] = std::trunc (start[d]) + offset[d];
  c.demerits = (std::fabs (offset[LEFT]) + std::fabs (offset[RIGHT])) / 1000.0;
  // Scorers are numbered from 1 and done () is true past 7; the record's default of 0 would cost a
  // step that scores nothing.
  c.next_scorer_todo = 1;
  return c;
}

void
Beam_configuration::add (double demerit, char const *reason)
{
  demerits += demerit;
  if (keeps_card && demerit != 0)
    append_card_entry (&score_card_, reason, demerit);
}

void
Beam_configuration_heap::push (Beam_configuration *c)
{
  std::size_t i = entries_.size ();
  entries_.push_back (c);
  while (i > 0)
    {
      std::size_t const parent = (i - 1) / 2;
      if (!(entries_[parent]->demerits > c->demerits))
        break;
      entries_[i] = entries_[parent];
      i = parent;
    }
  entries_[i] = c;
}

// Needs a non-empty heap. The last entry leaves the vector first and is then sunk from the root.
Beam_configuration *
Beam_configuration_heap::pop ()
{
  Beam_configuration *const top = entries_.front ();
  Beam_configuration *const last = entries_.back ();
  entries_.pop_back ();
  std::size_t const n = entries_.size ();
  if (!n)
    return top;
  std::size_t i = 0;
  for (;;)
    {
      std::size_t const l = 2 * i + 1;
      std::size_t const r = l + 1;
      if (l >= n)
        break;
      std::size_t child = l;
      if (r < n && !(entries_[l]->demerits < entries_[r]->demerits))
        child = r;
      if (!(entries_[child]->demerits < last->demerits))
        break;
      entries_[i] = entries_[child];
      i = child;
    }
  entries_[i] = last;
  return top;
}

// Linear between the ends: with y (1, 2) and a span of 10, x 5 gives 1.5.
double
Beam_scoring_problem::y_at (double x, Beam_configuration const *p) const
{
  if (x_span_ == 0)
    return (p->y[LEFT] + p->y[RIGHT]) / 2;
  return p->y[LEFT] + x * (p->y[RIGHT] - p->y[LEFT]) / x_span_;
}

void
Beam_scoring_problem::generate_quants (std::vector<Beam_configuration> *scores)
  const
{
  // Knees and collisions widen the search by two spaces per side, so a region of 2 can grow to 6.
  // The cost is quadratic: a region of 2 gives 16 quants for each end and up to 256 candidates.
  int region = int (parameters_.region_size);
  if (is_knee_)
    region += 2;
  if (!collisions_.empty ())
    region += 2;

  // Four positions per staff space: with a thickness of 0.48 and a line of 0.1, sit is 0.19 and
  // the quants are 0, 0.19, 0.5 and 0.81.
  double const sit = (beam_thickness_ - line_thickness_) / 2;
  double const base_quants[] = {0.0, sit, 0.5, 1.0 - sit};

  // With more than four beams at full length the grid moves by what the extra beams fall short of
  // whole spaces: six beams at a translation of 0.8 give 0.4.
  double grid_shift = 0.0;
  if (!is_knee_ && max_beam_count_ > 4 && length_fraction_ == 1.0)
    grid_shift = (max_beam_count_ - 4) * (1.0 - beam_translation_);

  std::vector<double> quants;
  quants.reserve (8 * std::size_t (std::max (region, 0)));
  for (int k = -region; k < region; k++)
    for (double b : base_quants)
      quants.push_back (k + b);

  scores->reserve (quants.size () * quants.size ());
  for (double vl : quants)
    for (double vr : quants)
      {
        Drul_array<double> const v (vl, vr);
        Drul_array<double> shift (0.0, 0.0);
        if (grid_shift != 0)
          for (Direction d : {LEFT, RIGHT})
            if ((unquanted_y_[d] + v[d]) * double (edge_dirs_[d]) > 2.5)
              shift[d] = double (edge_dirs_[d]) * grid_shift;
        Beam_configuration c = Beam_configuration::new_config (
          unquanted_y_, Drul_array<double> (vl - shift[LEFT], vr - shift[RIGHT]));
        if (quant_range_[LEFT].contains (c.y[LEFT])
            && quant_range_[RIGHT].contains (c.y[RIGHT]))
          scores->push_back (std::move (c));
      }
}

// Runs the one scorer that is due and moves the configuration on, so seven calls complete it. A
// new scorer needs a case here and a higher limit in done (), or it would not be reached.
int
Beam_scoring_problem::one_scorer (Beam_configuration *config) const
{
  ::score_count++;
  switch (config->next_scorer_todo)
    {
    case 1:
      score_slope_ideal (config);
      break;
    case 2:
      score_slope_musical (config);
      break;
    case 3:
      score_slope_direction (config);
      break;
    case 4:
      score_horizontal_inter_quants (config);
      break;
    case 5:
      score_forbidden_quants (config);
      break;
    case 6:
      score_stem_lengths (config);
      break;
    case 7:
      score_collisions (config);
      break;
    default:
      break;
    }
  return ++config->next_scorer_todo;
}

void
Beam_scoring_problem::score_slope_ideal (Beam_configuration *config) const
{
  double const dy = config->y[RIGHT] - config->y[LEFT];
  double const damped_dy = unquanted_y_[RIGHT] - unquanted_y_[LEFT];
  double factor = parameters_.ideal_slope_factor;
  if (is_xstaff_)
    factor *= 10;
  // Steepness alone is compared here; score_slope_direction () looks at the sign. Being too steep
  // costs half as much again: for a damped rise of 1 and a factor of 10, a rise of 0.5 costs 5 and
  // one of 1.5 costs 7.5.
  double const d = std::fabs (damped_dy) - std::fabs (dy);
  double dem = factor * std::fabs (d);
  if (d < 0)
    dem *= 1.5;
  config->add (dem, "Si");
}

void
Beam_scoring_problem::score_slope_musical (Beam_configuration *config) const
{
  double const dy = config->y[RIGHT] - config->y[LEFT];
  config->add (parameters_.musical_direction_factor
                 * std::max (0.0, std::fabs (dy) - std::fabs (musical_dy_)),
               "Sm");
}

void
Beam_scoring_problem::score_slope_direction (Beam_configuration *config) const
{
  double const dy = config->y[RIGHT] - config->y[LEFT];
  double const damped_dy = unquanted_y_[RIGHT] - unquanted_y_[LEFT];
  double dem = 0.0;
  // A level damped line penalises slope in either direction. For a level candidate the lost slope
  // decides: a damped rise of 0.1 over a span of 10 is 0.01, under the default 0.02, and takes the
  // hint penalty, while 0.5 over 10 takes the full one.
  if (damped_dy == 0)
    dem = dy == 0 ? 0.0 : parameters_.damping_direction_penalty;
  else if (dy == 0)
    dem = std::fabs (damped_dy / x_span_) > parameters_.round_to_zero_slope
            ? parameters_.damping_direction_penalty
            : parameters_.hint_direction_penalty;
  else if (sign_of (dy) != sign_of (damped_dy))
    dem = parameters_.damping_direction_penalty;
  config->add (dem, "Sd");
}

void
Beam_scoring_problem::score_horizontal_inter_quants (
  Beam_configuration *config) const
{
  double const dy = config->y[RIGHT] - config->y[LEFT];
  if (dy != 0 || !(std::fabs (config->y[LEFT]) < staff_radius_ * staff_space_))
    return;
  // With a staff space of 1, y 1.5 gives t 1 and is penalised, while y 1.25 gives 0.75 and is not.
  double const t = config->y[LEFT] - 0.5 * staff_space_;
  if (std::fabs (round_halfway_up (t) - t) < 0.01 * staff_space_)
    config->add (parameters_.horizontal_inter_quant_penalty, "H");
}

void
Beam_scoring_problem::score_forbidden_quants (Beam_configuration *config) const
{
  double const dy = config->y[RIGHT] - config->y[LEFT];
  double const eps = parameters_.beam_eps;
  int const max_count
    = std::max (edge_beam_counts_[LEFT], edge_beam_counts_[RIGHT]);
  double const extra = parameters_.secondary_beam_demerit / std::max (max_count, 1);
  double const sit = (beam_thickness_ - line_thickness_) / 2;
  double const hang = 1.0 - sit;

  double dem = 0.0;
  if (std::isfinite (staff_radius_))
    for (Direction d : {LEFT, RIGHT})
      {
        double const e = edge_dirs_[d];
        double const p = config->y[d];
        for (int j = 1; j <= edge_beam_counts_[d]; j++)
          {
            Interval gap;
            gap.add_point (p - e * ((j - 1) * beam_translation_
                                    + 0.5 * beam_thickness_
                                    - line_thickness_ / 2.2));
            gap.add_point (p - e * (j * beam_translation_
                                    - 0.5 * beam_thickness_
                                    + line_thickness_ / 2.2));
            // The lines k = -radius, -radius + 1, ... up to radius + eps;
            // only those inside the gap count, so start near it.
            double m = std::max (0.0, std::ceil (gap[DOWN] + staff_radius_) - 1);
            // k is computed afresh from m, so rounding does not build up. With a radius of 2 and a
            // gap from 1.39, m starts at 3 and k at 1, the line just below the gap.
            for (double k = -staff_radius_ + m;
                 k <= staff_radius_ + eps && k <= gap[UP]; k = -staff_radius_ + ++m)
              if (gap.contains (k))
                {
                  double const dist = std::min (std::fabs (gap[DOWN] - k),
                                                std::fabs (gap[UP] - k));
                  double const len = gap.length ();
                  // A line at the edge of the gap costs 0.39 of extra, one in its middle the whole
                  // of it: 1.95 and 5 when extra is 5.
                  dem += extra * (0.39 + (len > 0 ? 2 * 0.61 * dist / len : 0.0));
                }
          }
      }
  config->add (dem, "Fl");

  dem = 0.0;
  if (max_count > 1)
    for (Direction d : {LEFT, RIGHT})
      {
        if (edge_beam_counts_[d] <= 1)
          continue;
        Direction const e = edge_dirs_[d];
        double const p = config->y[d];
        double const frac = p - std::floor (p);
        bool const sloped_away = (e == UP && dy <= eps) || (e == DOWN && dy >= eps);
        if (std::fabs (p - double (e) * beam_translation_) < staff_radius_ + 0.5)
          {
            if (e == UP && dy <= eps && std::fabs (frac - sit) < eps)
              dem += extra;
            if (e == DOWN && dy >= eps && std::fabs (frac - hang) < eps)
              dem += extra;
          }
        // Edges with one beam were skipped above, so this means three or more beams; the third
        // lies two translations from p.
        if (edge_beam_counts_[d] != 2
            && std::fabs (p - 2 * double (e) * beam_translation_) < staff_radius_ + 0.5
            && sloped_away && frac < eps)
          dem += extra;
      }
  config->add (dem, "Fs");
}

void
Beam_scoring_problem::score_stem_lengths (Beam_configuration *config) const
{
  Drul_array<double> score (0.0, 0.0);
  Drul_array<int> count (0, 0);
  double const l = config->y[LEFT];
  double const r = config->y[RIGHT];
  for (std::size_t i = 0; i < stem_infos_.size (); i++)
    {
      if (!is_normal_[i])
        continue;
      double const x = stem_xpositions_[i];
      double const beam_y
        = x_span_ != 0 ? (x_span_ - x) * l / x_span_ + x * r / x_span_
                       : (l + r) / 2;
      // stem_ypositions_ was taken with the beam at 0, so adding the beam's height at x gives the
      // stem end that shortest_end and ideal_end are measured against.
      double const current = beam_y + stem_ypositions_[i];
      Stem_info const &info = stem_infos_[i];
      double const dir = info.stem_direction;
      Direction const side = info.stem_direction == UP ? UP : DOWN;

      // Multiplying by dir makes "too short" positive for both directions; falling 0.1 short of
      // the limit costs 500 at the default weight.
      score[side] += parameters_.stem_length_limit_penalty
                     * std::max (0.0, dir * (info.shortest_end - current));
      double const diff = dir * (current - info.ideal_end);
      // Too short costs half as much again as too long: an UP stem ending at 3 instead of 3.5
      // counts 0.75, times the default factor of 5, so 3.75.
      double ideal = std::fabs (diff);
      if (diff < 0)
        ideal *= 1.5;
      if (is_knee_)
        ideal = std::pow (ideal, 1.1);
      score[side] += parameters_.stem_length_demerit_factor * ideal;
      count[side]++;
    }
  // The sums become averages, so a long beam is not dearer for its length; the lower bound of 1
  // covers a side without stems.
  for (Direction d : {DOWN, UP})
    score[d] /= std::max (count[d], 1);

  double const udy = unquanted_y_[RIGHT] - unquanted_y_[LEFT];
  if (is_knee_ && count[DOWN] == 1 && count[UP] == 1 && udy != 0)
    {
      Direction const d = udy > 0 ? UP : DOWN;
      if (score[d] < 1.0)
        score[d] += 0.01;
    }
  config->add (score[DOWN] + score[UP], "L");
}

void
Beam_scoring_problem::score_collisions (Beam_configuration *config) const
{
  double demerits = 0.0;
  double const padding = parameters_.collision_padding;
  for (Beam_collision const &c : collisions_)
    {
      double const y = y_at (c.x_, config);
      Interval band = c.beam_y_;
      band.translate (y);
      Interval overlap = band;
      overlap.intersect (c.y_);
      // Overlap leaves the distance at 0 and so costs the full penalty. Apart, the cost falls with
      // the cube of the remaining share of the padding: at 0.25 of 0.5 it is 0.125, or 62.5 of the
      // default 500 at a base penalty of 1, and from 0.5 on nothing.
      double dist = 0.0;
      if (overlap.is_empty ())
        dist = std::min (band.distance (c.y_[UP]), band.distance (c.y_[DOWN]));
      double const free = std::max (padding - dist, 0.0) / padding;
      double const dem
        = parameters_.collision_penalty * c.base_penalty_ * free * free * free;
      // A padding of 0 makes free 0 / 0; the comparison fails for that NaN and keeps it out of the
      // sum.
      if (dem > 0)
        demerits += dem;
    }
  config->add (demerits, "C");
}

// Takes the candidate with the smallest summed distance of both ends, the first on a tie. configs
// must not be empty, because best is used without a test.
Beam_configuration *
Beam_scoring_problem::force_score (Drul_array<double> target,
                                   std::vector<Beam_configuration> &configs)
  const
{
  Beam_configuration *best = nullptr;
  double mindist = 0.0;
  for (Beam_configuration &c : configs)
    {
      double const d = std::fabs (c.y[RIGHT] - target[RIGHT])
                       + std::fabs (c.y[LEFT] - target[LEFT]);
      if (!best || d < mindist)
        {
          best = &c;
          mindist = d;
        }
    }
  if (!(mindist <= 1e5))
    programming_error ("cannot find quant");
  while (!best->done ())
    one_scorer (best);
  return best;
}

Drul_array<double>
Beam_scoring_problem::solve ()
{
  std::vector<Beam_configuration> configs;
  generate_quants (&configs);
  // Stems forced to directions that no beam can join leave no position
  // in range: said at the beam, which keeps its unquanted ends.
  if (configs.empty ())
    {
      beam_->warning (
        _ ("No viable beam quanting found.  Using unquanted y value."));
      return unquanted_y_;
    }
  // Tested after the empty grid, so the warning is given even when quanting is skipped.
  if (scm_is_eq (get_property (beam_, "skip-quanting"), SCM_BOOL_T))
    return unquanted_y_;

  bool debug = false;
  if (Output_def *layout = beam_->layout ())
    debug = scm_is_eq (layout->lookup_variable (vo_symbol2scm ("debug-beam-scoring")),
                       SCM_BOOL_T);

  Beam_configuration *best = nullptr;
  SCM inspect = get_property (beam_, "inspect-quants");
  bool const forced = is_scm<Offset> (inspect);
  if (forced)
    {
      Drul_array<double> const target
        = real_pair_or (inspect, Drul_array<double> (0.0, 0.0));
      for (Beam_configuration &c : configs)
        c.keeps_card = true;
      best = force_score (target, configs);
    }
  else
    {
      // The heap holds pointers into configs, which must not grow or move from here on.
      Beam_configuration_heap heap;
      heap.reserve (configs.size ());
      for (Beam_configuration &c : configs)
        {
          c.keeps_card = debug;
          heap.push (&c);
        }
      for (;;)
        {
          // Demerits only grow as long as the weights are not negative, so a finished
          // configuration on top cannot be undercut by those below, whose sums are already as high
          // or higher. The unfinished ones are spared their remaining steps.
          Beam_configuration *top = heap.top ();
          if (top->done ())
            {
              best = top;
              break;
            }
          // Taken out before scoring, because changing the demerits of an entry in place would
          // break the heap order.
          heap.pop ();
          one_scorer (top);
          heap.push (top);
        }
    }

  if (debug || forced)
    {
      std::size_t completed = 0;
      for (Beam_configuration const &c : configs)
        completed += c.done ();
      std::string card = best->score_card_;
      card += " c" + std::to_string (completed) + "/"
              + std::to_string (configs.size ());
      set_property (beam_, "annotation", vo_string2scm (card));
    }

  Drul_array<double> final_positions = best->y;
  if (align_broken_intos_)
    {
      Drul_array<double> const ends
        = real_pair_or (get_property (beam_, "normalized-endpoints"),
                        Drul_array<double> (0.0, 1.0));
      // The line covers the whole unbroken beam and is cut to this piece by its fractions: (0, 4)
      // with ends (0.25, 0.5) gives (1, 2).
      double const rise = final_positions[RIGHT] - final_positions[LEFT];
      final_positions[LEFT] += ends[LEFT] * rise;
      final_positions[RIGHT] -= (1 - ends[RIGHT]) * rise;
    }
  return final_positions;
}

namespace
{
// Quanting that cannot run gives the proposal when it is a pair of finite
// reals (an infinite one only asks for the search), else a flat beam on
// the middle line.
SCM
unquanted (SCM, SCM posns, SCM)
{
  Drul_array<double> p = real_pair_or (
    posns, Drul_array<double> (std::numeric_limits<double>::quiet_NaN (),
                               std::numeric_limits<double>::quiet_NaN ()));
  if (!std::isfinite (p[LEFT]) || !std::isfinite (p[RIGHT]))
    p = Drul_array<double> (0.0, 0.0);
  return scm_cons (vo_from_double (p[LEFT]), vo_from_double (p[RIGHT]));
}
} // namespace

VO_MAKE_GUARDED_SCHEME_CALLBACK (Beam, quanting, 3, unquanted);
SCM
Beam::quanting (SCM smob, SCM posns, SCM align)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Beam::quanting");
  // The problem keeps its beam as a Spanner pointer and reads through it at once, so another grob
  // must be turned away first.
  if (!dynamic_cast<Spanner *> (me))
    {
      me->programming_error ("beam quanting needs a spanner");
      return unquanted (smob, posns, align);
    }
  // Anything but a pair of reals becomes an infinite proposal, which makes the problem work out
  // its own first line.
  Drul_array<double> const ys = real_pair_or (
    posns, Drul_array<double> (std::numeric_limits<double>::infinity (),
                               -std::numeric_limits<double>::infinity ()));
  Beam_scoring_problem problem (me, ys, scm_is_eq (align, SCM_BOOL_T));
  Drul_array<double> const result = problem.solve ();
  return scm_cons (vo_from_double (result[LEFT]),
                   vo_from_double (result[RIGHT]));
}
