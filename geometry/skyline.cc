/*
 * Computes the outlines of drawings along a horizon and how far two of them reach into each other.
 * An outline is a list of straight pieces running from -infinity to infinity, at height -infinity
 * where nothing is drawn. Heights are stored multiplied by sky_, so a larger one lies further out
 * for DOWN as well as UP and one merge routine serves both; methods that report heights multiply
 * by sky_ again. Constructors turn boxes or segments into pieces, internal_build_skyline arranges
 * them in layers, and internal_merge_skyline joins outlines two at a time. Distances come from
 * walking two finished outlines side by side.
 */
#include "skyline.hh"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <limits>

#include "international.hh"
#include "skyline-pair.hh"
#include "warn.hh"

namespace
{
double const infinity = std::numeric_limits<double>::infinity ();

bool
has_nan (Box const &b)
{
  for (Axis a : {X, Y})
    if (std::isnan (b[a][LEFT]) || std::isnan (b[a][RIGHT]))
      return true;
  return false;
}

bool
is_usable_box (Box const &b)
{
  return !b.is_empty (X) && !b.is_empty (Y) && !has_nan (b);
}

// Sorted by start, the taller first where two start together.
bool
less_than_building (Building const &a, Building const &b)
{
  return a.start () < b.start ()
         || (a.start () == b.start ()
             && a.height (a.start ()) > b.height (b.start ()));
}

// Every piece outside the one building: the whole horizon covered.
std::vector<Building>
single_skyline (Building const &b)
{
  // An end at infinity needs no gap beside it. A building from 2 to 5 yields three pieces:
  // -infinity to 2, 2 to 5, and 5 to infinity.
  std::vector<Building> v;
  v.reserve (3);
  if (b.start () >= -DBL_MAX)
    v.push_back (Building::gap (-infinity, b.start ()));
  v.push_back (b);
  if (b.end () <= DBL_MAX)
    v.push_back (Building::gap (b.end (), infinity));
  return v;
}

std::vector<Building> build_by_halves (std::vector<Building> const &list,
                                       size_t begin, size_t end);

std::string
format_building (Building const &b)
{
  char buf[200];
  std::snprintf (buf, sizeof buf, "%f x + %f from %f to %f", b.slope_,
                 b.intercept_, b.start (), b.end ());
  return buf;
}
} // namespace

Building::Building () : extent_ (-infinity, infinity), intercept_ (-infinity), slope_ (0)
{
}

Building::Building (double start, double start_height, double end_height,
                    double end)
  : extent_ (start, end), intercept_ (0), slope_ (0)
{
  precompute (start_height, end_height);
}

Building::Building (Box const &b, Axis horizon_axis, Direction sky)
  : extent_ (b[horizon_axis]), intercept_ (0), slope_ (0)
{
  // The edge facing sky counts: a box from 1 to 3 across the horizon axis gives 3 for UP and -1
  // for DOWN.
  double const height = double (sky) * b[other_axis (horizon_axis)][sky];
  precompute (height, height);
}

Building
Building::gap (double start, double end)
{
  return Building (start, -infinity, -infinity, end);
}

// Stores the line through both end points as a slope and the height at 0. A piece from 2 to 4 that
// rises from 1 to 5 gets slope 2 and intercept 1 - 2 * 2 = -3.
void
Building::precompute (double start_height, double end_height)
{
  slope_ = 0;
  // Equal heights are settled first because a gap has -infinity at both ends, and subtracting
  // those would make the slope NaN.
  if (start_height == end_height)
    {
      intercept_ = start_height;
      return;
    }
  double const length
    = start () < end () ? end () - start () : 0.0;
  slope_ = (end_height - start_height) / length;
  // With an infinite start the product slope_ * start () could be 0 times infinity, which is NaN,
  // so the start height is taken as it is.
  if (is_geometry_infinite (start ()))
    intercept_ = start_height;
  else if (std::fabs (slope_) > 1e6)
    {
      // Vertical and nearly vertical pieces stand flat at their top.
      slope_ = 0;
      intercept_ = std::max (start_height, end_height);
    }
  else
    intercept_ = start_height - slope_ * start ();
}

