// The vertical queries of a system: pure heights, staves, alignment.

#include "system.hh"

#include "align-interface.hh"
#include "axis-group-interface.hh"
#include "grob-array.hh"
#include "grob-interface.hh"
#include "hara-kiri-group-spanner.hh"
#include "item.hh"
#include "page-layout-problem.hh"
#include "paper-score.hh"
#include "pointer-group-interface.hh"

#include <algorithm>

namespace
{
// Callers take null for a system without staves and answer with an empty interval, null or an
// empty list.
Grob *
alignment_of (Grob const *me)
{
  return unsmob<Grob> (get_object (me, "vertical-alignment"));
}

bool
has_iface (Grob const *g, SCM iface)
{
  return g && g->internal_has_interface (iface);
}
} // namespace

// Unites the heights of the staves, each moved by its minimum translation for these ranks, and
// then the height of the system's own axis group. Staves reaching from -2 to 2 at offsets 0 and
// -10 give -12 to 2 before that last step. Without an alignment the result is empty, and the
// system's own height is not asked either.
Interval
System::part_of_line_pure_height (vsize start, vsize end, bool begin)
{
  Grob *align = alignment_of (this);
  if (!align)
    return Interval ();
  std::vector<Grob *> const staves = extract_grob_array (align, "elements");
  std::vector<double> const offsets
    = Align_interface::get_pure_minimum_translations (align, staves, Y, start,
                                                      end);
  Interval ret;
  for (vsize i = 0; i < staves.size (); i++)
    {
      Interval iv
        = begin ? Axis_group_interface::begin_of_line_pure_height (staves[i],
                                                                   start)
                : Axis_group_interface::rest_of_line_pure_height (staves[i],
                                                                  start, end);
      // A staff past the end of the offsets still counts, but unshifted.
      if (i < offsets.size ())
        iv.translate (offsets[i]);
      ret.unite (iv);
    }
  ret.unite (begin ? Axis_group_interface::begin_of_line_pure_height (this,
                                                                      start)
                   : Axis_group_interface::rest_of_line_pure_height (this, start,
                                                                     end));
  return ret;
}

Interval
System::begin_of_line_pure_height (vsize start, vsize end)
{
  return part_of_line_pure_height (start, end, true);
}

Interval
System::rest_of_line_pure_height (vsize start, vsize end)
{
  return part_of_line_pure_height (start, end, false);
}

// The UP end is the offset of the first spaceable staff and the DOWN end that of the last, so
// these are reference points, not heights. With offsets 0, -8 and -15 and only the first two
// spaceable, the result runs from -8 to 0. A single spaceable staff sets both ends.
Interval
System::pure_refpoint_extent (vsize start, vsize end)
{
  Interval ret;
  Grob *align = alignment_of (this);
  if (!align)
    return ret;
  std::vector<Grob *> const staves = extract_grob_array (align, "elements");
  std::vector<double> const offsets
    = Align_interface::get_pure_minimum_translations (align, staves, Y, start,
                                                      end);
  vsize const n = std::min (offsets.size (), staves.size ());
  for (vsize i = 0; i < n; i++)
    if (Page_layout_problem::is_spaceable (staves[i]))
      {
        ret[UP] = offsets[i];
        break;
      }
  for (vsize i = n; i--;)
    if (Page_layout_problem::is_spaceable (staves[i]))
      {
        ret[DOWN] = offsets[i];
        break;
      }
  return ret;
}

// Finds the rank among the break ranks, then goes by the same position through the break indices
// to the column. The binary search needs the ranks in ascending order. With ranks 0, 12 and 30, an
// end of 12 is at position 1 and gives cols[indices[1]].
Grob *
System::get_pure_bound (Direction d, vsize start, vsize end)
{
  if (!pscore_)
    return nullptr;
  std::vector<long> const &ranks = pscore_->get_break_ranks ();
  std::vector<long> const &indices = pscore_->get_break_indices ();
  std::vector<Grob *> const &cols = pscore_->get_columns ();
  long const r = static_cast<long> (d == LEFT ? start : end);
  auto it = std::lower_bound (ranks.begin (), ranks.end (), r);
  // lower_bound stops at the first rank not below r, so equality must be tested: 13 would land on
  // 30 and name the wrong break.
  if (it == ranks.end () || *it != r)
    return nullptr;
  vsize const pos = it - ranks.begin ();
  // The cast turns a negative index into a huge one, so this comparison rejects it too.
  if (pos >= indices.size () || vsize (indices[pos]) >= cols.size ())
    return nullptr;
  return cols[indices[pos]];
}

Grob *
System::get_maybe_pure_bound (Direction d, bool pure, vsize start, vsize end)
{
  return pure ? get_pure_bound (d, start, end) : get_bound (d);
}

