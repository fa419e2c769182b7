// Offsets, extents, parents and common reference points of grobs.

#include "grob.hh"
#include "system.hh"

#include "align-interface.hh"
#include "axis-group-interface.hh"
#include "grob-array.hh"
#include "grob-interface.hh"
#include "international.hh"
#include "output-def.hh"
#include "pointer-group-interface.hh"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace
{
// A NaN compares false here, so callers that must refuse both test for NaN separately.
bool
is_infinite (double x)
{
  return std::fabs (x) > std::numeric_limits<double>::max ();
}

// Anything that is no real number, such as '() for an unset property or the #f of
// call_pure_function, counts as 0.0. A NaN passes through and is left to the caller.
double
real_or_zero (SCM x)
{
  if (!scm_is_real (x))
    return 0.0;
  return scm_to_double (x);
}

// A number pair with no NaN end, as an interval.
bool
extent_pair (SCM x, Interval *i)
{
  if (!is_number_pair (x) || !scm_is_real (scm_car (x))
      || !scm_is_real (scm_cdr (x)))
    return false;
  double const l = scm_to_double (scm_car (x));
  double const r = scm_to_double (scm_cdr (x));
  if (std::isnan (l) || std::isnan (r))
    return false;
  *i = Interval (l, r);
  return true;
}

SCM
extent_symbol (Axis a)
{
  return a == X ? vo_symbol2scm ("X-extent") : vo_symbol2scm ("Y-extent");
}

SCM
minimum_extent_symbol (Axis a)
{
  return a == X ? vo_symbol2scm ("minimum-X-extent")
                : vo_symbol2scm ("minimum-Y-extent");
}
} // namespace

// A null G leaves this grob without a parent on axis A. The debug walk checks that this grob is
// not among the ancestors of G, since a loop in the parent links would keep the climbs to the root
// from ending.
void
Grob::set_parent (Grob *g, Axis a)
{
#ifndef NDEBUG
  for (Grob *p = g; p; p = p->get_parent (a))
    assert (p != this);
#endif
  dim_cache_[a].parent_ = g;
}

// Reads the offset property once and keeps the sum in the cache. The cache is already valid while
// the callback runs, so a translate_axis from inside it adds to the offset: a callback that moves
// the grob by 2 and returns 3 gives 5.
double
Grob::get_offset (Axis a) const
{
  Grob *me = const_cast<Grob *> (this);
  Axis_cache &c = me->dim_cache_[a];
  if (c.offset_valid_)
    return c.offset_;

  // A cycle through this offset reads 0.0.
  c.offset_valid_ = true;
  c.offset_ = 0.0;
  SCM sym = axis_offset_symbol (a);
  double value = real_or_zero (internal_get_property (sym));
  if (!c.offset_valid_)
    return 0.0;
  if (std::isnan (value))
    {
      programming_error ("Infinity or NaN encountered");
      value = 0.0;
    }
  c.offset_ += value;
  // From here on the cache holds the offset, and no second copy stays among the grob's mutable
  // properties.
  me->internal_del_property (sym);
  return c.offset_;
}

// With no cached offset, X becomes the whole offset, and get_offset then returns it without
// reading the property. Infinite and NaN moves are reported and dropped.
void
Grob::translate_axis (double x, Axis a)
{
  if (is_infinite (x) || std::isnan (x))
    {
      programming_error ("Infinity or NaN encountered");
      return;
    }
  Axis_cache &c = dim_cache_[a];
  if (c.offset_valid_)
    c.offset_ += x;
  else
    {
      c.offset_ = x;
      c.offset_valid_ = true;
    }
}

double
Grob::relative_coordinate (Grob const *refp, Axis a) const
{
  // Iterative: parent chains may be long.
  double total = 0.0;
  // The offset of REFP itself is not added: offsets 1 and 2 of a grob and its parent give 3
  // relative to the grandparent. A REFP that is null or no ancestor gives the sum up to the root.
  for (Grob const *g = this; g && g != refp; g = g->get_parent (a))
    total += g->get_offset (a);
  return total;
}