// Compares the heights of both lines at x. Equal heights do not count as above: slope 2 with
// intercept -3 against a flat 1 gives false at 2, where both are 1, and true at 3. With an
// infinite term the intercepts alone are compared, which keeps infinity times 0 out of the sum.
bool
Building::above (Building const &other, double x) const
{
  double h = intercept_;
  if (!is_geometry_infinite (intercept_)
      && !is_geometry_infinite (other.intercept_)
      && !is_geometry_infinite (x))
    h += x * (slope_ - other.slope_);
  return h > other.intercept_;
}

// Solves for the x where both lines have the same height: slope 2 with intercept -3 meets a flat 1
// at (-3 - 1) / (0 - 2) = 2. Coinciding lines give 0 / 0, and that NaN becomes -infinity.
double
Building::intersection_x (Building const &other) const
{
  double const x = (intercept_ - other.intercept_) / (other.slope_ - slope_);
  return std::isnan (x) ? -infinity : x;
}

void
Building::print () const
{
  debug_output (format_building (*this));
}

Skyline::Skyline () : Skyline (UP)
{
}

Skyline::Skyline (Direction sky) : sky_ (sky)
{
  // An empty outline is one gap over the whole horizon rather than an empty list, which
  // internal_merge_skyline refuses.
  buildings_.push_back (Building ());
}

Skyline::Skyline (Box const &b, Axis horizon_axis, Direction sky) : sky_ (sky)
{
  // An unusable box leaves buildings_ without a single piece. is_empty accepts that as empty too,
  // and merge asks it before walking the lists.
  if (!is_usable_box (b))
    return;
  buildings_ = single_skyline (Building (b, horizon_axis, sky));
}

Skyline::Skyline (std::vector<Box> const &boxes, Axis horizon_axis,
                  Direction sky)
  : sky_ (sky)
{
  std::vector<Building> buildings;
  buildings.reserve (boxes.size ());
  for (Box const &b : boxes)
    if (is_usable_box (b))
      buildings.emplace_back (b, horizon_axis, sky);
  buildings_ = internal_build_skyline (&buildings);
}

Skyline::Skyline (std::vector<Drul_array<Offset>> const &segments,
                  Axis horizon_axis, Direction sky)
  : sky_ (sky)
{
  Axis const o = other_axis (horizon_axis);
  std::vector<Building> buildings;
  buildings.reserve (segments.size ());
  for (Drul_array<Offset> const &seg : segments)
    {
      Offset left = seg[LEFT];
      Offset right = seg[RIGHT];
      // Segments may run either way, but a piece needs its start before its end. For DOWN, a
      // segment from (5, 1) to (2, 3) along X becomes a piece from 2 to 5 with stored heights -3
      // to -1.
      if (left[horizon_axis] > right[horizon_axis])
        std::swap (left, right);
      // Vertical segments have no extent along the horizon; NaN points
      // would poison the outline.
      if (!(left[horizon_axis] < right[horizon_axis]) || std::isnan (left[o])
          || std::isnan (right[o]))
        continue;
      buildings.emplace_back (left[horizon_axis], double (sky) * left[o],
                              double (sky) * right[o], right[horizon_axis]);
    }
  buildings_ = internal_build_skyline (&buildings);
}

Skyline::Skyline (std::vector<Skyline_pair> const &pairs, Direction sky)
  : sky_ (sky)
{
  // Merging through a queue lets outlines of similar size meet.
  std::deque<Skyline> queue;
  for (Skyline_pair const &p : pairs)
    queue.push_back (p[sky]);
  while (queue.size () > 1)
    {
      Skyline one = std::move (queue.front ());
      queue.pop_front ();
      Skyline two = std::move (queue.front ());
      queue.pop_front ();
      one.merge (two);
      queue.push_back (std::move (one));
    }
  if (!queue.empty ())
    buildings_ = std::move (queue.front ().buildings_);
}

