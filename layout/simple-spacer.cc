#include "simple-spacer.hh"

#include "warn.hh"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
constexpr double infinity = std::numeric_limits<double>::infinity ();
constexpr double epsilon = 1e-6;
} // namespace

Simple_spacer::Simple_spacer () = default;

void
Simple_spacer::clear ()
{
  springs_.clear ();
  line_len_ = 0.0;
  force_ = 0.0;
  ragged_ = true;
  fits_ = true;
  lengthened_ = false;
  sum_distance_.assign (1, 0.0);
  sum_stretch_.assign (1, 0.0);
  sum_compress_.assign (1, 0.0);
  sums_valid_ = 0;
  prefix_valid_ = 0;
  suffix_valid_ = 0;
  order_ = nullptr;
}

void
Simple_spacer::add_spring (Spring const &spring)
{
  force_ = std::max (force_, spring.blocking_force ());
  springs_.push_back (spring);
  // Every range to the last spring has changed.
  suffix_valid_ = springs_.size ();
}

void
Simple_spacer::update_sums (std::size_t upto)
{
  // The same additions, in the same order, as the loops over a range
  // from the first spring: a sum from spring 0 is exact.
  if (sums_valid_ >= upto)
    return;
  sum_distance_.resize (springs_.size () + 1);
  sum_stretch_.resize (springs_.size () + 1);
  sum_compress_.resize (springs_.size () + 1);
  for (; sums_valid_ < upto; sums_valid_++)
    {
      Spring const &s = springs_[sums_valid_];
      sum_distance_[sums_valid_ + 1] = sum_distance_[sums_valid_] + s.distance ();
      sum_stretch_[sums_valid_ + 1]
        = sum_stretch_[sums_valid_] + s.inverse_stretch_strength ();
      sum_compress_[sums_valid_ + 1]
        = sum_compress_[sums_valid_] + s.inverse_compress_strength ();
    }
}

void
Simple_spacer::springs_changed (int l, int r, bool distances)
{
  if (distances)
    sums_valid_ = std::min (sums_valid_, std::size_t (l));
  prefix_valid_ = std::min (prefix_valid_, std::size_t (l) + 1);
  suffix_valid_ = std::max (suffix_valid_, std::size_t (r));
}

namespace
{
// Whether setting the blocking force of SP to itself would change it.
bool
unsettled (Spring const &sp)
{
  double const b = sp.blocking_force ();
  double const s
    = b < 0 ? sp.inverse_compress_strength () : sp.inverse_stretch_strength ();
  return std::isinf (b) || sp.distance () + b * s > sp.min_distance ();
}
} // namespace

Simple_spacer::Range_state
Simple_spacer::empty_state ()
{
  return {infinity, 0.0, 0.0, false};
}

// ST with spring SP in it; the order of the springs does not matter.
void
Simple_spacer::add_to_state (Range_state *st, Spring const &sp)
{
  double const b = sp.blocking_force ();
  double const give = sp.inverse_compress_strength ();
  if (b < st->least_ || (b == st->least_ && give > st->give_))
    {
      st->least_ = b;
      st->give_ = give;
    }
  st->min_distance_ += sp.min_distance ();
  st->unsettled_ = st->unsettled_ || unsettled (sp);
}

Simple_spacer::Range_state
Simple_spacer::range_state (int l, int r)
{
  std::size_t const n = springs_.size ();
  if (l == 0)
    {
      prefix_.resize (n + 1);
      if (prefix_valid_ == 0)
        {
          prefix_[0] = empty_state ();
          prefix_valid_ = 1;
        }
      for (; prefix_valid_ <= std::size_t (r); prefix_valid_++)
        {
          prefix_[prefix_valid_] = prefix_[prefix_valid_ - 1];
          add_to_state (&prefix_[prefix_valid_], springs_[prefix_valid_ - 1]);
        }
      return prefix_[r];
    }
  if (std::size_t (r) == n)
    {
      suffix_.resize (n + 1);
      if (suffix_valid_ >= n)
        {
          suffix_[n] = empty_state ();
          suffix_valid_ = n;
        }
      for (; suffix_valid_ > std::size_t (l); suffix_valid_--)
        {
          suffix_[suffix_valid_ - 1] = suffix_[suffix_valid_];
          add_to_state (&suffix_[suffix_valid_ - 1],
                        springs_[suffix_valid_ - 1]);
        }
      return suffix_[l];
    }
  Range_state st = empty_state ();
  for (int i = l; i < r; i++)
    add_to_state (&st, springs_[i]);
  return st;
}