double
Grob::parent_relative (Grob const *refp, Axis a) const
{
  if (Grob *p = get_parent (a))
    return p->relative_coordinate (refp, a);
  return 0.0;
}

// Estimates the Y coordinate without settling it: the pure part of the raw Y-offset is called and
// its result is not cached, so a later get_offset still evaluates the property.
double
Grob::pure_relative_y_coordinate (Grob const *refp, vsize start, vsize end)
{
  if (refp == this)
    return 0.0;

  Axis_cache &c = dim_cache_[Y];
  double off = 0.0;
  if (c.offset_valid_)
    {
      if (c.pure_offset_in_progress_)
        programming_error ("cyclic chain in pure-Y-offset callbacks");
      off = c.offset_;
    }
  else
    {
      SCM raw = get_property_data (this, "Y-offset");
      // The placeholder 0.0 ends a recursion that comes back to this offset, and the flag tells it
      // from a settled offset so that the cycle is reported.
      c.offset_valid_ = true;
      c.offset_ = 0.0;
      c.pure_offset_in_progress_ = true;
      off = real_or_zero (call_pure_function (raw, this, start, end));
      if (std::isnan (off))
        off = 0.0;
      c.pure_offset_in_progress_ = false;
      c.offset_valid_ = false;
    }

  Grob *p = get_parent (Y);
  if (!p)
    return off;
  double trans = 0.0;
  // A cached offset is taken to include the alignment's move already; without one, the expected
  // translation is added.
  if (has_interface<Align_interface> (p) && !c.offset_valid_)
    trans = Align_interface::get_pure_child_y_translation (p, this, start,
                                                           end);
  return off + trans + p->pure_relative_y_coordinate (refp, start, end);
}

// A pure request on the X axis is reported and answered with the real coordinate.
double
Grob::maybe_pure_coordinate (Grob const *refp, Axis a, bool pure,
                             vsize start, vsize end)
{
  if (pure && a != Y)
    programming_error ("tried to get pure X-offset");
  return (pure && a == Y) ? pure_relative_y_coordinate (refp, start, end)
                          : relative_coordinate (refp, a);
}

// The cached extent is relative to the grob itself, so one entry serves every REFP and only the
// returned copy is translated. An X-extent of (0 . 2) with a minimum of (-1 . 1) is cached as (-1
// . 2) and reads (2 . 5) at coordinate 3.
Interval
Grob::extent (Grob const *refp, Axis a) const
{
  double const c = relative_coordinate (refp, a);
  Grob *me = const_cast<Grob *> (this);
  Axis_cache &cache = me->dim_cache_[a];
  Interval real_ext;
  if (cache.extent_valid_)
    real_ext = cache.extent_;
  else
    {
      Interval i;
      if (extent_pair (internal_get_property (extent_symbol (a)), &i))
        real_ext.unite (i);
      if (extent_pair (internal_get_property (minimum_extent_symbol (a)), &i))
        real_ext.unite (i);
      cache.extent_ = real_ext;
      cache.extent_valid_ = true;
    }

  // Adding an infinite coordinate to an infinite end of the other sign would give NaN, so the
  // extent is returned untranslated.
  if (is_infinite (c))
    {
      warning (_f ("ignored infinite %s-offset", a == X ? "X" : "Y"));
      return real_ext;
    }
  if (std::isnan (c))
    return real_ext;
  real_ext.translate (c);
  return real_ext;
}

