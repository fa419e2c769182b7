/*
 * Builds the curve of one slur candidate from its two attachment points and charges demerits for
 * what is ugly about it. generate_curve shapes the Bezier, raises it over the points to avoid and
 * shifts it off a staff line. The four scorers then run one at a time through run_next_scorer,
 * cheap ones first, so that the search in Slur_score_state can leave a bad candidate half scored.
 * The last two read `curve`, so generate_curve must come before them. Demerits go through
 * add_score, which keeps `score` from ever falling.
 */
#include "slur-configuration.hh"

#include "direction-arithmetic.hh"
#include "grob.hh"
#include "item.hh"
#include "misc.hh"
#include "polynomial.hh"
#include "slur-scoring.hh"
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
// Shared by the candidates of all slurs and not reset here, so the count covers the whole run.
std::int64_t score_steps = 0;

double
dot (Offset a, Offset b)
{
  return a[X] * b[X] + a[Y] * b[Y];
}

// The curve's height at X, as Bezier::get_other_coordinate finds it, from
// the cubic's coefficients written out: the search asks it for every
// candidate and column, and the general path builds four polynomials.
double
height_at (Bezier const &b, double x)
{
  double const p0 = b.control_[0][X];
  double const p1 = b.control_[1][X];
  double const p2 = b.control_[2][X];
  double const p3 = b.control_[3][X];
  Polynomial p;
  // Coefficients from the constant term up, with X subtracted so that a root is the parameter
  // where the curve passes X. Controls at 0, 1, 2, 3 and X = 1.5 give -1.5, 3, 0, 0, whose root is
  // 0.5.
  p.coefficients_ = {p0 - x, 3 * (p1 - p0), 3 * (p0 - 2 * p1 + p2),
                     p3 - p0 + 3 * (p1 - p2)};
  for (double t : p.solve ())
    if (0 <= t && t <= 1)
      return b.curve_coordinate (t, Y);
  // Reached when X lies outside the curve's span. The callers test X against the ends first, which
  // works because avoid_staff_line moves points in Y only.
  programming_error ("no solution found for Bezier intersection");
  return 0.0;
}

// Attachments closer than this have no direction of their own.
constexpr double min_chord = 1e-9;
} // namespace

std::int64_t
Slur_configuration::score_count ()
{
  return score_steps;
}

// The caller owns the result; Slur_score_state deletes its candidates in its destructor. `index`
// is the place in the enumeration and appears in the annotation.
Slur_configuration *
Slur_configuration::new_config (Drul_array<Offset> const &attachments,
                                std::size_t index)
{
  Slur_configuration *c = new Slur_configuration;
  c->attachments = attachments;
  c->index = index;
  c->next_scorer = 1;
  return c;
}

// Runs one scorer and moves on to the next. After the fourth, next_scorer is 5 and done () holds;
// the scorers must not be repeated, since their demerits add up.
void
Slur_configuration::run_next_scorer (Slur_score_state const &state)
{
  switch (next_scorer)
    {
    case 1:
      score_slopes (state);
      break;
    case 2:
      score_edges (state);
      break;
    case 3:
      score_extra_encompass (state);
      break;
    case 4:
      score_encompass (state);
      break;
    default:
      break;
    }
  score_steps++;
  next_scorer++;
}

// Negative demerits are refused because get_best_curve relies on scores that can only grow.
void
Slur_configuration::add_score (double demerit, char const *name)
{
  if (demerit < 0)
    {
      programming_error ("Negative demerits found for slur.  Ignoring");
      return;
    }
  // Nothing to charge; a demerit that is not a number charges nothing
  // either.
  if (!(demerit > 0))
    return;
  // The card reads like "slope=1.50, L edge=0.20"; demerits of zero leave no entry.
  if (keeps_card)
    {
      if (!score_card.empty ())
        score_card += ", ";
      score_card += String_convert::form_string ("%s=%.2f", name, demerit);
    }
  score += demerit;
}