// Walks towards staff, from the front for UP and from the back otherwise, and remembers the latest
// candidate, which is the nearest once staff is reached. For live staves A, B and C within bounds,
// C with UP and A with DOWN both give B. The result is null when no candidate comes before staff,
// and also when staff is not in the alignment.
Grob *
System::get_neighboring_staff (Direction d, Grob *staff,
                               Interval_t<int> bounds)
{
  Grob *align = alignment_of (this);
  if (!align)
    return nullptr;
  std::vector<Grob *> const staves = extract_grob_array (align, "elements");
  Grob *out = nullptr;
  for (vsize k = 0; k < staves.size (); k++)
    {
      Grob *g = staves[d == UP ? k : staves.size () - 1 - k];
      if (!g)
        continue;
      if (g == staff)
        return out;
      // Comes before the is_live test, so that a staff removed by this call is not taken as a
      // neighbor.
      if (has_iface (g, vo_symbol2scm ("hara-kiri-group-spanner-interface")))
        Hara_kiri_group_spanner::consider_suicide (g);
      bounds.intersect (g->spanned_rank_interval ());
      if (g->is_live () && !bounds.is_empty ())
        out = g;
    }
  return nullptr;
}

VO_MAKE_SCHEME_CALLBACK (System, height, 1);
SCM
System::height (SCM smob)
{
  return Axis_group_interface::height (smob);
}

VO_MAKE_SCHEME_CALLBACK (System, calc_pure_height, 3);
SCM
System::calc_pure_height (SCM smob, SCM start_scm, SCM end_scm)
{
  System *me = unsmob<System> (smob);
  if (!me)
    return interval_to_scm (Interval ());
  vsize const start = pure_rank_arg (start_scm, 0);
  vsize const end = pure_rank_arg (end_scm, PURE_END_OF_SCORE);
  Interval begin = me->begin_of_line_pure_height (start, end);
  begin.unite (me->rest_of_line_pure_height (start, end));
  return interval_to_scm (begin);
}

// Scans to the end instead of stopping at the first match, so that extra alignments are reported:
// three of them give two errors, and the last one is returned.
VO_MAKE_SCHEME_CALLBACK (System, get_vertical_alignment, 1);
SCM
System::get_vertical_alignment (SCM smob)
{
  Grob *me = unsmob<Grob> (smob);
  if (!me)
    return SCM_EOL;
  Grob *ret = nullptr;
  for (Grob *g : extract_grob_array (me, "elements"))
    if (has_interface<Align_interface> (g))
      {
        if (ret)
          me->programming_error (
            "found multiple vertical alignments in this system");
        ret = g;
      }
  if (!ret)
    {
      me->programming_error ("didn't find a vertical alignment in this system");
      return SCM_EOL;
    }
  return ret->self_cell ();
}

VO_MAKE_SCHEME_CALLBACK (System, vertical_skyline_elements, 1);
SCM
System::vertical_skyline_elements (SCM smob)
{
  SCM a = Grob_array::make_array ();
  Grob *me = unsmob<Grob> (smob);
  if (!me)
    return a;
  Grob_array *ga = unsmob<Grob_array> (a);
  for (Grob *g : extract_grob_array (me, "elements"))
    if (has_iface (g, vo_symbol2scm ("system-start-delimiter-interface")))
      ga->add (g);
  if (Grob *align = alignment_of (me))
    for (Grob *g : extract_grob_array (align, "elements"))
      if (has_iface (g, vo_symbol2scm ("hara-kiri-group-spanner-interface")))
        ga->add (g);
  return a;
}

VO_MAKE_SCHEME_CALLBACK (System, calc_pure_relevant_grobs, 1);
SCM
System::calc_pure_relevant_grobs (SCM smob)
{
  SCM a = Grob_array::make_array ();
  Grob *me = unsmob<Grob> (smob);
  if (!me)
    return a;
  Grob_array *ga = unsmob<Grob_array> (a);
  for (Grob *g : extract_grob_array (me, "elements"))
    {
      if (!g || has_interface<Axis_group_interface> (g))
        continue;
      // An item with an original is a copy of it; taking copies too could list the same item more
      // than once.
      if (dynamic_cast<Item *> (g) && g->original ())
        continue;
      ga->add (g);
    }
  return a;
}

// A filter of 0 takes all live staves, a positive one the spaceable staves and a negative one the
// rest: with -1, filter > 0 is false and so matches a false sp.
SCM
System::staves (int filter)
{
  Grob *align = alignment_of (this);
  if (!align)
    return SCM_EOL;
  SCM ret = SCM_EOL;
  std::vector<Grob *> const staves = extract_grob_array (align, "elements");
  // Walking backwards while consing at the front gives the list the order of the alignment.
  for (vsize i = staves.size (); i--;)
    {
      Grob *g = staves[i];
      if (!g || !g->is_live ())
        continue;
      bool const sp = Page_layout_problem::is_spaceable (g);
      if (filter == 0 || (filter > 0) == sp)
        ret = scm_cons (g->self_cell (), ret);
    }
  return ret;
}

VO_MAKE_SCHEME_CALLBACK (System, get_staves, 1);
SCM
System::get_staves (SCM smob)
{
  System *me = unsmob<System> (smob);
  return me ? me->staves (0) : SCM_EOL;
}

VO_MAKE_SCHEME_CALLBACK (System, get_spaceable_staves, 1);
SCM
System::get_spaceable_staves (SCM smob)
{
  System *me = unsmob<System> (smob);
  return me ? me->staves (1) : SCM_EOL;
}

VO_MAKE_SCHEME_CALLBACK (System, get_nonspaceable_staves, 1);
SCM
System::get_nonspaceable_staves (SCM smob)
{
  System *me = unsmob<System> (smob);
  return me ? me->staves (-1) : SCM_EOL;
}