double
Simple_spacer::min_blocking_force (int l, int r)
{
  if (l == 0 || std::size_t (r) == springs_.size ())
    return range_state (l, r).least_;
  double m = infinity;
  for (int i = l; i < r; i++)
    m = std::min (m, springs_[i].blocking_force ());
  return m;
}

Spring_sums
Simple_spacer::sums () const
{
  return {sum_distance_.data (), sum_stretch_.data (), sum_compress_.data ()};
}

bool
Simple_spacer::rod_binds (int l, int r, double dist, Rod_estimate *estimate)
{
  if (l < r && (l == 0 || r - l >= spacer_detail::long_rod))
    update_sums (std::size_t (r));
  return rod_may_bind (
    l, r, dist, sums (), [this] (int i) -> Spring const & { return springs_[i]; },
    force_, [&] { return min_blocking_force (l, r); }, estimate);
}

double
Simple_spacer::range_len (int l, int r, double f) const
{
  double d = 0.0;
  for (int i = l; i < r; i++)
    d += springs_[i].length (f);
  return d;
}

double
Simple_spacer::range_ideal_len (int l, int r) const
{
  double d = 0.0;
  for (int i = l; i < r; i++)
    d += springs_[i].distance ();
  return d;
}

double
Simple_spacer::range_stiffness (int l, int r, bool stretch) const
{
  double den = 0.0;
  for (int i = l; i < r; i++)
    den += stretch ? springs_[i].inverse_stretch_strength ()
                   : springs_[i].inverse_compress_strength ();
  if (l >= r || den == 0.0)
    return infinity;
  return 1.0 / den;
}

double
Simple_spacer::heuristic_rod_force (int l, int r, double dist) const
{
  double const ideal = range_ideal_len (l, r);
  return rod_force (l, r, dist, ideal, range_stiffness (l, r, dist > ideal));
}

namespace
{
constexpr double unit_roundoff = std::numeric_limits<double>::epsilon () / 2;

// The length of a range of springs as a function of the force: the
// sum, exact in real numbers, of each spring's length taken as pieces
// of lines between the forces where it blocks, where it reaches its
// minimum and 0, with a bound on how far the sum in spring order, as
// range_len adds it, may be from it.  A long walk asks range_len only
// where that bound leaves a comparison open.
class Range_length_model
{
  // The model is a_[j] + b_[j] * f for at_[j - 1] < f <= at_[j], with
  // at_[-1] = -infinity and at_[size] = +infinity.
  std::vector<double> at_;
  std::vector<double> a_;
  std::vector<double> b_;
  // What was added up for a_[j] and b_[j], in magnitude.
  std::vector<double> moved_a_;
  std::vector<double> moved_b_;
  // The magnitudes of the springs' lengths, but for the part that
  // grows with the force, which only springs that give way have: the
  // slope of the piece bounds it.  jumps_ where a spring's pieces meet.
  double err0_ = 0.0;
  double jumps_ = 0.0;
  double rel_ = 0.0;
  std::size_t piece_ = 0;
  bool ok_ = true;