std::vector<Building>
Skyline::internal_build_skyline (std::vector<Building> *buildings)
{
  std::vector<Building> &list = *buildings;
  if (list.empty ())
    return std::vector<Building> (1, Building ());
  if (list.size () == 1)
    return single_skyline (list.front ());

  // Stable, so that the outline never depends on the library's sort.
  std::stable_sort (list.begin (), list.end (), less_than_building);

  // Peel off layers of buildings that do not overlap; each layer covers
  // the whole horizon.  Every pass walks what the passes before left, so
  // crafted input (each building overlapping all the others) needs as
  // many passes as buildings: past a budget of n log n steps the rest is
  // built by halves instead, which gives the same outline.
  std::deque<std::vector<Building>> layers;
  std::vector<Building> leftovers;
  size_t const n = list.size ();
  size_t budget = n * (32 + 4 * size_t (std::log2 (double (n))));
  while (!list.empty ())
    {
      // Testing before subtracting keeps the unsigned budget from wrapping. For 1024 buildings it
      // starts at 1024 * (32 + 4 * 10) = 73728, enough for 72 passes over the full list.
      if (list.size () > budget)
        {
          layers.push_back (build_by_halves (list, 0, list.size ()));
          break;
        }
      budget -= list.size ();
      std::vector<Building> layer;
      leftovers.clear ();
      layer.reserve (list.size () / 2 + 2);
      leftovers.reserve (list.size () / 2);
      Building last;
      double last_end = -infinity;
      for (Building const &b : list)
        {
          // Both pieces are straight, so if the last one is no lower at either end of b, it covers
          // b all along. Such a building goes into no layer and is not kept for later.
          if (last.height (b.start ()) >= b.height (b.start ())
              && last.end () >= b.end ()
              && last.height (b.end ()) >= b.height (b.end ()))
            continue;
          // An overlapping building may still stick out somewhere, so it waits for a later pass.
          // One that starts exactly at last_end fits into this layer without a gap.
          if (last_end > b.start ())
            {
              leftovers.push_back (b);
              continue;
            }
          if (b.start () > last_end)
            layer.push_back (Building::gap (last_end, b.start ()));
          layer.push_back (b);
          last = b;
          last_end = b.end ();
        }
      if (!(last_end > DBL_MAX))
        layer.push_back (Building::gap (last_end, infinity));
      layers.push_back (std::move (layer));
      list.swap (leftovers);
    }

  // There is at least one layer, as the list was not empty. The two in front are joined and queued
  // at the back until one is left, so 8 layers take three rounds and no layer is walked again for
  // every other one.
  for (;;)
    {
      std::vector<Building> first = std::move (layers.front ());
      layers.pop_front ();
      if (layers.empty ())
        return first;
      std::vector<Building> second = std::move (layers.front ());
      layers.pop_front ();
      std::vector<Building> merged;
      internal_merge_skyline (&first, &second, &merged);
      layers.push_back (std::move (merged));
    }
}

namespace
{
// The outline of LIST[BEGIN, END), merged from the outlines of its halves:
// n log n whatever the buildings.
std::vector<Building>
build_by_halves (std::vector<Building> const &list, size_t begin, size_t end)
{
  // The range must hold at least one building, since halving an empty one would never end. A range
  // of 5 splits into 2 and 3, so no half is ever empty.
  if (end - begin == 1)
    return single_skyline (list[begin]);
  size_t const mid = begin + (end - begin) / 2;
  std::vector<Building> const one = build_by_halves (list, begin, mid);
  std::vector<Building> const two = build_by_halves (list, mid, end);
  std::vector<Building> merged;
  Skyline::internal_merge_skyline (&one, &two, &merged);
  return merged;
}
} // namespace

