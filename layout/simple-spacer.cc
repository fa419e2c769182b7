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
// Springs per block of the least blocking forces.
constexpr int block = 32;
// A rod this long or longer is first judged from the running sums.
constexpr int long_rod = 16;
// Relative slack of sums taken as differences of running sums: far above
// their rounding, far below the differences that decide anything.
constexpr double slack = 1e-9;
} // namespace

Simple_spacer::Simple_spacer () = default;

void
Simple_spacer::add_spring (Spring const &spring)
{
  force_ = std::max (force_, spring.blocking_force ());
  springs_.push_back (spring);
  if (block_dirty_.size () * block < springs_.size ())
    {
      block_dirty_.push_back (true);
      block_min_.push_back (infinity);
    }
  block_dirty_.back () = true;
}

void
Simple_spacer::update_sums (std::size_t upto)
{
  // The same additions, in the same order, as the loops over a range
  // from the first spring: a sum from spring 0 is exact.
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
  for (int b = l / block; b <= (r - 1) / block; b++)
    block_dirty_[b] = true;
}

double
Simple_spacer::min_blocking_force (int l, int r)
{
  double m = infinity;
  for (int i = l; i < r;)
    if (i % block == 0 && i + block <= r)
      {
        int const b = i / block;
        if (block_dirty_[b])
          {
            double bm = infinity;
            for (int k = i; k < i + block; k++)
              bm = std::min (bm, springs_[k].blocking_force ());
            block_min_[b] = bm;
            block_dirty_[b] = false;
          }
        m = std::min (m, block_min_[b]);
        i += block;
      }
    else
      m = std::min (m, springs_[i++].blocking_force ());
  return m;
}

// Whether the rod could change the spacer.  Its force never exceeds the
// linear estimate: when that is below the spacer's force and every
// blocking force in the range, the rod changes nothing.
bool
Simple_spacer::rod_binds (int l, int r, double dist)
{
  if (l >= r)
    return true;
  if (l == 0 || r - l >= long_rod)
    {
      update_sums (std::size_t (r));
      double const ideal = sum_distance_[r] - sum_distance_[l];
      double const ideal_slack
        = l ? slack * (sum_distance_[r] + std::fabs (dist)) : 0.0;
      if (std::fabs (dist - ideal) > ideal_slack)
        {
          bool const stretch = dist > ideal;
          std::vector<double> const &inv = stretch ? sum_stretch_ : sum_compress_;
          double const den = inv[r] - inv[l];
          double const den_slack = l ? slack * inv[r] : 0.0;
          if (!l)
            {
              // Exactly the estimate of the walk over the range.
              if (den == 0.0)
                return true;
              double const estimate = (1.0 / den) * (dist - ideal);
              return estimate > force_ || estimate > min_blocking_force (l, r);
            }
          if (den - den_slack > 0.0)
            {
              double const num = dist - ideal + ideal_slack;
              double bound = num / (num > 0 ? den - den_slack : den + den_slack);
              bound += std::fabs (bound) * slack;
              if (bound < force_ && bound < min_blocking_force (l, r))
                return false;
            }
        }
    }

  double const ideal = range_ideal_len (l, r);
  double const k = range_stiffness (l, r, dist > ideal);
  if (std::isinf (k))
    return true;
  double const estimate = k * (dist - ideal);
  return estimate > force_ || estimate > min_blocking_force (l, r);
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
  double const k = range_stiffness (l, r, dist > ideal);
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
  while (step > epsilon)
    {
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

void
Simple_spacer::add_rod (int l, int r, double dist)
{
  assert (l >= 0 && r <= static_cast<int> (springs_.size ()));
  if (!std::isfinite (dist))
    {
      programming_error ("ignoring weird minimum distance");
      return;
    }

  if (!rod_binds (l, r, dist))
    return;

  double const f = heuristic_rod_force (l, r, dist);
  if (std::isinf (f))
    {
      // The springs cannot give way: lengthen their ideal distances.
      double const ideal = range_ideal_len (l, r);
      if (dist > ideal && l < r)
        for (int i = l; i < r; i++)
          {
            if (ideal != 0.0)
              springs_[i].set_distance (dist * springs_[i].distance () / ideal);
            else
              springs_[i].set_distance (dist / (r - l));
          }
      if (l < r)
        springs_changed (l, r, true);
      return;
    }

  force_ = std::max (force_, f);
  for (int i = l; i < r; i++)
    springs_[i].set_blocking_force (
      std::max (f, springs_[i].blocking_force ()));
  if (l < r)
    springs_changed (l, r, false);
}

double
Simple_spacer::configuration_length (double f) const
{
  return range_len (0, static_cast<int> (springs_.size ()), f);
}

void
Simple_spacer::solve (double line_len, bool ragged)
{
  double const current = configuration_length (force_);
  ragged_ = ragged;
  line_len_ = line_len;
  if (line_len > current)
    force_ = expand_line ();
  else if (line_len < current)
    force_ = compress_line ();

  if (ragged && force_ < 0)
    fits_ = false;
}

double
Simple_spacer::expand_line ()
{
  double const current = configuration_length (force_);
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
Simple_spacer::compress_line ()
{
  double current = configuration_length (force_);
  double f = force_;
  double const natural = configuration_length (0.0);
  bool const compressing = natural > line_len_;
  if (compressing)
    {
      f = 0.0;
      current = natural;
    }

  fits_ = true;
  if (line_len_ > current * (1 + epsilon))
    programming_error ("misuse of compress_line");

  auto strength = [compressing] (Spring const &s) {
    return compressing ? s.inverse_compress_strength ()
                       : s.inverse_stretch_strength ();
  };

  std::vector<Spring> sorted (springs_);
  std::stable_sort (sorted.begin (), sorted.end (),
                    [] (Spring const &a, Spring const &b) { return a > b; });

  if (sorted.empty () || sorted.back ().blocking_force () >= f)
    {
      fits_ = false;
      return f;
    }

  // The springs not yet blocked at F form a tail of the sorted copy.
  std::size_t j = sorted.size ();
  double inv = 0.0;
  while (j > 0 && sorted[j - 1].blocking_force () < f)
    {
      j--;
      inv += strength (sorted[j]);
    }

  for (; j < sorted.size (); j++)
    {
      double const b = sorted[j].blocking_force ();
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
      inv -= strength (sorted[j]);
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