  struct Event
  {
    double at_;
    double da_;
    double db_;
  };

public:
  Range_length_model (Spring const *springs, int n);
  bool ok () const { return ok_; }
  // The model's length at F; *ERR the bound, with room for the
  // rounding of comparisons with the length.
  double value (double f, double *err);
  // Where the walk from force F by steps STEP gets to while each step
  // surely keeps the range at least DIST long and shortens it by more
  // than TOLERANCE: F itself where that is not even one step.
  double run (double f, double step, double dist, double tolerance);

private:
  double bound (std::size_t j, double x, double v) const
  {
    return 2
             * (rel_ * (err0_ + moved_a_[j]
                        + x * (std::fabs (b_[j]) + moved_b_[j]))
                + jumps_)
           + 8 * unit_roundoff * v;
  }
};

Range_length_model::Range_length_model (Spring const *springs, int n)
{
  std::vector<Event> events;
  events.reserve (4 * std::size_t (n));
  double a = 0.0; // at -infinity
  double b = 0.0;
  double scale0 = 0.0;
  double jumps = 0.0;
  for (int i = 0; i < n; i++)
    {
      Spring const &sp = springs[i];
      double const d = sp.distance ();
      double const m = sp.min_distance ();
      double const c = sp.inverse_compress_strength ();
      double const s = sp.inverse_stretch_strength ();
      double const block = sp.blocking_force ();
      if (!std::isfinite (d) || !std::isfinite (m) || !std::isfinite (c)
          || !std::isfinite (s) || !std::isfinite (block) || c < 0 || s < 0)
        {
          ok_ = false;
          return;
        }
      // At or below its blocking force the length is its length there,
      // the same number for every such force.
      double const held = sp.length (block);
      // Above it, max (d + f * (f < 0 ? c : s), m): m up to the force
      // where the line meets m, the line after.
      double meet;
      if (m <= d)
        meet = c > 0 ? (m - d) / c : -infinity;
      else
        meet = s > 0 ? (m - d) / s : infinity;
      // Where the line, taken from MEET, is off m by rounding.
      double const at_meet = std::isfinite (meet)
                               ? d + meet * (meet < 0 ? c : s) - m
                               : 0.0;
      jumps += std::fabs (at_meet)
               + 4 * unit_roundoff
                   * (std::fabs (d) + std::fabs (m)
                      + (std::isfinite (meet)
                           ? std::fabs (meet) * (meet < 0 ? c : s)
                           : 0.0));
      scale0 += std::fabs (held) + std::fabs (d) + std::fabs (m);
      a += held;
      // Pieces after the blocking force: (lo, hi] with a + b f.
      double cur_a = held;
      double cur_b = 0.0;
      auto change = [&] (double at, double na, double nb) {
        events.push_back ({at, na - cur_a, nb - cur_b});
        cur_a = na;
        cur_b = nb;
      };
      double x = block;
      if (meet > x)
        {
          change (x, m, 0.0);
          x = meet;
        }
      // The line: slope c below 0, s from 0 on; none where it never
      // reaches m.
      if (x == infinity)
        continue;
      if (x < 0)
        {
          change (x, d, c);
          change (0.0, d, s);
        }
      else
        change (x, d, s);
    }
  std::sort (events.begin (), events.end (),
             [] (Event const &p, Event const &q) { return p.at_ < q.at_; });
  at_.reserve (events.size ());
  a_.reserve (events.size () + 1);
  b_.reserve (events.size () + 1);
  moved_a_.reserve (events.size () + 1);
  moved_b_.reserve (events.size () + 1);
  double moved_a = scale0;
  double moved_b = 0.0;
  a_.push_back (a);
  b_.push_back (b);
  moved_a_.push_back (moved_a);
  moved_b_.push_back (moved_b);
  for (std::size_t k = 0; k < events.size ();)
    {
      double const at = events[k].at_;
      for (; k < events.size () && events[k].at_ == at; k++)
        {
          a += events[k].da_;
          b += events[k].db_;
          moved_a += std::fabs (events[k].da_);
          moved_b += std::fabs (events[k].db_);
        }
      at_.push_back (at);
      a_.push_back (a);
      b_.push_back (b);
      moved_a_.push_back (moved_a);
      moved_b_.push_back (moved_b);
    }
  // Each term and each running sum, of at most as many additions as
  // springs and events, rounds by at most one unit roundoff per
  // addition of the magnitudes bounded here; four times that, and the
  // offsets where a spring's pieces meet.
  double const ops = double (n) + double (events.size ()) + 8.0;
  rel_ = 4 * (ops + 4) * unit_roundoff;
  err0_ = scale0;
  jumps_ = 2 * jumps
           + double (n + 4) * std::numeric_limits<double>::denorm_min () * 8;
  if (!std::isfinite (moved_a) || !std::isfinite (moved_b)
      || !std::isfinite (jumps_))
    ok_ = false;
}

double
Range_length_model::value (double f, double *err)
{
  // Forces of a walk move little from one step to the next.
  std::size_t const n = at_.size ();
  auto inside = [&] (std::size_t j) {
    return (j == 0 || at_[j - 1] < f) && (j == n || f <= at_[j]);
  };
  if (!inside (piece_))
    piece_ = std::size_t (std::lower_bound (at_.begin (), at_.end (), f)
                          - at_.begin ());
  double const v = a_[piece_] + b_[piece_] * f;
  *err = bound (piece_, std::fabs (f), std::fabs (v));
  return v;
}

double
Range_length_model::run (double f, double step, double dist, double tolerance)
{
  double err;
  value (f, &err);
  std::size_t const j = piece_;
  double const a = a_[j];
  double const b = b_[j];
  if (!(b > 0.0))
    return f;
  // Within the piece the model is a line: the range is long enough down
  // to where it meets DIST, and every step shortens it by about b * step.
  double const floor = j ? at_[j - 1] : -infinity;
  double const meet = (dist - a) / b;
  double lo = std::max (floor, meet);
  if (!std::isfinite (lo) || !(lo < f))
    return f;
  double const far = std::max (std::fabs (f), std::fabs (lo)) * (1 + 1e-9);
  double const high = std::max (std::fabs (a + b * f), std::fabs (a + b * lo))
                        * (1 + 1e-9)
                      + std::fabs (dist) * 1e-9;
  double const e = bound (j, far, high);
  // A step moves the force by STEP within the rounding of the force.
  if (!(b * (step - 4 * unit_roundoff * far) - 2 * e
        > tolerance * (1 + 1e-9)))
    return f;
  lo = std::max (floor, (dist + e - a) / b);
  double g = f;
  for (double t = g - step; t > lo && t < g; t = g - step)
    g = t;
  // Each force passed is at least g, where the model, less its bound,
  // still exceeds DIST.
  if (g == f || !(std::fabs (g) <= far) || !(a + b * g - e > dist))
    return f;
  return g;
}
} // namespace

