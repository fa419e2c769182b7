/*
 * Places a grob beside its support objects, on the side given by its direction. set_axis installs
 * the offset callbacks, which go through axis_aligned_side_helper to aligned_side. That method
 * compares the grob's outline with the merged outline of its supports, then applies padding,
 * minimum space, any earlier offset and the staff rules, in that order. Supports gathered through
 * add_support are read back through get_support_set. calc_cross_staff and move_to_extremal_staff
 * work from the same support list, one to classify the grob and the other to move it to another
 * staff.
 */
#include "side-position-interface.hh"

#include "axis-group-interface.hh"
#include "directional-element-interface.hh"
#include "grob-array.hh"
#include "grob-interface.hh"
#include "international.hh"
#include "item.hh"
#include "misc.hh"
#include "note-head.hh"
#include "pointer-group-interface.hh"
#include "rhythmic-head.hh"
#include "skyline-pair.hh"
#include "spanner.hh"
#include "staff-grouper-interface.hh"
#include "staff-symbol-referencer.hh"
#include "staff-symbol.hh"
#include "stem.hh"
#include "stencil.hh"
#include "system.hh"
#include "unpure-pure-container.hh"
#include "warn.hh"

#include <algorithm>
#include <cmath>

namespace
{
// A real that is not NaN, else FALLBACK.
double
real_or (SCM x, double fallback)
{
  if (!scm_is_real (x))
    return fallback;
  double const d = scm_to_double (x);
  return std::isnan (d) ? fallback : d;
}

bool
is_real_number (SCM x)
{
  return scm_is_real (x) && !std::isnan (scm_to_double (x));
}

// Tests the range as well, so that callers can convert the value to an int and a Direction
// afterwards.
bool
is_direction (SCM x)
{
  return scm_is_exact_integer (x) && scm_is_signed_integer (x, -1, 1);
}

// Staff positions that a 32-bit integer holds, with room to round.
bool
is_int_position (double pos)
{
  return std::isfinite (pos) && std::fabs (pos) < 2147483646.0;
}

SCM
skyline_symbol (Axis a)
{
  return a == X ? vo_symbol2scm ("horizontal-skylines")
                : vo_symbol2scm ("vertical-skylines");
}

// The deepest common reference of START and every support on A; a
// support in another tree is dropped (set to null).
Grob *
common_of_supports (std::vector<Grob *> *supports, Grob *start, Axis a)
{
  Grob *common = start;
  for (Grob *&s : *supports)
    {
      if (!s)
        continue;
      // The entry is nulled, not erased, so the loop can go on; aligned_side skips null entries.
      if (Grob *c = common->common_refpoint (s, a))
        common = c;
      else
        s = nullptr;
    }
  return common;
}
} // namespace

// Order and repeats do not matter here, because get_support_set sorts the list and removes
// duplicates.
void
Side_position_interface::add_support (Grob *me, Grob *support)
{
  Pointer_group_interface::add_unordered_grob (
    me, vo_symbol2scm ("side-support-elements"), support);
}

// The first call wins: once `side-axis` is a number, a later call changes nothing, even for
// another axis. This also keeps the callback from being chained twice.
void
Side_position_interface::set_axis (Grob *me, Axis a)
{
  if (scm_is_number (get_property (me, "side-axis")))
    return;
  set_property (me, "side-axis", scm_from_int (a));
  // On Y the callback is a pair, so that a height asked for before line breaking goes to the pure
  // version. On X a single procedure serves.
  SCM proc = a == X ? x_aligned_side_proc
                    : Unpure_pure_container::make_smob (
                      y_aligned_side_proc, pure_y_aligned_side_proc);
  chain_offset_callback (me, proc, a);
}

// Returns 2 when there is no valid axis, so a caller must check for that before using the result
// as an index. A missing setting is reported only if the `stencil` property is not false; a number
// other than 0 or 1 is reported regardless.
int
Side_position_interface::get_axis (Grob *me)
{
  SCM axis = get_property (me, "side-axis");
  if (scm_is_number (axis) && scm_is_exact_integer (axis)
      && scm_is_signed_integer (axis, 0, 1))
    return scm_to_int (axis);
  if (scm_is_number (axis))
    {
      // A number that names no axis.
      me->programming_error (_f ("no side-axis setting found for grob %s.",
                                 me->name ().c_str ()));
      return 2;
    }
  if (!scm_is_false (get_property (me, "stencil")))
    me->programming_error (_f ("no side-axis setting found for grob %s.",
                               me->name ().c_str ()));
  return 2;
}