// Writes the higher of two outlines at each place to result, which is cleared first and so must be
// neither input. Both lists must reach infinity: the loop stops when one runs out, and pieces of
// the other beyond the one in hand would be lost.
void
Skyline::internal_merge_skyline (std::vector<Building> const *sb,
                                 std::vector<Building> const *sc,
                                 std::vector<Building> *result)
{
  if (sb->empty () || sc->empty ())
    {
      programming_error ("tried to merge an empty skyline");
      return;
    }
  result->clear ();
  result->reserve (std::max (sb->size (), sc->size ()));

  // B is the building in hand, from B_LIST; the walk runs over C_LIST.
  std::vector<Building> const *b_list = sb;
  std::vector<Building> const *c_list = sc;
  size_t b_next = 1;
  size_t c_i = 0;
  Building b = sb->front ();
  // A copy of piece P ending at END.
  auto append_ending = [result] (Building const &p, double end) {
    Building m = p;
    m.extent_[RIGHT] = end;
    result->push_back (m);
  };
  // The same, only when it has width there.
  auto append_until = [&] (Building const &p, double end) {
    if (end > p.start ())
      append_ending (p, end);
  };
  while (c_i < c_list->size ())
    {
      Building c = (*c_list)[c_i];
      // When c outlasts b, b is finished in this step and c becomes the piece in hand. At infinity
      // neither outlasts the other, so the last pieces are settled below this branch.
      if (c.end () > b.end ())
        {
          if (b.start () < b.end ())
            {
              if (c.above (b, c.start ()))
                {
                  append_until (b, c.start ());
                  if (b.above (c, b.end ()))
                    {
                      double const x = b.intersection_x (c);
                      append_ending (c, x);
                      b.extent_[LEFT] = x;
                      result->push_back (b);
                    }
                }
              else
                {
                  if (c.above (b, b.end ()))
                    b.extent_[RIGHT] = b.intersection_x (c);
                  else
                    c.extent_[LEFT] = b.end ();
                  result->push_back (b);
                }
            }
          // C takes over; the walk goes on in B's list after B.
          b = c;
          std::swap (b_list, c_list);
          // The old b_next is saved first: it becomes the new c_i, while b_next takes the position
          // after the c now in hand.
          size_t const next = b_next;
          b_next = c_i + 1;
          c_i = next;
          continue;
        }

      // Here c ends no later than b. With b flat at 2 from 0 to 10 and c flat at 4 from 3 to 5,
      // the result is b up to 3, c up to 5, and b again from 5. A c that is above b at neither end
      // is skipped.
      if (c.above (b, c.start ()))
        {
          append_until (b, c.start ());
          if (b.above (c, c.end ()))
            c.extent_[RIGHT] = c.intersection_x (b);
          result->push_back (c);
          b.extent_[LEFT] = c.end ();
        }
      else if (c.above (b, c.end ()))
        {
          // Here c rises through b. With b flat at 3 from 0 to 10 and c rising from 1 at 2 to 5 at
          // 4, x is 3: b runs to 3, c from 3 to 4, and b goes on from 4.
          double const x = b.intersection_x (c);
          append_ending (b, x);
          c.extent_[LEFT] = x;
          result->push_back (c);
          b.extent_[LEFT] = c.end ();
        }
      c_i++;
    }
  // If c lay on top up to the very end, b has no width left and adds nothing.
  if (b.end () > b.start ())
    result->push_back (b);
}

// Stored heights carry the sign of their sky_ and the directions are not compared, so both
// outlines must face the same way. The result needs its own vector because internal_merge_skyline
// clears its target before reading.
void
Skyline::merge (Skyline const &other)
{
  if (other.is_empty ())
    return;
  if (is_empty ())
    {
      buildings_ = other.buildings_;
      return;
    }
  std::vector<Building> merged;
  internal_merge_skyline (&other.buildings_, &buildings_, &merged);
  buildings_.swap (merged);
}

// Merges in a flat piece at h over the whole horizon. For DOWN and h = -1 the stored height is 1,
// so parts that reached less far down than -1 now lie at -1.
void
Skyline::set_minimum_height (double h)
{
  Skyline s (sky_);
  s.buildings_.front ().intercept_ = h * double (sky_);
  merge (s);
}

void
Skyline::raise (double r)
{
  // The distance is in drawing coordinates: for DOWN, a bottom edge at 2 is stored as -2, and
  // raising it by 1 stores -3, which reads back as 3.
  for (Building &b : buildings_)
    b.intercept_ += double (sky_) * r;
}

void
Skyline::shift (double s)
{
  for (Building &b : buildings_)
    {
      b.extent_[LEFT] += s;
      b.extent_[RIGHT] += s;
      // Moves the line along with its piece. Slope 2 with intercept -3 from 2 to 4, shifted by 1,
      // becomes intercept -5 from 3 to 5, and the height at the start is still 2 * 3 - 5 = 1.
      b.intercept_ -= b.slope_ * s;
    }
}