// The rod force from the range's ideal length IDEAL and stiffness K.
double
Simple_spacer::rod_force (int l, int r, double dist, double ideal,
                          double k) const
{
  if (std::isinf (k))
    return k;

  double f = k * (dist - ideal);
  double len = range_len (l, r, f);
  if (len - dist <= epsilon)
    return f;

  // Springs held at their minimum make the range longer than the linear
  // model says: walk the force down while the range stays long enough,
  // halving the step where it would not.
  double step = (len - dist) / (r - l);
  for (int plain = 0; step > epsilon; plain++)
    {
      if (plain == plain_steps && std::isfinite (f))
        return modelled_rod_force (l, r, dist, f, len, step);
      double const trial = f - step;
      double const trial_len = range_len (l, r, trial);
      if (trial_len >= dist)
        {
          f = trial;
          if (len - trial_len <= epsilon)
            break;
          len = trial_len;
        }
      else
        step /= 2;
    }
  return f;
}

// The rest of rod_force's walk from force F, where the range is LEN
// long, with step STEP: the same steps, each length taken from the
// range's model where its bound decides the comparisons, else added up
// as the walk adds it.
double
Simple_spacer::modelled_rod_force (int l, int r, double dist, double f,
                                   double len, double step) const
{
  Range_length_model model (&springs_[l], r - l);
  double len_err = 0.0;
  bool len_exact = true;
  while (step > epsilon)
    {
      if (model.ok ())
        {
          double const g = model.run (f, step, dist, epsilon);
          if (g != f)
            {
              f = g;
              len = model.value (f, &len_err);
              len_exact = false;
              continue;
            }
        }
      double const trial = f - step;
      double trial_err = 0.0;
      double trial_len = 0.0;
      bool trial_exact = true;
      bool long_enough = false;
      if (model.ok ())
        {
          trial_len = model.value (trial, &trial_err);
          if (trial_len - trial_err > dist)
            long_enough = true, trial_exact = false;
          else if (trial_len + trial_err < dist)
            long_enough = false, trial_exact = false;
        }
      if (trial_exact)
        {
          trial_len = range_len (l, r, trial);
          trial_err = 0.0;
          long_enough = trial_len >= dist;
        }
      if (!long_enough)
        {
          step /= 2;
          continue;
        }
      double const spread = len_err + trial_err
                            + 4 * unit_roundoff
                                * (std::fabs (len) + std::fabs (trial_len));
      double const gain = len - trial_len;
      bool done;
      if (len_exact && trial_exact)
        done = gain <= epsilon;
      else if (gain - spread > epsilon * (1 + 1e-9))
        done = false;
      else if (gain + spread < epsilon * (1 - 1e-9))
        done = true;
      else
        {
          if (!len_exact)
            len = range_len (l, r, f);
          if (!trial_exact)
            trial_len = range_len (l, r, trial);
          trial_exact = true;
          trial_err = 0.0;
          done = len - trial_len <= epsilon;
        }
      f = trial;
      if (done)
        break;
      len = trial_len;
      len_err = trial_err;
      len_exact = trial_exact;
    }
  return f;
}