// An accidental placement is replaced by its accidentals, so that each is avoided by its own
// outline and not as one block. The result may hold a null, which callers must skip.
std::vector<Grob *>
Side_position_interface::get_support_set (Grob *me)
{
  std::vector<Grob *> set;
  for (Grob *g : extract_grob_array (me, "side-support-elements"))
    {
      if (!has_named_interface (g, "accidental-placement-interface"))
        {
          set.push_back (g);
          continue;
        }
      // Each entry is a pair whose tail lists the grobs; malformed entries are passed over.
      for (SCM entries = get_object (g, "accidental-grobs");
           scm_is_pair (entries); entries = scm_cdr (entries))
        {
          SCM entry = scm_car (entries);
          if (!scm_is_pair (entry))
            continue;
          for (SCM accs = scm_cdr (entry); scm_is_pair (accs);
               accs = scm_cdr (accs))
            set.push_back (unsmob<Grob> (scm_car (accs)));
        }
    }
  // By creation, not by address: the placement never depends on the heap.
  auto key = [] (Grob *g) { return g ? g->serial () + 1 : 0; };
  // Null gets key 0, and the added 1 keeps a grob with serial 0 apart from it. Sorting has to come
  // first, as std::unique removes only adjacent duplicates.
  std::sort (set.begin (), set.end (),
             [&] (Grob *x, Grob *y) { return key (x) < key (y); });
  set.erase (std::unique (set.begin (), set.end ()), set.end ());
  return set;
}