void
Skyline::clear ()
{
  buildings_.clear ();
  buildings_.push_back (Building ());
}

double
Skyline::internal_distance (Skyline const &other, double horizon_padding,
                            double *touch_point) const
{
  if (horizon_padding == 0.0)
    return internal_distance (other, touch_point);
  // Padding applies to this outline alone; other is taken as it is.
  return padded (horizon_padding).internal_distance (other, touch_point);
}

// Adds the stored heights over each stretch the outlines share. An UP outline at 3 against a DOWN
// outline at 1 gives 3 + -1 = 2, the overlap; a negative sum is clear space. The sum is linear
// within a stretch, so its two ends suffice.
double
Skyline::internal_distance (Skyline const &other, double *touch_point) const
{
  std::vector<Building> const &bs = buildings_;
  std::vector<Building> const &os = other.buildings_;
  double dist = -infinity;
  double touch = -infinity;
  double start = -infinity;
  size_t i = 0;
  size_t j = 0;
  while (i < bs.size () && j < os.size ())
    {
      bool const other_first = os[j].end () < bs[i].end ();
      double const end = other_first ? os[j].end () : bs[i].end ();
      double const start_dist = bs[i].height (start) + os[j].height (start);
      double const end_dist = bs[i].height (end) + os[j].height (end);
      dist = std::max ({dist, start_dist, end_dist});
      // On a tie the later end wins, so a flat contact from 2 to 5 reports 5.
      if (end_dist == dist)
        touch = end;
      else if (start_dist == dist)
        touch = start;
      if (other_first)
        j++;
      else
        i++;
      start = end;
    }
  *touch_point = touch;
  return dist;
}

double
Skyline::distance (Skyline const &other, double horizon_padding) const
{
  double touch;
  // Beyond the finite stretch of a narrow outline every height sum is
  // -infinity: a wide one is walked only under that stretch, padded by
  // what its own padding can reach.  The maximum is the same.
  size_t const mine = buildings_.size ();
  size_t const theirs = other.buildings_.size ();
  // With 3 pieces in other, this shortcut starts at 29 pieces here. A negative padding takes the
  // plain path at the end, where padded warns and ignores it.
  if (horizon_padding >= 0 && mine > 4 * theirs + 16)
    {
      // The outline from padded extends 2 * horizon_padding beyond a piece. An infinite padding is
      // ignored there, hence the 0.
      double const reach
        = std::isfinite (horizon_padding) ? 2 * horizon_padding : 0.0;
      double const l = other.left ();
      double const r = other.right ();
      if (!(l <= r))
        return -infinity;
      return slice (l - reach, r + reach)
        .internal_distance (other, horizon_padding, &touch);
    }
  if (horizon_padding >= 0 && theirs > 4 * mine + 16)
    {
      // Padding comes first because it widens the stretch of other that can matter. The walk over
      // the slice must then not pad again.
      Skyline const me
        = horizon_padding == 0.0 ? *this : padded (horizon_padding);
      double const l = me.left ();
      double const r = me.right ();
      if (!(l <= r))
        return -infinity;
      return me.internal_distance (other.slice (l, r), &touch);
    }
  return internal_distance (other, horizon_padding, &touch);
}

// Keeps the pieces that touch the stretch from lo to hi whole, without cutting them, and fills
// both sides with gaps. With pieces from 0 to 4 and 4 to 9, the stretch from 5 to 6 keeps the one
// from 4 to 9. Both searches are binary and need the pieces in order along the horizon.
Skyline
Skyline::slice (double lo, double hi) const
{
  auto const first = std::lower_bound (
    buildings_.begin (), buildings_.end (), lo,
    [] (Building const &b, double x) { return b.end () < x; });
  auto const last = std::upper_bound (
    first, buildings_.end (), hi,
    [] (double x, Building const &b) { return x < b.start (); });
  Skyline s (sky_);
  if (first == last)
    return s;
  s.buildings_.clear ();
  if (first->start () >= -DBL_MAX)
    s.buildings_.push_back (Building::gap (-infinity, first->start ()));
  s.buildings_.insert (s.buildings_.end (), first, last);
  if ((last - 1)->end () <= DBL_MAX)
    s.buildings_.push_back (Building::gap ((last - 1)->end (), infinity));
  return s;
}

