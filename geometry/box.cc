/*
 * Does rectangle arithmetic one axis at a time on a pair of intervals. A box usually starts empty
 * and grows through add_point or unite, then is moved, scaled or widened. Emptiness is an exact
 * match with the infinite pair, so a reversed but finite interval is still translated.
 */
#include "box.hh"

#include <cmath>
#include <cstdio>
#include <utility>

Box::Box () = default;

Box::Box (Interval const &x, Interval const &y)
{
  interval_a_[X] = x;
  interval_a_[Y] = y;
}

bool
Box::is_empty (Axis a) const
{
  Interval const &i = interval_a_[a];
  return i[LEFT] == INFINITY && i[RIGHT] == -INFINITY;
}

bool
Box::is_empty () const
{
  // A box with one empty axis and one filled axis is not empty.
  return is_empty (X) && is_empty (Y);
}

void
Box::set_empty ()
{
  interval_a_[X].set_empty ();
  interval_a_[Y].set_empty ();
}

void
Box::translate (Offset o)
{
  for (Axis a : {X, Y})
    if (!is_empty (a))
      {
        interval_a_[a][LEFT] += o[a];
        interval_a_[a][RIGHT] += o[a];
      }
}

void
Box::unite (Box const &b)
{
  for (Axis a : {X, Y})
    interval_a_[a].unite (b.interval_a_[a]);
}

void
Box::intersect (Box const &b)
{
  for (Axis a : {X, Y})
    interval_a_[a].intersect (b.interval_a_[a]);
}

void
scale_interval (Interval &i, double f)
{
  // Also keeps NaN out: a factor of 0 times an infinite end is NaN.
  if (i[LEFT] > i[RIGHT])
    return;
  i[LEFT] *= f;
  i[RIGHT] *= f;
  // For example, [1, 3] times -2 gives -2 and -6, exchanged to [-6, -2].
  if (f < 0)
    std::swap (i[LEFT], i[RIGHT]);
}

void
Box::scale (double f)
{
  for (Axis a : {X, Y})
    scale_interval (interval_a_[a], f);
}

void
Box::add_point (Offset p)
{
  for (Axis a : {X, Y})
    {
      // Both tests must run, since the first point in an empty axis has to set both ends.
      Interval &i = interval_a_[a];
      if (p[a] < i[LEFT])
        i[LEFT] = p[a];
      if (p[a] > i[RIGHT])
        i[RIGHT] = p[a];
    }
}

Offset
Box::center () const
{
  Interval const &x = interval_a_[X];
  Interval const &y = interval_a_[Y];
  return Offset ((x[LEFT] + x[RIGHT]) * 0.5, (y[LEFT] + y[RIGHT]) * 0.5);
}

void
Box::widen (double x, double y)
{
  interval_a_[X][LEFT] -= x;
  interval_a_[X][RIGHT] += x;
  interval_a_[Y][LEFT] -= y;
  interval_a_[Y][RIGHT] += y;
}

double
Box::area () const
{
  return interval_a_[X].length () * interval_a_[Y].length ();
}

void
Box::print () const
{
  Interval const &x = interval_a_[X];
  Interval const &y = interval_a_[Y];
  printf ("X left %4.4f right %4.4f Y down %4.4f up %4.4f\n", x[LEFT],
          x[RIGHT], y[LEFT], y[RIGHT]);
}

// Queues the Box type, which Scheme knows before any box reaches it.
[[maybe_unused]] static bool const box_type_queued = !Box::is_smob (SCM_BOOL_F);