// Gives the factor by which the curve's height must grow to reach the highest of the points to
// avoid. A point at height 3 where the curve stands at 2 asks for 1.5. The result is 0 when no
// point counts, and points behind the chord never lower it.
double
fit_factor (Offset dz_unit, Offset dz_perp, double close_to_edge_length,
            Bezier curve, Direction dir, std::vector<Offset> const &avoid)
{
  Offset const x0 = curve.control_[0];
  // These three steps lay the chord on the X axis from the origin with the bulge upward for both
  // directions. The points get the same treatment through the dot products below.
  curve.translate (-x0);
  curve.rotate (-dz_unit.angle_degrees ());
  curve.scale (1, dir);

  Interval xext;
  xext.add_point (curve.control_[0][X]);
  xext.add_point (curve.control_[3][X]);

  double fit = 0.0;
  for (Offset const &z : avoid)
    {
      Offset const zp = z - x0;
      double const px = dot (zp, dz_unit);
      double const py = dir * dot (zp, dz_perp);
      // Near its ends the curve is so low that a point there would ask for an enormous factor.
      if (px - xext[LEFT] < close_to_edge_length
          || xext[RIGHT] - px < close_to_edge_length)
        continue;
      // Keeps only points whose window of 0.01 on both sides lies within the chord: a full window
      // is 0.02 long, a clipped one shorter.
      Interval w (px - 0.01, px + 0.01);
      w.intersect (xext);
      if (w.is_empty () || !(w.length () > 0.01999))
        continue;
      double const y = height_at (curve, px);
      if (y != 0)
        fit = std::max (fit, py / y);
    }
  return fit;
}

// Moves the curve vertically when its flat part would run too close to a staff line. It comes back
// unchanged when it has no horizontal tangent or when its ends do not share one staff.
Bezier
avoid_staff_line (Slur_score_state const &state, Bezier curve)
{
  std::vector<double> const ts = curve.solve_derivative (Offset (1, 0));
  Grob *staff = state.ends[LEFT].staff;
  if (ts.empty () || !staff || state.ends[RIGHT].staff != staff)
    return curve;
  double const t = ts.front ();
  Offset const p = curve.curve_point (t);
  double const pos = 2 * (p[Y] - staff->relative_coordinate (state.common[Y], Y))
                     / state.staff_space;
  // Also turns away NaN and keeps the cast to int below in range.
  if (!(std::fabs (pos) < 1e6))
    return curve;
  int i = static_cast<int> (round_halfway_up (pos));
  // Positions count half staff spaces. For 3.3 the nearest is 3; if no line is there, 4 is tried,
  // and if that has none either, the curve stays.
  if (!Staff_symbol_referencer::on_staff_line (staff, i))
    i += pos > i ? 1 : -1;
  if (!Staff_symbol_referencer::on_staff_line (staff, i))
    return curve;

  double const t3 = 3 * t * (1 - t);
  double const dist = (pos - i) * state.staff_space / 2;
  double const gap = state.dir * dist > 0
                       ? state.parameters.gap_to_staffline_inside
                       : state.parameters.gap_to_staffline_outside;
  double const resolution
    = 0.5 * state.thickness * t3 + state.line_thickness + gap;
  if (resolution > std::fabs (dist))
    {
      // The distance from the line grows to `resolution` on the side where the curve already is.
      double const dy = (resolution - std::fabs (dist)) * (dist > 0 ? 1 : -1);
      curve.control_[1][Y] += dy;
      curve.control_[2][Y] += dy;
      // Moving the two inner controls by dy shifts the curve at t by t3 * dy, and this translation
      // adds the rest. At t = 0.5, t3 is 0.75: 0.75 dy and 0.25 dy make dy. The ends shift by 0.25
      // dy as well, while `attachments` keeps the old heights.
      curve.translate (Offset (0, dy * (1 - t3)));
    }
  return curve;
}

