/*
 * Ties the heads or rest and the stem of a chord to one column grob and answers questions about
 * them. add_head and set_stem store the links as object properties of that grob and put the parts
 * into its axis group. The getters read those properties back, so they find nothing until the
 * parts have been added. Direction, widths, accidentals and dots are worked out from the linked
 * grobs on demand and are not stored here.
 */
#include "note-column.hh"

#include "axis-group-interface.hh"
#include "directional-element-interface.hh"
#include "grob-interface.hh"
#include "international.hh"
#include "item.hh"
#include "pointer-group-interface.hh"
#include "rhythmic-head.hh"
#include "staff-symbol-referencer.hh"
#include "stem.hh"
#include "warn.hh"

namespace
{
// An unset or non-integer shift counts as 0, so shift_less can also order columns that carry no
// such property.
int
horizontal_shift (Grob *g)
{
  SCM s = get_property (g, "horizontal-shift");
  return is_scm<int> (s) ? from_scm<int> (s) : 0;
}
} // namespace

// The interface of the grob decides where it goes: a rest into the single rest slot, a head into
// the note-heads array, any other grob into the axis group alone.
void
Note_column::add_head (Grob *me, Grob *head)
{
  if (!head)
    {
      programming_error ("note column: no head to add");
      return;
    }
  if (has_named_interface (head, "rest-interface"))
    {
      // This test comes before anything is stored, so a rest that arrives after heads leaves the
      // column as it was.
      if (!extract_grob_array (me, "note-heads").empty ())
        {
          me->warning (_ ("cannot have note heads and rests together on a"
                          " stem"));
          return;
        }
      set_object (me, "rest", head->self_cell ());
    }
  else if (has_named_interface (head, "note-head-interface"))
    {
      Pointer_group_interface::add_grob (me, vo_symbol2scm ("note-heads"),
                                         head);
      if (unsmob<Grob> (get_object (me, "rest")))
        {
          me->warning (_ ("cannot have note heads and rests together on a"
                          " stem"));
          return;
        }
    }
  Axis_group_interface::add_element (me, head);
}

// The stem must not be null, since its cell is taken at once.
void
Note_column::set_stem (Grob *me, Grob *stem)
{
  set_object (me, "stem", stem->self_cell ());
  Axis_group_interface::add_element (me, stem);
}

bool
Note_column::has_rests (Grob *me)
{
  return get_rest (me);
}

Grob *
Note_column::get_rest (Grob *me)
{
  return unsmob<Grob> (get_object (me, "rest"));
}

Item *
Note_column::get_stem (Grob *me)
{
  return to_item (unsmob<Grob> (get_object (me, "stem")));
}

Item *
Note_column::get_flag (Grob *me)
{
  if (Item *stem = get_stem (me))
    return to_item (Stem::flag (stem));
  return nullptr;
}

// The way leads through the stem, so a column with heads but no stem gives null; calc_main_extent
// deals with that case itself.
Grob *
Note_column::first_head (Grob *me)
{
  Grob *stem = get_stem (me);
  return stem ? Stem::first_head (stem) : nullptr;
}

Interval_t<int>
Note_column::head_positions_interval (Grob *me)
{
  Interval_t<int> iv;
  for (Grob *h : extract_grob_array (me, "note-heads"))
    {
      int const p = Staff_symbol_referencer::get_rounded_position (h);
      iv.unite (Interval_t<int> (p, p));
    }
  return iv;
}

// A stem settles the direction; the heads are consulted only when there is none.
Direction
Note_column::dir (Grob *me)
{
  Grob *stem = unsmob<Grob> (get_object (me, "stem"));
  if (has_named_interface (stem, "stem-interface"))
    return Stem::settled_direction (stem);
  if (!extract_grob_array (me, "note-heads").empty ())
    {
      Interval_t<int> const iv = head_positions_interval (me);
      // This is the midpoint of the outermost heads, cut towards zero: 1 and 6 give 3 and so UP,
      // while -3 and 4 give 0 and so CENTER.
      long const m = (static_cast<long> (iv[LEFT]) + iv[RIGHT]) / 2;
      return m > 0 ? UP : m < 0 ? DOWN : CENTER;
    }
  programming_error (has_named_interface (me, "note-column-interface")
                       ? "Note_column without heads and stem"
                       : "dir() given grob without Note_column interface");
  return CENTER;
}

// The comparison is strict, as the standard sorts require: two columns with equal shifts are not
// less than each other.
bool
Note_column::shift_less (Grob *const &a, Grob *const &b)
{
  return horizontal_shift (a) < horizontal_shift (b);
}

Interval
Note_column::calc_main_extent (Grob *me)
{
  Grob *main = nullptr;
  if (get_stem (me))
    main = first_head (me);
  else
    {
      Grob_vector const &heads = extract_grob_array (me, "note-heads");
      if (!heads.empty ())
        main = heads.front ();
    }
  if (!main)
    main = get_rest (me);
  // The fallback is a point at the origin and not an empty interval, so its ends can be used in
  // sums.
  return main ? main->extent (me, X) : Interval (0, 0);
}

Grob *
Note_column::accidentals (Grob *me)
{
  for (Grob *h : extract_grob_array (me, "note-heads"))
    if (h)
      if (Grob *acc = unsmob<Grob> (get_object (h, "accidental-grob")))
        {
          // The placement grob is preferred because it stands for the accidentals of the whole
          // chord; an accidental outside one is returned itself.
          Grob *p = acc->get_parent (X);
          if (has_named_interface (p, "accidental-placement-interface"))
            return p;
          return acc;
        }
  return nullptr;
}

Grob *
Note_column::dot_column (Grob *me)
{
  for (Grob *h : extract_grob_array (me, "note-heads"))
    if (h)
      if (Grob *dots = unsmob<Grob> (get_object (h, "dot")))
        return dots->get_parent (X);
  return nullptr;
}

Interval
Note_column::cross_staff_extent (Grob *me, Grob *refp)
{
  Interval iv = me->extent (refp, Y);
  if (Grob *s = get_stem (me))
    iv.unite (s->extent (refp, Y));
  return iv;
}

ADD_INTERFACE (Note_column, "Stem and noteheads combined.",
               "force-hshift horizontal-shift ignore-collision note-heads rest"
               " rest-collision stem glissando-skip ");