void
Simple_spacer::apply_rod_force (int l, int r, double f)
{
  force_ = std::max (force_, f);
  reblock (l, r, f);
}

// Sets the blocking force of springs L .. R - 1 to F where it is less,
// else to itself; the range states forget only the springs that changed.
void
Simple_spacer::reblock (int l, int r, double f)
{
  int first = r;
  int last = l;
  for (int i = l; i < r; i++)
    {
      Spring &sp = springs_[i];
      double const b = sp.blocking_force ();
      double const d = sp.min_distance ();
      sp.set_blocking_force (std::max (f, b));
      if (sp.blocking_force () != b || sp.min_distance () != d)
        {
          first = std::min (first, i);
          last = i + 1;
        }
    }
  if (first < last)
    springs_changed (first, last, false);
}

// Whether the binding rod from L to R, DIST long, finds a force below
// every blocking force of its range, all at most 0, so that folding it
// in only sets each spring's blocking force to itself.  So it is where
// the range, every spring at its minimum, is longer than DIST by more
// than rod_force's tolerance per spring, and the rod compresses: rod_force
// then walks the force down from the linear estimate in equal steps, of
// at least that excess per spring, and stops only where a step shortens
// the range by at most its tolerance, which no step above the least
// blocking force does while the spring that has it gives more than that.
// The bounds come from the running sums, with room for their rounding.
bool
Simple_spacer::rod_changes_nothing (int l, int r, double dist,
                                    Range_state const &st)
{
  // Short ranges whose sums are not at hand are cheap to walk.
  if (l >= r || std::size_t (r) > sums_valid_)
    return false;
  return changes_nothing (l, r, dist, st, sums ());
}

bool
Simple_spacer::changes_nothing (int l, int r, double dist,
                                Range_state const &st, Spring_sums const &sums)
{
  double const *const sum_distance = sums.distance_;
  double const *const sum_compress = sums.compress_;
  double const n = r - l;
  double const ideal = sum_distance[r] - sum_distance[l];
  double const den = sum_compress[r] - sum_compress[l];
  double const den_margin = 1e-9 * sum_compress[r];
  if (!(den > 2 * den_margin))
    return false;
  double const shortest = st.min_distance_;
  double const margin
    = 1e-9 * (sum_distance[r] + shortest + std::fabs (dist)) + 1e-12;
  if (!(dist < ideal - margin))
    return false;
  double const step = (shortest - margin - dist) / n * (1 - 1e-9);
  if (!(step > epsilon * (1 + 1e-9)))
    return false;
  // The spring that blocks first, the one of those that gives most.
  return st.least_ <= 0.0
         && step * st.give_ * (1 - 1e-9)
              > epsilon * (1 + 1e-9) + 1e-9 * (ideal + shortest) + 1e-12;
}