double
Skyline::touching_point (Skyline const &other, double horizon_padding) const
{
  double touch;
  internal_distance (other, horizon_padding, &touch);
  return touch;
}

double
Skyline::height (double x) const
{
  // Where two pieces meet, the left one answers: with 1 up to 4 and 3 from there on, the height at
  // 4 is 1. Over a gap the result is -infinity for UP and infinity for DOWN.
  for (Building const &b : buildings_)
    if (x <= b.end ())
      return double (sky_) * b.height (x);
  return 0;
}

double
Skyline::max_height () const
{
  // Pieces are straight, so their ends hold the maximum. For DOWN the result is the lowest point
  // of the drawing.
  double h = -infinity;
  for (Building const &b : buildings_)
    h = std::max ({h, b.height (b.start ()), b.height (b.end ())});
  return double (sky_) * h;
}

double
Skyline::max_height_position () const
{
  // A flat outline at 0 facing the other way adds nothing to the sums, so the touching point is
  // where this outline reaches furthest. On a single flat top that is its right end.
  Skyline s (-sky_);
  s.set_minimum_height (0);
  return touching_point (s, 0);
}

// Skips gaps to find where the drawing begins. With nothing drawn this is infinity and right gives
// -infinity, so that left <= right fails, which distance uses as its test.
double
Skyline::left () const
{
  for (Building const &b : buildings_)
    if (b.intercept_ >= -DBL_MAX)
      return b.start ();
  return infinity;
}

double
Skyline::right () const
{
  for (auto b = buildings_.rbegin (); b != buildings_.rend (); ++b)
    if (b->intercept_ >= -DBL_MAX)
      return b->end ();
  return -infinity;
}

bool
Skyline::is_empty () const
{
  if (buildings_.empty ())
    return true;
  // The first piece tells enough: only in an empty outline is it a gap that runs on to infinity.
  Building const &b = buildings_.front ();
  return b.end () > DBL_MAX && b.intercept_ < -DBL_MAX;
}

Skyline
Skyline::padded (double horizon_padding) const
{
  double const h = horizon_padding;
  if (h < 0)
    {
      warning (_ ("Cannot have negative horizon padding.  Junking."));
      return *this;
    }
  if (h == 0 || !std::isfinite (h))
    return *this;

  // Each finite end is carried on flat for h and then falls by h over another h. With h = 1, a box
  // from 0 to 10 at height 5 stays at 5 up to 11 and drops to 4 at 12, likewise on the left. Ends
  // inside the drawing get this too, and the merge hides what lies below the original.
  std::vector<Building> pieces;
  pieces.reserve (4 * buildings_.size ());
  for (Building const &b : buildings_)
    {
      if (b.start () >= -DBL_MAX)
        {
          double const y = b.height (b.start ());
          if (!(y < -DBL_MAX))
            {
              pieces.emplace_back (b.start () - (h + h), y - h, y,
                                   b.start () - h);
              pieces.emplace_back (b.start () - h, y, y, b.start ());
            }
        }
      if (b.end () <= DBL_MAX)
        {
          double const y = b.height (b.end ());
          if (!(y < -DBL_MAX))
            {
              pieces.emplace_back (b.end (), y, y, b.end () + h);
              pieces.emplace_back (b.end () + h, y, y - h, b.end () + h + h);
            }
        }
    }
  std::vector<Building> const outline = internal_build_skyline (&pieces);
  Skyline result (sky_);
  internal_merge_skyline (&outline, &buildings_, &result.buildings_);
  return result;
}

// Gives two points for each piece, so a jump in height shows as two points at the same position.
// The first and last points lie at infinity along the horizon.
std::vector<Offset>
Skyline::to_points (Axis horizon_axis) const
{
  std::vector<Offset> out;
  out.reserve (2 * buildings_.size ());
  double start = -infinity;
  for (Building const &b : buildings_)
    {
      out.emplace_back (start, double (sky_) * b.height (start));
      out.emplace_back (b.end (), double (sky_) * b.height (b.end ()));
      start = b.end ();
    }
  if (horizon_axis == Y)
    for (Offset &p : out)
      p = p.swapped ();
  return out;
}

