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
Simple_spacer::add_spring (Spring const &spring)
{
  force_ = std::max (force_, spring.blocking_force ());
  springs_.push_back (spring);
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

  // The rod's force never exceeds the linear estimate: when that is below
  // the spacer's force and every blocking force in the range, the rod
  // changes nothing, so the walk and the spring updates are skipped.
  {
    double const ideal = range_ideal_len (l, r);
    double const k = range_stiffness (l, r, dist > ideal);
    if (!std::isinf (k))
      {
        double const estimate = k * (dist - ideal);
        bool binds = estimate > force_;
        for (int i = l; !binds && i < r; i++)
          binds = estimate > springs_[i].blocking_force ();
        if (!binds)
          return;
      }
  }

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
      return;
    }

  force_ = std::max (force_, f);
  for (int i = l; i < r; i++)
    springs_[i].set_blocking_force (
      std::max (f, springs_[i].blocking_force ()));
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