void
Simple_spacer::add_rod (int l, int r, double dist)
{
  assert (l >= 0 && r <= static_cast<int> (springs_.size ()));
  if (!std::isfinite (dist))
    {
      programming_error ("ignoring weird minimum distance");
      return;
    }

  Rod_estimate est;
  if (!rod_binds (l, r, dist, &est))
    return;

  // A long binding rod that can only re-block its springs: where they
  // are all settled it changes nothing.
  if (l < r && (l == 0 || r - l >= spacer_detail::long_rod))
    {
      Range_state const st = range_state (l, r);
      if (rod_changes_nothing (l, r, dist, st))
        {
          if (st.unsettled_)
            reblock (l, r, -infinity);
          return;
        }
    }

  double const f = est.known_ ? rod_force (l, r, dist, est.ideal_, est.stiffness_)
                              : heuristic_rod_force (l, r, dist);
  if (std::isinf (f))
    {
      // The springs cannot give way: lengthen their ideal distances.
      double const ideal = range_ideal_len (l, r);
      if (dist > ideal && l < r)
        {
          for (int i = l; i < r; i++)
            {
              if (ideal != 0.0)
                springs_[i].set_distance (dist * springs_[i].distance ()
                                          / ideal);
              else
                springs_[i].set_distance (dist / (r - l));
            }
          lengthened_ = true;
        }
      if (l < r)
        springs_changed (l, r, true);
      return;
    }
  apply_rod_force (l, r, f);
}

Simple_spacer::Shared_rod
Simple_spacer::add_shared_rod (int l, int r, double dist, double *min_blocking)
{
  assert (l >= 0 && r <= static_cast<int> (springs_.size ()));
  // An empty range changes nothing (add_rod finds no spring to change).
  if (l >= r)
    return Shared_rod::skipped;
  if (!std::isfinite (dist))
    return Shared_rod::refused;
  Rod_estimate est;
  if (!rod_binds (l, r, dist, &est))
    return Shared_rod::skipped;
  double const f = est.known_ ? rod_force (l, r, dist, est.ideal_, est.stiffness_)
                              : heuristic_rod_force (l, r, dist);
  // Springs that cannot give way are lengthened only to stretch.
  if (std::isinf (f))
    return dist > range_ideal_len (l, r) ? Shared_rod::refused
                                         : Shared_rod::skipped;
  // Whether the rod binds at any force, or only below the present one.
  Shared_rod ret = Shared_rod::folded;
  double const least = min_blocking_force (l, r);
  if (!rod_may_bind (
        l, r, dist, sums (),
        [this] (int i) -> Spring const & { return springs_[i]; },
        std::numeric_limits<double>::infinity (), [least] { return least; }))
    {
      ret = Shared_rod::folded_by_force;
      *min_blocking = least;
    }
  apply_rod_force (l, r, f);
  return ret;
}

void
Simple_spacer::assign (Simple_spacer const &from, std::size_t n,
                       Spring const &last, double force)
{
  springs_.assign (from.springs_.begin (), from.springs_.begin () + n);
  springs_.push_back (last);
  line_len_ = 0.0;
  force_ = force;
  ragged_ = true;
  fits_ = true;
  lengthened_ = false;
  sum_distance_.assign (1, 0.0);
  sum_stretch_.assign (1, 0.0);
  sum_compress_.assign (1, 0.0);
  sums_valid_ = 0;
  prefix_valid_ = 0;
  suffix_valid_ = springs_.size ();
}

void
Simple_spacer::restore (std::size_t first, Spring const *saved,
                        std::size_t count, double force)
{
  springs_.resize (count);
  std::copy (saved, saved + (count - first), springs_.begin () + first);
  force_ = force;
  sums_valid_ = std::min (sums_valid_, first);
  prefix_valid_ = std::min (prefix_valid_, first + 1);
  suffix_valid_ = springs_.size ();
}

double
Simple_spacer::configuration_length (double f) const
{
  return range_len (0, static_cast<int> (springs_.size ()), f);
}

void
Simple_spacer::solve (double line_len, bool ragged,
                      std::vector<std::uint32_t> const *order)
{
  order_ = order;
  double const current = configuration_length (force_);
  ragged_ = ragged;
  line_len_ = line_len;
  if (line_len > current)
    force_ = expand_line (current);
  else if (line_len < current)
    force_ = compress_line (current);

  if (ragged && force_ < 0)
    fits_ = false;
}