// Returns the offset on A relative to the parent. Distances are multiplied by the direction where
// they are compared, so that larger means further out on either side. CURRENT_OFF is an offset
// found earlier in the callback chain, or null if there is none; IMPROBABLE is set instead of
// raising an error here.
SCM
Side_position_interface::aligned_side (Grob *me, Axis a, bool pure,
                                       int start, int end,
                                       double *current_off, bool *improbable)
{
  // Every early exit returns this, which leaves an earlier offset as it was.
  SCM const fallback = vo_from_double (current_off ? *current_off : 0.0);
  Direction const dir = get_grob_direction (me);
  if (dir == CENTER)
    {
      me->warning (_f ("%s needs a direction for side alignment",
                       me->name ().c_str ()));
      return fallback;
    }
  Grob *parent = me->get_parent (a);
  if (!parent)
    {
      me->programming_error (
        _f ("%s has no parent to be placed beside", me->name ().c_str ()));
      return fallback;
    }

  std::vector<Grob *> supports = get_support_set (me);
  Grob *common[2];
  // On the axis being solved the search starts from the parent, not from the grob, whose own
  // offset is still unknown. Both calls edit the same list, so a support unreachable on X is gone
  // for Y too.
  common[X] = common_of_supports (&supports, a == X ? parent : me, X);
  common[Y] = common_of_supports (&supports, a == Y ? parent : me, Y);

  Grob *staff = Staff_symbol_referencer::get_staff_symbol (me);
  bool const quantize
    = scm_is_eq (get_maybe_pure_property (me, "quantize-position", pure,
                                          start, end),
                 SCM_BOOL_T);
  SCM const staff_padding
    = get_maybe_pure_property (me, "staff-padding", pure, start, end);
  // With quantizing on, the staff is kept out of the support outline, since the grob may then sit
  // between its lines.
  bool include_staff
    = a == Y && staff && is_real_number (staff_padding) && !quantize;
  if (include_staff)
    {
      if (Grob *c = staff->common_refpoint (common[Y], Y))
        common[Y] = c;
      else
        include_staff = false;
    }

  // Faces back towards the supports. It stays empty if the grob has no outline.
  Skyline my_outline (Direction (-dir));
  // Where the parent is on the common reference, while my outline is known.
  double along = 0.0;
  bool have_mine = false;
  {
    Skyline_pair const *mine = unsmob<Skyline_pair> (
      me->internal_get_maybe_pure_property (skyline_symbol (a), pure, start, end));
    // Drawing it to find its outline may have ended the grob (an arpeggio
    // without heads): nothing is left to place.
    if (!me->is_live ())
      return fallback;
    if (!mine || mine->is_empty ())
      me->warning (_ ("cannot find skylines - strange alignment will follow"));
    else
      {
        double x, y;
        if (a == Y)
          {
            x = pure ? 0.0 : me->relative_coordinate (common[X], X);
            // The parent's coordinate is used because asking for the grob's own would need the
            // offset being computed here.
            y = parent->maybe_pure_coordinate (common[Y], Y, pure, start, end);
          }
        else
          {
            x = me->parent_relative (common[X], X);
            y = me->pure_relative_y_coordinate (common[Y], start, end);
          }
        Skyline_pair copy (*mine);
        // shift moves an outline along its horizon and raise moves its height. For placement on Y
        // the horizon is X, and the other way round.
        copy.shift (a == Y ? x : y);
        copy.raise (a == Y ? y : x);
        my_outline = copy[-dir];
        along = a == Y ? y : x;
        have_mine = true;
      }
  }

  // A cross-staff support is ignored on Y unless this grob is cross-staff itself.
  bool const skip_cross
    = a == Y && !scm_is_eq (get_property (me, "cross-staff"), SCM_BOOL_T);
  bool const stem_support
    = a == Y
      && scm_is_eq (get_maybe_pure_property (me, "add-stem-support", pure,
                                             start, end),
                    SCM_BOOL_T);
  std::vector<Skyline_pair> outlines;
  for (Grob *s : supports)
    {
      if (!s)
        continue;
      if (skip_cross && scm_is_eq (get_property (s, "cross-staff"), SCM_BOOL_T))
        continue;
      bool const stem = a == Y && has_interface<Stem> (s);
      if (stem)
        {
          // In a pure call only a direction already stored is used, as computing one could trigger
          // layout too early. A stem without one is skipped.
          SCM raw = get_property_data (s, "direction");
          if (pure && !is_direction (raw))
            continue;
          Direction const sd = pure ? Direction (scm_to_int (raw))
                                    : get_grob_direction (s);
          // A stem pointing to the opposite side is no obstacle: for a grob placed above, stems
          // that point down are left out.
          if (sd == -dir)
            continue;
        }
      Skyline_pair const *theirs = unsmob<Skyline_pair> (
        s->internal_get_maybe_pure_property (skyline_symbol (a), pure, start, end));
      if (!theirs || theirs->is_empty ())
        continue;
      double const x = (pure && dynamic_cast<Spanner *> (s))
                         ? s->parent_relative (common[X], X)
                         : s->relative_coordinate (common[X], X);
      double const y
        = a == Y ? s->maybe_pure_coordinate (common[Y], Y, pure, start, end)
                 : s->pure_relative_y_coordinate (common[Y], start, end);
      Skyline_pair copy (*theirs);
      // Raises the whole outline to the level of the stem's tip, so that the grob clears the tip
      // even where it stands beside the stem.
      if (stem && stem_support)
        copy[dir].set_minimum_height (copy[dir].max_height ());
      copy.shift (a == Y ? x : y);
      copy.raise (a == Y ? y : x);
      outlines.push_back (std::move (copy));
    }

  Skyline support_outline (dir);
  if (!outlines.empty ())
    support_outline.merge (Skyline_pair (outlines)[dir]);
  if (include_staff)
    {
      Interval const ext
        = staff->maybe_pure_extent (common[Y], Y, pure, start, end);
      // The staff acts as a floor over the full width, so the grob stays outside it even where no
      // support lies.
      if (!ext.is_empty ())
        support_outline.set_minimum_height (ext[dir]);
    }
  // Nothing beside: a floor at the common reference point.
  if (support_outline.is_empty ())
    support_outline.set_minimum_height (0.0);

  double const horizon_padding = real_or (
    get_maybe_pure_property (me, "horizon-padding", pure, start, end), 0.0);
  double const d = dir;
  double const dist = support_outline.distance (my_outline, horizon_padding);
  // An outline that is empty gives no finite distance; the grob then starts from its parent's
  // position. Otherwise the distance is signed by the side.
  double total = std::isfinite (dist) ? d * dist : 0.0;

  double const ss = Staff_symbol_referencer::staff_space (me);
  // Padding counts in staff spaces and pushes outwards.
  total += d * ss
           * real_or (get_maybe_pure_property (me, "padding", pure, start, end),
                      0.0);
  double const min_space
    = ss
      * real_or (get_maybe_pure_property (me, "minimum-space", pure, start,
                                          end),
                 -1.0);
  // The default of -1 switches this off. Below the support, with total -1.5 and a minimum of 2,
  // 1.5 is less than 2 and total becomes -2.
  if (min_space >= 0 && min_space > d * total)
    total = d * min_space;
  // Keeps whichever offset lies further out: below, a total of -2 and an earlier -3 give -3.
  if (current_off)
    total = d * std::max (d * total, d * *current_off);

  // Improbable is far from what the grob is beside: supports far from the
  // parent (low staves of a tall system) are not.
  double const beside = std::isfinite (dist) && have_mine
                          ? support_outline.max_height () - along
                          : 0.0;
  if (std::fabs (total - beside) > 1000.0 || std::fabs (total) > 1e6)
    {
      me->programming_error (_f ("Improbable offset for grob %s: %f",
                                 me->name ().c_str (), total));
      // The caller raises the error once this method has returned, when its vectors and outlines
      // are already destroyed. Without strict checking the offset is still used.
      if (strict_infinity_checking && improbable)
        *improbable = true;
    }

  if (a == Y && staff)
    {
      Grob *common_staff = me->common_refpoint (staff, Y);
      double const p
        = common_staff ? parent->maybe_pure_coordinate (common_staff, Y, pure,
                                                        start, end)
                       : 0.0;
      double const s
        = common_staff ? staff->maybe_pure_coordinate (common_staff, Y, pure,
                                                       start, end)
                       : 0.0;
      // A staff in another tree has no rule for this grob.
      if (common_staff && quantize)
        {
          double const sss = Staff_symbol::staff_space (staff);
          // Staff positions count half staff spaces from the staff's reference point, hence the
          // factor 2.
          double const pos = 2 * (p + total - s) / sss;
          // Converting a double outside the range of int is undefined in C++, so such positions
          // are not quantized.
          if (is_int_position (pos))
            {
              double const r = directed_round (pos, dir);
              Interval span = Staff_symbol::line_span (staff);
              span.widen (1);
              // Positions in the staff or up to one step outside it are quantized. So are those of
              // a grob on a note head that lie on the far side of the centre, such as -7 for a
              // grob placed upwards.
              if (span.contains (pos)
                  || (has_interface<Note_head> (me->get_parent (X))
                      && pos * d < 0))
                {
                  // Going up from 3.4 with a staff space of 1, rounding to 4 adds 0.3. If 4 is a
                  // line, another 0.5 moves the grob to the space at 5.
                  total += (r - pos) * 0.5 * sss;
                  if (Staff_symbol_referencer::on_line (me, int (r)))
                    total += 0.5 * d * sss;
                }
            }
        }
      else if (common_staff && is_real_number (staff_padding))
        {
          double const sp = scm_to_double (staff_padding) * ss;
          Interval const ext
            = staff->maybe_pure_extent (staff, Y, pure, start, end);
          if (!ext.is_empty ())
            {
              // The amount still missing to the padded staff edge. Above a staff reaching to 2,
              // with padding 1, total 2.2 and the parent level with the staff, it is 1 + 2 - 2.2 =
              // 0.8. A negative result is ignored, so the grob is not pulled inwards.
              double const diff
                = sp + d * ext[dir] - d * total + d * (s - p);
              total += d * std::max (0.0, diff);
            }
        }
    }
  return vo_from_double (total);
}

