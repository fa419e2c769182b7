/*
 * Collects transformed segments in lists and turns them into skylines only when merge is called.
 * Segments without thickness go to a list that both sides share, while thick segments and box
 * edges are filed by side. Until merge runs, skylines_ does not reflect what was added.
 */
#include "lazy-skyline-pair.hh"

double const QUANTIZATION_UNIT = 0.2;

Lazy_skyline_pair::Lazy_skyline_pair (Axis horizon_axis)
  : horizon_axis_ (horizon_axis)
{
}

void
Lazy_skyline_pair::add_segment (Transform const &tr, Offset p1, Offset p2,
                                double thickness)
{
  if (thickness == 0)
    {
      shared_segments_.push_back (Segment (tr (p1), tr (p2)));
      return;
    }
  // The half thickness as drawn, after the transform.
  double const r
    = (tr (Offset (thickness * 0.5, 0)) - tr (Offset (0, 0))).length ();
  Offset u (0, 0);
  Offset v (0, 0);
  u[horizon_axis_] = r;
  v[other_axis (horizon_axis_)] = r;

  Offset left = tr (p1);
  Offset right = tr (p2);
  // The ends must be in horizon order, or u would shorten the segment instead of lengthening it.
  if (left[horizon_axis_] > right[horizon_axis_])
    std::swap (left, right);
  for (Direction d : {DOWN, UP})
    directed_segments_[d].push_back (
      Segment (left - u + d * v, right + u + d * v));
}

void
Lazy_skyline_pair::add_box_edge (Transform const &tr, Offset p1, Offset p2)
{
  Offset const s = tr (p1);
  Offset const e = tr (p2);
  bool const backwards = s[horizon_axis_] > e[horizon_axis_];
  // Depends on the corner order of add_box: with horizon X and no rotation, the top edge runs left
  // to right and goes UP, the bottom edge runs back and goes DOWN.
  Direction const d = (backwards == (horizon_axis_ == X)) ? DOWN : UP;
  directed_segments_[d].push_back (Segment (s, e));
}

void
Lazy_skyline_pair::add_box (Transform const &tr, Box const &b)
{
  Offset const corners[4] = {
    Offset (b[X][LEFT], b[Y][DOWN]),
    Offset (b[X][LEFT], b[Y][UP]),
    Offset (b[X][RIGHT], b[Y][UP]),
    Offset (b[X][RIGHT], b[Y][DOWN]),
  };
  for (int i = 0; i < 4; i++)
    add_box_edge (tr, corners[i], corners[(i + 1) % 4]);
}

void
Lazy_skyline_pair::merge ()
{
  for (Direction d : {DOWN, UP})
    {
      std::vector<Segment> &list = directed_segments_[d];
      list.insert (list.end (), shared_segments_.begin (),
                   shared_segments_.end ());
      if (list.empty ())
        continue;
      skylines_[d].merge (Skyline (list, horizon_axis_, d));
      list.clear ();
    }
  // Cleared after the loop because both sides copy from it.
  shared_segments_.clear ();
}