// Computes indent and height from the chord's length, raises the height for the points in `avoid`,
// then corrects for staff lines.
void
Slur_configuration::generate_curve (Slur_score_state const &state, double r_0,
                                    double h_inf,
                                    std::vector<Offset> const &avoid)
{
  Offset const dz = attachments[RIGHT] - attachments[LEFT];
  double const len = dz.length ();
  // Written with negated tests so that a NaN length is degenerate too. Such a candidate gets a
  // flat curve along X and avoids the division by a length near zero.
  bool const degenerate = !(len >= min_chord) || !std::isfinite (len);
  Offset const dz_unit = degenerate ? Offset (1, 0) : dz / len;
  Offset const dz_perp (-dz_unit[Y], dz_unit[X]);

  double indent = 0.0, h = 0.0;
  double max_h = 0.0;
  if (!degenerate)
    {
      get_slur_indent_height (&indent, &h, len, h_inf, r_0);
      if (!std::isfinite (indent))
        indent = 0.0;
      if (!std::isfinite (h))
        h = 0.0;
      indent = std::min (indent, len / 3.1);
      // The limit for the height falls as the indent grows: for a length of 10, indent 0 allows 5,
      // and indent 2 allows sqrt (33.33 - 21.33), about 3.46.
      double const a = len * len / 3 - 0.75 * std::pow (indent + len / 3, 2);
      if (a < 0)
        {
          programming_error ("slur indent too small");
          max_h = len / 3;
        }
      else
        max_h = std::sqrt (a);
    }

  double const ecc = state.eccentricity;
  // The indent pulls the inner controls toward each other, while eccentricity pushes both the same
  // way along the chord.
  double const x1 = ecc + indent;
  double const x2 = ecc - indent;
  Direction const dir = state.dir;
  auto build = [&] (double height) {
    Bezier b;
    b.control_[0] = attachments[LEFT];
    b.control_[1]
      = attachments[LEFT] + dz_unit * x1 + dz_perp * (height * dir);
    b.control_[2]
      = attachments[RIGHT] + dz_unit * x2 + dz_perp * (height * dir);
    b.control_[3] = attachments[RIGHT];
    return b;
  };

  Bezier b = build (h);
  if (!degenerate)
    {
      double const ff = fit_factor (dz_unit, dz_perp,
                                    state.parameters.close_to_edge_length, b,
                                    dir, avoid);
      // The height is raised, never lowered: a factor below 1 or a height already beyond max_h
      // leaves h alone.
      double const grown = std::min (h * ff, max_h);
      if (grown > h)
        h = grown;
      b = build (h);
    }
  curve = avoid_staff_line (state, b);
  // The height before the staff line shift; score_encompass uses it as an extra distance.
  height = h;
}

// Charges steep slopes, and slopes that disagree with the interval between the end heads.
void
Slur_configuration::score_slopes (Slur_score_state const &state)
{
  double const dy = attachments[RIGHT][Y] - attachments[LEFT][Y];
  double const dx = attachments[RIGHT][X] - attachments[LEFT][X];
  double const slope = dx ? dy / dx : 0.0;
  Slur_score_parameters const &p = state.parameters;

  double d = 2 * p.max_slope_factor
             * std::max (0.0, std::fabs (slope) - p.max_slope);
  if (!state.broken)
    {
      // With heads 2 apart and no beam at the ends, 2.2 is free and an attachment difference of 3
      // pays for 0.8. A beam at either end allows 1 more.
      double const max_dy
        = std::fabs (state.heads_dy) + 0.2 + (state.end_beamed ? 1.0 : 0.0);
      d += p.steeper_slope_factor * std::max (0.0, std::fabs (dy) - max_dy);
      if (state.heads_dy == 0 && dy != 0)
        d += p.non_horizontal_penalty;
      else if (state.heads_dy && dy && (state.heads_dy > 0) != (dy > 0))
        d += state.end_beamed ? p.same_slope_penalty / 10
                              : p.same_slope_penalty;
    }
  add_score (d, "slope");
}

