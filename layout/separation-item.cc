/*
 * Keeps neighbouring columns apart by comparing the outlines of what they hold. boxes turns a
 * column's items into rectangles relative to that column, and calc_skylines and
 * conditional_skyline build outlines from them. set_distance reads the `horizontal-skylines` of
 * both sides, adds what the right side holds only because of this left neighbour, and records the
 * resulting distance as a rod.
 */
#include "separation-item.hh"

#include "accidental-placement.hh"
#include "grob-array.hh"
#include "item.hh"
#include "lookup.hh"
#include "paper-column.hh"
#include "pointer-group-interface.hh"
#include "program-option.hh"
#include "rod.hh"
#include "skyline-pair.hh"
#include "stencil.hh"

#include <cmath>
#include <climits>
#include <utility>

void
Separation_item::add_item (Grob *me, Item *item)
{
  Pointer_group_interface::add_grob (me, vo_symbol2scm ("elements"), item);
}

void
Separation_item::add_conditional_item (Grob *me, Grob *item)
{
  Pointer_group_interface::add_grob (me, vo_symbol2scm ("conditional-elements"),
                                     item);
}

// A grob without skylines counts as empty, just as one whose skylines are empty.
bool
Separation_item::is_empty (Grob *me)
{
  Skyline_pair const *sp
    = unsmob<Skyline_pair> (get_property (me, "horizontal-skylines"));
  return !sp || sp->is_empty ();
}

namespace
{
// A pair of two numbers, else FALLBACK: anything else counts as absent.
Interval
number_pair (SCM s, Interval fallback)
{
  if (scm_is_pair (s) && scm_is_real (scm_car (s)) && scm_is_real (scm_cdr (s)))
    return Interval (scm_to_double (scm_car (s)), scm_to_double (scm_cdr (s)));
  return fallback;
}

// Widens the finite ends of I by the two ends of EXTRA.
void
widen (Interval &i, Interval const &extra)
{
  // Infinite ends are left alone, so an empty interval with infinite ends remains empty. [1, 2]
  // widened by (-0.1, 0.1) becomes [0.9, 2.1].
  for (Direction d : {LEFT, RIGHT})
    if (!std::isinf (i[d]))
      i[d] += extra[d];
}
} // namespace

std::vector<Box>
Separation_item::boxes (Grob *me, Grob *left)
{
  Item *item = me ? me->as_item () : nullptr;
  Paper_column *pc = item ? item->get_column () : nullptr;
  std::vector<Grob *> elts;
  if (left)
    {
      // Accidental placements are set apart because only those of their accidentals that matter
      // next to LEFT are taken; other conditional elements all count.
      std::vector<Grob *> placements, others;
      for (Grob *g : extract_grob_array (me, "conditional-elements"))
        if (g)
          (g->internal_has_interface (
             vo_symbol2scm ("accidental-placement-interface"))
             ? placements
             : others)
            .push_back (g);
      elts = Accidental_placement::get_relevant_accidentals (placements, left);
      elts.insert (elts.end (), others.begin (), others.end ());
    }
  else
    for (Grob *g : extract_grob_array (me, "elements"))
      if (g)
        elts.push_back (g);

  std::vector<Box> out;
  // The boxes are measured from the column, so a grob that has none yields no boxes.
  if (!pc)
    return out;
  Grob *ycommon = common_refpoint_of_array (elts, me, Y);
  SCM const axis_group = vo_symbol2scm ("axis-group-interface");
  SCM const note_head = vo_symbol2scm ("note-head-interface");
  SCM const fingering_column = vo_symbol2scm ("fingering-column-interface");
  for (Grob *g : elts)
    {
      Item *il = g ? g->as_item () : nullptr;
      // An item in another column is outlined there and must not widen this one.
      if (!il || il->get_column () != pc)
        continue;
      // A group is skipped as a whole unless it is also a note head.
      if (il->internal_has_interface (axis_group)
          && !il->internal_has_interface (note_head))
        continue;
      // The horizontal place first: it runs the placements (dot
      // columns) that also fix the item's height.  A fingering column
      // moves its fingerings sideways too, once it has spread them.
      if (Grob *parent = il->get_parent (X))
        if (parent->internal_has_interface (fingering_column))
          get_property (parent, "positioning-done");
      Interval x = il->extent (pc, X);
      // The height is the estimate over the whole score, as the line breaks may still be unknown
      // when spacing is computed.
      Interval y = il->pure_y_extent (ycommon, 0, INT_MAX);
      widen (x, number_pair (get_property (il, "extra-spacing-width"),
                             Interval (-0.1, 0.1)));
      widen (y, number_pair (get_property (il, "extra-spacing-height"),
                             Interval (0, 0)));
      // A box needs both a width and a height; an item lacking either does not take part in the
      // spacing.
      if (!x.is_empty () && !y.is_empty ())
        out.push_back (Box (x, y));
    }
  return out;
}