void
Skyline::print () const
{
  for (Building const &b : buildings_)
    b.print ();
}

void
Skyline::print_points () const
{
  std::vector<Offset> const ps = to_points (X);
  std::string text;
  // Points come in pairs, start then end, so breaking the line after each odd index prints one
  // piece per line.
  for (size_t i = 0; i < ps.size (); i++)
    {
      char buf[100];
      std::snprintf (buf, sizeof buf, "(%f,%f)%s", ps[i][X], ps[i][Y],
                     (i % 2) ? "\n" : " ");
      text += buf;
    }
  debug_output (text, false);
}

SCM
Skyline::smobbed_copy () const
{
  SCM const s = Simple_smob<Skyline>::smobbed_copy ();
  // Tells the collector about the memory of the buildings, which the size of the cell does not
  // show.
  scm_gc_register_allocation (buildings_.size () * sizeof (Building));
  return s;
}

VO_DEFINE (vo_skyline_empty_p, "vo:skyline-empty?", 1, 0, 0, (SCM sky),
           "Return whether @var{sky} is empty.")
{
  VO_ASSERT_SMOB (Skyline, sky, 1);
  return scm_from_bool (unsmob<Skyline> (sky)->is_empty ());
}

VO_MAKE_SCHEME_CALLBACK (Skyline, get_height, 2);
SCM
Skyline::get_height (SCM sky, SCM x)
{
  VO_ASSERT_SMOB (Skyline, sky, 1);
  // An x that is not a real number counts as 0 instead of raising an error.
  double const pos = scm_is_real (x) ? scm_to_double (x) : 0.0;
  return vo_from_double (unsmob<Skyline> (sky)->height (pos));
}

VO_MAKE_SCHEME_CALLBACK (Skyline, get_max_height, 1);
SCM
Skyline::get_max_height (SCM sky)
{
  VO_ASSERT_SMOB (Skyline, sky, 1);
  return vo_from_double (unsmob<Skyline> (sky)->max_height ());
}

VO_MAKE_SCHEME_CALLBACK (Skyline, get_max_height_position, 1);
SCM
Skyline::get_max_height_position (SCM sky)
{
  VO_ASSERT_SMOB (Skyline, sky, 1);
  return vo_from_double (unsmob<Skyline> (sky)->max_height_position ());
}

namespace
{
// The arguments of the distance callbacks, checked in order.
double
distance_padding (SCM sky, SCM other, SCM pad, char const *fname)
{
  // Both callers dereference the unsmob results directly and rely on these checks. A pad that was
  // left out counts as 0, and fname names the caller in the error.
  if (!unsmob<Skyline> (sky))
    vo_wrong_smob_arg (Skyline::is_smob, sky, 1, fname);
  if (!unsmob<Skyline> (other))
    vo_wrong_smob_arg (Skyline::is_smob, other, 2, fname);
  if (SCM_UNBNDP (pad))
    return 0;
  if (!scm_is_real (pad))
    vo_wrong_type_pred (scm_is_number, pad, 3, fname);
  return scm_to_double (pad);
}
} // namespace

VO_MAKE_SCHEME_CALLBACK_WITH_OPTARGS (Skyline, get_distance, 2, 1);
SCM
Skyline::get_distance (SCM sky, SCM other, SCM pad)
{
  double const h = distance_padding (sky, other, pad, __func__);
  return vo_from_double (
    unsmob<Skyline> (sky)->distance (*unsmob<Skyline> (other), h));
}

VO_MAKE_SCHEME_CALLBACK_WITH_OPTARGS (Skyline, get_touching_point, 2, 1);
SCM
Skyline::get_touching_point (SCM sky, SCM other, SCM pad)
{
  double const h = distance_padding (sky, other, pad, __func__);
  return vo_from_double (
    unsmob<Skyline> (sky)->touching_point (*unsmob<Skyline> (other), h));
}
