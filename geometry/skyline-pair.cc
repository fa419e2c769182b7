/*
 * Keeps the two outlines of one drawing, seen from below and from above, in step: the constructors
 * build both sides from the same boxes, segments or pairs, and the changing methods act on both.
 * Each side does its own geometry and sign handling as a Skyline, so the code here mostly
 * forwards. Scheme code gets a pair through smobbed_copy and takes a copy of one side out of it
 * with skyline.
 */
#include "skyline-pair.hh"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

#include "international.hh"
#include "warn.hh"

Skyline_pair::Skyline_pair () : sides_ (Skyline (DOWN), Skyline (UP))
{
}

Skyline_pair::Skyline_pair (std::vector<Box> const &boxes, Axis horizon_axis)
  : sides_ (Skyline (boxes, horizon_axis, DOWN),
            Skyline (boxes, horizon_axis, UP))
{
}

Skyline_pair::Skyline_pair (Box const &b, Axis horizon_axis)
  : sides_ (Skyline (b, horizon_axis, DOWN), Skyline (b, horizon_axis, UP))
{
}

Skyline_pair::Skyline_pair (std::vector<Drul_array<Offset>> const &segments,
                            Axis horizon_axis)
  : sides_ (Skyline (segments, horizon_axis, DOWN),
            Skyline (segments, horizon_axis, UP))
{
}

Skyline_pair::Skyline_pair (std::vector<Skyline_pair> const &pairs)
  : sides_ (Skyline (pairs, DOWN), Skyline (pairs, UP))
{
}

void
Skyline_pair::raise (double r)
{
  sides_[UP].raise (r);
  sides_[DOWN].raise (r);
}

void
Skyline_pair::shift (double s)
{
  sides_[UP].shift (s);
  sides_[DOWN].shift (s);
}

void
Skyline_pair::pad (double horizon_padding)
{
  // Returning early for 0 spares two copies. A negative padding leaves both sides as they are, and
  // padded warns once for each.
  if (horizon_padding == 0)
    return;
  sides_[UP] = sides_[UP].padded (horizon_padding);
  sides_[DOWN] = sides_[DOWN].padded (horizon_padding);
}

void
Skyline_pair::merge (Skyline_pair const &other)
{
  sides_[UP].merge (other[UP]);
  sides_[DOWN].merge (other[DOWN]);
}

double
Skyline_pair::left () const
{
  // An empty side reports infinity here and -infinity in right, so the other side decides alone.
  return std::min (sides_[DOWN].left (), sides_[UP].left ());
}

double
Skyline_pair::right () const
{
  return std::max (sides_[DOWN].right (), sides_[UP].right ());
}

bool
Skyline_pair::is_empty () const
{
  return sides_[UP].is_empty () && sides_[DOWN].is_empty ();
}

void
Skyline_pair::print () const
{
  sides_[UP].print ();
  sides_[DOWN].print ();
}

void
Skyline_pair::print_points () const
{
  sides_[UP].print_points ();
  sides_[DOWN].print_points ();
}

SCM
Skyline_pair::smobbed_copy () &&
{
  (void) &Smob_base<Skyline_pair>::scm_init_;
  // Counted before the move, since sides_ gives up its buildings to the new object.
  std::size_t const buildings
    = sides_[UP].buildings ().size () + sides_[DOWN].buildings ().size ();
  Skyline_pair *moved = new (vo_smob_storage (sizeof (Skyline_pair)))
    Skyline_pair (std::move (*this));
  // The cell lives as long as its grob: keep no more than a copy would.
  for (Direction d : {UP, DOWN})
    moved->sides_[d].shrink_to_fit ();
  SCM const s = new_cell (moved);
  scm_gc_register_allocation (buildings * sizeof (Building));
  return s;
}

SCM
Skyline_pair::smobbed_copy () const &
{
  SCM const s = Simple_smob<Skyline_pair>::smobbed_copy ();
  scm_gc_register_allocation (
    (sides_[UP].buildings ().size () + sides_[DOWN].buildings ().size ())
    * sizeof (Building));
  return s;
}

VO_MAKE_SCHEME_CALLBACK (Skyline_pair, skyline, 2);
SCM
Skyline_pair::skyline (SCM pair, SCM dir)
{
  VO_ASSERT_SMOB (Skyline_pair, pair, 1);
  Direction d = is_scm<Direction> (dir) ? from_scm<Direction> (dir) : UP;
  // The subscript operator turns whatever is not above 0 into DOWN, so CENTER is replaced before
  // it gets there. A dir that is not a Direction has already become UP, without a warning.
  if (d == CENTER)
    {
      warning (_ ("direction must not be CENTER in vo:skyline-pair::skyline"));
      d = UP;
    }
  return (*unsmob<Skyline_pair> (pair))[d].smobbed_copy ();
}