Skyline
Separation_item::conditional_skyline (Grob *me, Grob *left)
{
  return Skyline (boxes (me, left), Y, LEFT);
}

double
Separation_item::set_distance (Item *l, Item *r, double padding)
{
  // An item without outlines is empty: nothing to keep apart.
  Skyline_pair const *lp
    = unsmob<Skyline_pair> (get_property (l, "horizontal-skylines"));
  Skyline_pair const *rp
    = unsmob<Skyline_pair> (get_property (r, "horizontal-skylines"));
  if (!lp || !rp)
    return 0.0;
  // The left-facing outline of R is its conditional part next to L merged with its regular one, so
  // the item reaching furthest left at each height decides.
  Skyline right = conditional_skyline (r, l);
  right.merge ((*rp)[LEFT]);
  double const d = (*lp)[RIGHT].distance (right) + padding;
  // An outline distance of 1.5 with padding 0.5 stores a rod of 2. With a distance of -3 the sum
  // is -2.5, so no rod is made and 0 is returned.
  if (d > 0)
    {
      Rod rod;
      rod.item_drul_[LEFT] = l;
      rod.item_drul_[RIGHT] = r;
      rod.distance_ = d;
      rod.add_to_cols ();
    }
  return std::max (d, 0.0);
}

VO_MAKE_SCHEME_CALLBACK (Separation_item, calc_skylines, 1);
SCM
Separation_item::calc_skylines (SCM smob)
{
  Grob *me = unsmob<Grob> (smob);
  if (!me)
    vo_wrong_smob_arg (Grob::is_smob, smob, 1,
                       "Separation_item::calc_skylines");
  // The null neighbour selects the regular elements. Conditional ones depend on what stands to the
  // left, so set_distance adds them for each pair instead.
  Skyline_pair sp (boxes (me, nullptr), Y);
  SCM const pad = get_property (me, "skyline-vertical-padding");
  double const v = scm_is_real (pad) ? scm_to_double (pad) : 0.0;
  if (v != 0.0)
    for (Direction d : {LEFT, RIGHT})
      sp[d] = sp[d].padded (v);
  return std::move (sp).smobbed_copy ();
}

VO_MAKE_SCHEME_CALLBACK (Separation_item, print, 1);
SCM
Separation_item::print (SCM smob)
{
  Grob *me = unsmob<Grob> (smob);
  if (!me)
    vo_wrong_smob_arg (Grob::is_smob, smob, 1, "Separation_item::print");
  // Outlines are drawn only when skyline debugging is on, the left side and the right side in
  // different colours.
  if (!debug_skylines)
    return SCM_BOOL_F;
  Stencil ret;
  if (Skyline_pair const *s
      = unsmob<Skyline_pair> (get_property (me, "horizontal-skylines")))
    {
      ret.add_stencil (
        Lookup::points_to_line_stencil (0.1, (*s)[LEFT].to_points (Y))
          .in_color (1, 1, 0));
      ret.add_stencil (
        Lookup::points_to_line_stencil (0.1, (*s)[RIGHT].to_points (Y))
          .in_color (0, 1, 1));
    }
  return ret.smobbed_copy ();
}

ADD_INTERFACE (Separation_item,
               "Item that computes widths to generate spacing rods.",
               "X-extent conditional-elements elements padding"
               " horizontal-skylines skyline-vertical-padding ");