// Charges each end for its vertical distance from the base attachment.
void
Slur_configuration::score_edges (Slur_score_state const &state)
{
  double const dy = attachments[RIGHT][Y] - attachments[LEFT][Y];
  double const dx = attachments[RIGHT][X] - attachments[LEFT][X];
  double const slope = dx ? dy / dx : 0.0;
  Direction const dir = state.dir;
  for (Direction d : {LEFT, RIGHT})
    {
      Slur_end_info const &e = state.ends[d];
      double edge = state.parameters.edge_attraction_factor
                    * std::fabs (attachments[d][Y]
                                 - state.base_attachments[d][Y]);
      if (e.stem && e.stem_dir == dir && !state.beamed_inward[d])
        edge /= 5;
      // The tilt weighs the two ends differently. For an upward slur with slope 0.5 and exponent
      // 2, the left end is multiplied by exp (-1), about 0.37, and the right by exp (1), about
      // 2.72.
      edge *= std::exp (static_cast<int> (dir) * static_cast<int> (d) * slope * state.parameters.edge_slope_exponent);
      add_score (edge, d == LEFT ? "L edge" : "R edge");
    }
}

// Charges closeness to ties, accidentals, inner slurs and other objects along the curve.
void
Slur_configuration::score_extra_encompass (Slur_score_state const &state)
{
  Slur_score_parameters const &p = state.parameters;
  Direction const dir = state.dir;
  SCM const around = vo_symbol2scm ("around");
  SCM const inside = vo_symbol2scm ("inside");
  SCM const tie_interface = vo_symbol2scm ("tie-interface");

  std::vector<Offset> tie_ends;
  for (Extra_collision_info const &e : state.extra_encompass_infos)
    if (e.grob->internal_has_interface (tie_interface))
      {
        Grob *group = Grob::get_vertical_axis_group (e.grob);
        double const xoff = e.grob->relative_coordinate (group, X);
        Bezier const b (get_property (e.grob, "control-points"));
        tie_ends.push_back (b.control_[0] + Offset (xoff, 0));
        tie_ends.push_back (b.control_[3] + Offset (xoff, 0));
      }
  bool close = false;
  for (Offset const &t : tie_ends)
    for (Direction d : {LEFT, RIGHT})
      if ((t - attachments[d]).length () < p.slur_tie_extrema_min_distance)
        close = true;
  // Charged once for the candidate, however many tie ends are close.
  if (close)
    add_score (p.slur_tie_extrema_min_distance_penalty, "extra");

  for (Extra_collision_info const &e : state.extra_encompass_infos)
    {
      double y = 0.0;
      bool at_end = false;
      // An item that overlaps an end's head in X is measured against that attachment, since the
      // curve may not span it. If it overlaps both heads, the right end decides.
      if (Item *it = dynamic_cast<Item *> (e.grob))
        {
          Interval const xe = it->extent (state.common[X], X);
          for (Direction d : {LEFT, RIGHT})
            {
              Interval o = xe;
              o.intersect (state.ends[d].slur_head_x_extent);
              if (!o.is_empty ())
                {
                  y = attachments[d][Y];
                  at_end = true;
                }
            }
        }
      if (!at_end)
        {
          Interval const xe = e.extents[X];
          // `index` picks the place across the object from -1 at its left to 1 at its right:
          // extents 4 to 8 with index 0.5 give 7.
          double const x
            = ((1 + e.index) * xe[RIGHT] + (1 - e.index) * xe[LEFT]) / 2;
          if (!(attachments[LEFT][X] <= x && x <= attachments[RIGHT][X]))
            continue;
          y = height_at (curve, x);
        }
      double dist;
      // For "around", distance counts on both sides of the object. For "inside", only the distance
      // beyond its outer edge counts, and a curve that cuts the object has distance 0.
      if (scm_is_eq (e.avoid_type, around))
        dist = e.extents[Y].distance (y);
      else if (scm_is_eq (e.avoid_type, inside))
        dist = std::max (0.0, dir * (y - e.extents[Y][dir]));
      else
        {
          // Costs nothing: there is no rule for it.
          programming_error ("unknown avoidance type");
          continue;
        }
      double const f = p.extra_encompass_free_distance;
      add_score (peak_around (0.1 * f, f, dist) * e.penalty, "extra");
    }
}