Interval
Grob::pure_y_extent (Grob *refp, vsize start, vsize end)
{
  Interval ext;
  SCM m = get_pure_property (this, "Y-extent", start, end);
  Interval i;
  if (scm_is_pair (m) && scm_is_real (scm_car (m)) && scm_is_real (scm_cdr (m))
      && extent_pair (m, &i))
    ext = i;
  double const c = pure_relative_y_coordinate (refp, start, end);
  SCM min_ext = get_property (this, "minimum-Y-extent");
  // The minimum only widens an extent that has something in it; an empty one stays empty and
  // untranslated.
  if (ext.is_empty ())
    return ext;
  if (extent_pair (min_ext, &i))
    ext.unite (i);
  if (std::isfinite (c))
    ext.translate (c);
  return ext;
}

Interval
Grob::maybe_pure_extent (Grob *refp, Axis a, bool pure, vsize start,
                         vsize end)
{
  return (pure && a == Y) ? pure_y_extent (refp, start, end)
                          : extent (refp, a);
}

// Drops the stored extent property as well, so that the next extent call evaluates the definition
// again. The climb ends at the first grob without a cached extent and leaves the ancestors above
// it alone.
void
Grob::flush_extent_cache (Axis a)
{
  for (Grob *g = this; g && g->dim_cache_[a].extent_valid_;
       g = g->get_parent (a))
    {
      g->internal_del_property (extent_symbol (a));
      g->dim_cache_[a].extent_valid_ = false;
    }
}

// Brings both grobs to equal depth, then climbs in step, so they meet at the nearest common
// ancestor or become null together when unrelated. With depths 5 and 3, this grob first climbs two
// levels. The result can be one of the two grobs itself.
Grob *
Grob::common_refpoint (Grob const *other, Axis a) const
{
  if (!other)
    return nullptr;
  auto depth = [a] (Grob const *g) {
    vsize n = 0;
    for (; g; g = g->get_parent (a))
      n++;
    return n;
  };
  Grob const *s = this;
  Grob const *o = other;
  vsize ds = depth (s), dob = depth (o);
  for (; ds > dob; ds--)
    s = s->get_parent (a);
  for (; dob > ds; dob--)
    o = o->get_parent (a);
  while (s && s != o)
    {
      s = s->get_parent (a);
      o = o->get_parent (a);
    }
  return const_cast<Grob *> (s);
}

namespace
{
Grob *
fold_common (Grob *common, Grob *g, Axis a)
{
  if (!common)
    return g;
  Grob *c = common->common_refpoint (g, a);
  // No common grob: the next grob starts over.
  return c;
}
} // namespace

// Elements that are no grobs are skipped; a list without grobs returns COMMON unchanged.
Grob *
common_refpoint_of_list (SCM elist, Grob *common, Axis a)
{
  vo_for_each (elist, [&] (SCM x) {
    if (Grob *g = unsmob<Grob> (x))
      common = fold_common (common, g, a);
  });
  return common;
}

Grob *
common_refpoint_of_array (std::span<Grob *const> arr, Grob *common,
                          Axis a)
{
  for (Grob *g : arr)
    if (g)
      common = fold_common (common, g, a);
  return common;
}

Grob *
common_refpoint_of_array (std::set<Grob *> const &arr, Grob *common, Axis a)
{
  // The set iterates in address order, which can differ between runs. Sorting by serial number
  // makes the result repeatable, which matters because the fold starts over after an unrelated
  // pair.
  std::vector<Grob *> sorted (arr.begin (), arr.end ());
  std::sort (sorted.begin (), sorted.end (), [] (Grob *x, Grob *y) {
    return x->serial () < y->serial ();
  });
  return common_refpoint_of_array (sorted, common, a);
}

// An empty extent becomes the single point of the grob's coordinate, for example (4 . 4) at 4.
Interval
robust_relative_extent (Grob *me, Grob *refp, Axis a)
{
  Interval ext = me->extent (refp, a);
  if (ext.is_empty ())
    ext.add_point (me->relative_coordinate (refp, a));
  return ext;
}

// Null when the topmost X ancestor is no System.
System *
Grob::get_system (Grob *me)
{
  Grob *root = me;
  while (root && root->get_parent (X))
    root = root->get_parent (X);
  return dynamic_cast<System *> (root);
}