namespace
{
SCM
axis_aligned_side_helper (SCM smob, Axis a, bool pure, int start, int end,
                          SCM current_off, char const *fname)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, fname);
  bool improbable = false;
  SCM ret;
  {
    double current = 0.0;
    // No earlier offset differs from one of 0. Above, a total of -1 stays -1 without one, but an
    // earlier 0 lifts it to 0.
    bool const has_current = scm_is_real (current_off);
    if (has_current)
      current = scm_to_double (current_off);
    // x_aligned_side asks for pure values, but a spanner's horizontal outline depends on the line
    // breaks, so the final values are used for it.
    if (a == X && dynamic_cast<Spanner *> (me))
      pure = false;
    ret = Side_position_interface::aligned_side (
      me, a, pure, start, end, has_current ? &current : nullptr, &improbable);
  }
  if (improbable)
    vo_misc_error ("aligned_side", "Improbable offset.", SCM_EOL);
  return ret;
}

int
rank_arg (SCM x, vsize fallback)
{
  return int (pure_rank_arg (x, fallback));
}
} // namespace

VO_MAKE_SCHEME_CALLBACK_WITH_OPTARGS (Side_position_interface, x_aligned_side,
                                      1, 1);
SCM
Side_position_interface::x_aligned_side (SCM smob, SCM current)
{
  return axis_aligned_side_helper (smob, X, true, 0, 0, current,
                                   "Side_position_interface::x_aligned_side");
}