// Charges curves that cut or touch heads and stems, then curves whose distance from the notes is
// uneven.
void
Slur_configuration::score_encompass (Slur_score_state const &state)
{
  Slur_score_parameters const &p = state.parameters;
  Direction const dir = state.dir;
  vsize const n = state.encompass_infos.size ();
  double demerit = 0.0;
  std::vector<double> distances;
  double const lx = attachments[LEFT][X], rx = attachments[RIGHT][X];
  for (vsize j = 0; j < n; j++)
    {
      Encompass_info const &ei = state.encompass_infos[j];
      if (!(lx < ei.x && ei.x < rx))
        continue;
      double const y = height_at (curve, ei.x);
      bool const l_edge = j == 0;
      bool const r_edge = j == n - 1;
      // The first and last columns are left out of the head test and the distances; their stems
      // are still tested below.
      if (!l_edge && !r_edge)
        {
          double const head_dy = y - ei.head_y;
          if (dir * head_dy < 0)
            {
              demerit += p.head_encompass_penalty;
              distances.push_back (0.0);
            }
          else
            {
              // The charge falls with distance and ends at free_head_distance: 0.5 away with a
              // free distance of 1 costs 2 - 1 = 1. A curve right on the head pays the full
              // penalty instead of dividing by zero.
              double const hd
                = head_dy ? 1 / std::fabs (head_dy) - 1 / p.free_head_distance
                          : p.head_encompass_penalty;
              demerit += std::min (std::max (hd, 0.0), p.head_encompass_penalty);
            }
          double const line_y
            = attachments[LEFT][Y]
              + (attachments[RIGHT][Y] - attachments[LEFT][Y]) * (ei.x - lx)
                  / (rx - lx);
          double const point = dir == UP ? std::max (ei.stem_y, ei.head_y)
                                         : std::min (ei.stem_y, ei.head_y);
          // Measures from the notes or from the chord between the attachments, whichever is
          // further out, so low notes do not make the curve seem far away.
          double const closest = dir * std::max (dir * point, dir * line_y);
          distances.push_back (std::fabs (closest - y));
        }
      if (dir * (y - ei.stem_y) < 0)
        {
          double sep = p.stem_encompass_penalty;
          if ((l_edge && dir == UP) || (r_edge && dir == DOWN))
            sep /= 5;
          demerit += sep;
        }
    }
  add_score (demerit, "encompass");

  if (!distances.empty ())
    {
      double sum = 0.0;
      double least = distances.front ();
      for (double d : distances)
        {
          sum += d;
          least = std::min (least, d);
        }
      double m = static_cast<double> (distances.size ());
      // One or two distances say little about evenness, so the curve's height joins the average.
      // Distances 1 and 3 with height 2 average 2; with a closeness measure of 0 the ratio is 2 /
      // 1 - 1 = 1.
      if (distances.size () <= 2)
        {
          sum += height;
          m += 1;
        }
      double v = p.head_slur_distance_max_ratio;
      // A least distance of 0, as after a cut head, keeps the maximal ratio.
      if (least > 0)
        v = std::min (v, (sum / m) / (least + p.absolute_closeness_measure) - 1);
      add_score (p.head_slur_distance_factor * std::max (v, 0.0), "variance");
    }
}