// CURRENT: the configuration length at the present force.
double
Simple_spacer::expand_line (double current)
{
  fits_ = true;

  double inv = 0.0;
  for (Spring const &s : springs_)
    inv += s.inverse_stretch_strength ();
  if (inv == 0.0)
    inv = epsilon;

  if (current > line_len_ * (1 + epsilon))
    programming_error ("misuse of expand_line");
  return force_ + (line_len_ - current) / inv;
}

double
Simple_spacer::compress_line (double current)
{
  double f = force_;
  // At force 0 the natural length is the one just measured.
  double const natural = force_ == 0.0 ? current : configuration_length (0.0);
  bool const compressing = natural > line_len_;
  if (compressing)
    {
      f = 0.0;
      current = natural;
    }

  fits_ = true;
  if (line_len_ > current * (1 + epsilon))
    programming_error ("misuse of compress_line");

  // The springs by decreasing blocking force, ties in their order: as
  // the caller has them, where that is so, else sorted here.
  std::vector<Blocking> &sorted = sorted_;
  std::size_t const n = springs_.size ();
  sorted.resize (n);
  auto entry = [&] (std::size_t i) {
    Spring const &s = springs_[i];
    return Blocking {s.blocking_force (),
                     compressing ? s.inverse_compress_strength ()
                                 : s.inverse_stretch_strength (),
                     i};
  };
  bool ordered = order_ && order_->size () == n;
  if (ordered)
    for (std::size_t k = 0; k < n && ordered; k++)
      {
        std::size_t const i = (*order_)[k];
        if (i >= n)
          ordered = false;
        else
          {
            sorted[k] = entry (i);
            ordered = !k || sorted[k - 1].force_ > sorted[k].force_
                      || (sorted[k - 1].force_ == sorted[k].force_
                          && sorted[k - 1].index_ < i);
          }
      }
  if (!ordered)
    {
      for (std::size_t i = 0; i < n; i++)
        sorted[i] = entry (i);
      std::stable_sort (sorted.begin (), sorted.end (),
                        [] (Blocking const &a, Blocking const &b) {
                          return a.force_ > b.force_;
                        });
    }

  if (sorted.empty () || sorted.back ().force_ >= f)
    {
      fits_ = false;
      return f;
    }

  // The springs not yet blocked at F form a tail of the sorted list.
  std::size_t j = sorted.size ();
  double inv = 0.0;
  while (j > 0 && sorted[j - 1].force_ < f)
    {
      j--;
      inv += sorted[j].strength_;
    }

  for (; j < sorted.size (); j++)
    {
      double const b = sorted[j].force_;
      if (std::isinf (b))
        {
          fits_ = false;
          return f;
        }
      double const next = current - (f - b) * inv;
      if (line_len_ > next)
        break;
      f = b;
      current = next;
      inv -= sorted[j].strength_;
    }
  if (j == sorted.size ())
    {
      fits_ = false;
      return f;
    }

  f += (line_len_ - current) / inv;
  double const got = configuration_length (f);
  if (std::fabs (got - line_len_) > line_len_ * epsilon)
    {
      char buf[128];
      std::snprintf (buf, sizeof buf, "mis-predicted force, %.6f ~= %.6f",
                     line_len_, got);
      programming_error (buf);
    }
  return f;
}

std::vector<double>
Simple_spacer::spring_positions () const
{
  double const f = ragged_ && force_ > 0 ? 0.0 : force_;
  std::vector<double> ret;
  ret.reserve (springs_.size () + 1);
  ret.push_back (0.0);
  for (Spring const &s : springs_)
    ret.push_back (ret.back () + s.length (f));
  return ret;
}

double
Simple_spacer::force_penalty (bool ragged) const
{
  if (ragged)
    return std::max (0.0, line_len_ - configuration_length (0.0));
  if (force_ >= 0)
    return force_;
  return force_ - 2 * std::pow (force_, 4);
}