VO_MAKE_SCHEME_CALLBACK_WITH_OPTARGS (Side_position_interface, y_aligned_side,
                                      1, 1);
SCM
Side_position_interface::y_aligned_side (SCM smob, SCM current)
{
  return axis_aligned_side_helper (smob, Y, false, 0, 0, current,
                                   "Side_position_interface::y_aligned_side");
}

VO_MAKE_SCHEME_CALLBACK_WITH_OPTARGS (Side_position_interface,
                                      pure_y_aligned_side, 3, 1);
SCM
Side_position_interface::pure_y_aligned_side (SCM smob, SCM start, SCM end,
                                              SCM current)
{
  return axis_aligned_side_helper (
    smob, Y, true, rank_arg (start, 0), rank_arg (end, PURE_END_OF_SCORE),
    current, "Side_position_interface::pure_y_aligned_side");
}

// True if a cross-staff support points the same way as the grob or has no valid direction, or if
// any support belongs to another vertical axis group. A cross-staff support pointing elsewhere is
// passed over by the first loop but can still count in the second.
VO_MAKE_SCHEME_CALLBACK (Side_position_interface, calc_cross_staff, 1);
SCM
Side_position_interface::calc_cross_staff (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1,
                                "Side_position_interface::calc_cross_staff");
  Direction const d = get_grob_direction (me);
  std::vector<Grob *> const supports
    = extract_grob_array (me, "side-support-elements");
  for (Grob *s : supports)
    {
      if (!s || !scm_is_eq (get_property (s, "cross-staff"), SCM_BOOL_T))
        continue;
      SCM sd = get_property (s, "direction");
      if (!is_direction (sd) || scm_to_int (sd) == d)
        return SCM_BOOL_T;
    }
  Grob *group = Grob::get_vertical_axis_group (me);
  for (Grob *s : supports)
    if (s && Grob::get_vertical_axis_group (s) != group)
      return SCM_BOOL_T;
  return SCM_BOOL_F;
}

// Returns true only if the grob was given a new parent; each earlier exit leaves it untouched.
VO_MAKE_SCHEME_CALLBACK (Side_position_interface, move_to_extremal_staff, 1);
SCM
Side_position_interface::move_to_extremal_staff (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "move_to_extremal_staff");
  System *sys = me->get_system ();
  Grob *parent = me->get_parent (Y);
  if (!sys || !parent)
    return SCM_BOOL_F;
  Direction const dir = get_grob_direction (me) == DOWN ? DOWN : UP;
  Grob *sys_grob = system_as_grob (sys);
  Interval range = me->extent (sys_grob, X);
  // The margin of 1 on both sides makes the search consider staves that end just short of the
  // grob.
  range.widen (1.0);

  Grob *align = nullptr;
  if (has_interface<Staff_grouper_interface> (parent))
    align = parent;
  else if (parent == sys_grob)
    align = unsmob<Grob> (get_object (sys_grob, "vertical-alignment"));
  if (!align)
    return SCM_BOOL_F;
  Grob *top = Staff_grouper_interface::get_extremal_staff (align, sys_grob,
                                                           dir, range);
  if (!top)
    return SCM_BOOL_F;

  // The parent changes first, then the cached extent is flushed, as it was measured under the old
  // parent. Only after that does the staff take the grob in as an element.
  me->set_parent (top, Y);
  me->flush_extent_cache (Y);
  Axis_group_interface::add_element (top, me);

  if (Grob_array *ga
      = unsmob<Grob_array> (get_object (me, "side-support-elements")))
    {
      std::vector<Grob *> kept;
      // Keeps the supports that meet the grob at its new staff. The test relies on the parent set
      // above, and supports from other staves would otherwise still affect the placement.
      for (Grob *s : ga->array ())
        if (s && s->common_refpoint (me, Y) == top)
          kept.push_back (s);
      ga->array_reference () = kept;
    }
  return SCM_BOOL_T;
}

ADD_INTERFACE (Side_position_interface,
               "Position a victim object (this one) next to other objects"
               " (the support).  The property @code{direction} signifies"
               " where to put the victim object relative to the support"
               " (left or right, up or down?)\n"
               "\n"
               "The routine also takes the size of the staff into account if"
               " @code{staff-padding} is set.  If undefined, the staff symbol"
               " is ignored.",
               "add-stem-support direction minimum-space horizon-padding"
               " padding quantize-position side-axis side-support-elements"
               " slur-padding staff-padding use-skylines");