// The last match of the climb wins, so this finds the outermost alignment, G included; MAYBE is
// returned when there is none.
Grob *
get_maybe_root_vertical_alignment (Grob *g, Grob *maybe)
{
  for (; g; g = g->get_parent (Y))
    if (has_interface<Align_interface> (g))
      maybe = g;
  return maybe;
}

Grob *
Grob::get_root_vertical_alignment (Grob *g)
{
  return get_maybe_root_vertical_alignment (g, nullptr);
}

// Finds the innermost axis group, G included, whose Y parent is an alignment.
Grob *
Grob::get_vertical_axis_group (Grob *g)
{
  for (; g && g->get_parent (Y); g = g->get_parent (Y))
    if (has_interface<Axis_group_interface> (g)
        && has_interface<Align_interface> (g->get_parent (Y)))
      return g;
  return nullptr;
}

// Without an alignment the answer is -1 in silence, also for a null G; a group absent from the
// alignment's elements is reported first.
int
Grob::get_vertical_axis_group_index (Grob *g)
{
  Grob *valign = get_root_vertical_alignment (g);
  if (!valign)
    return -1;
  Grob *vag = get_vertical_axis_group (g);
  Grob_vector const &elts
    = internal_extract_grob_array (valign, vo_symbol2scm ("elements"));
  for (vsize i = 0; i < elts.size (); i++)
    if (elts[i] == vag)
      return static_cast<int> (i);
  g->programming_error ("could not find this grob's vertical axis group in"
                        " the vertical alignment");
  return -1;
}

// Less means higher up. Within one group the larger Y coordinate comes first, so 3 is less than 1;
// otherwise the group met first among the alignment's elements decides. The pure variant never
// reads coordinates, as that would settle offsets.
bool
Grob::internal_vertical_less (Grob *a, Grob *b, bool pure)
{
  Grob *vag = get_root_vertical_alignment (a);
  if (!vag)
    {
      a->programming_error ("grob does not belong to a VerticalAlignment?");
      return false;
    }
  Grob *ag = get_vertical_axis_group (a);
  Grob *bg = get_vertical_axis_group (b);
  if (ag == bg && !pure)
    {
      Grob *common = a->common_refpoint (b, Y);
      return a->relative_coordinate (common, Y)
             > b->relative_coordinate (common, Y);
    }
  Grob_vector const &elts
    = internal_extract_grob_array (vag, vo_symbol2scm ("elements"));
  for (Grob *e : elts)
    {
      if (e == ag)
        return true;
      if (e == bg)
        return false;
    }
  a->programming_error ("could not place this grob in its axis group");
  return false;
}

bool
Grob::vertical_less (Grob *a, Grob *b)
{
  return internal_vertical_less (a, b, false);
}

bool
Grob::pure_vertical_less (Grob *a, Grob *b)
{
  return internal_vertical_less (a, b, true);
}

// True when an alignment lies on the Y path from this grob up to COMMON_Y, both ends included.
bool
Grob::check_cross_staff (Grob *common_y)
{
  if (has_interface<Align_interface> (common_y))
    return true;
  if (common_y == this)
    return false;
  for (Grob *g = this; g && g != common_y; g = g->get_parent (Y))
    if (has_interface<Align_interface> (g))
      return true;
  return false;
}

// Orders by the left end of the spanned ranks alone, so grobs that start together are equivalent.
bool
Grob::less (Grob *a, Grob *b)
{
  return a->spanned_rank_interval ()[LEFT] < b->spanned_rank_interval ()[LEFT];
}

// The kept grobs are packed at the front and the resize cuts off the rest: a, b, a, c becomes a,
// b, c.
void
uniquify (std::vector<Grob *> &grobs)
{
  grobs.resize (keep_first_occurrences (grobs.data (), grobs.size ()));
}
